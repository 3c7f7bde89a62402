/*
 * Makes and checks password hashes and login tokens with libsodium, keeping no state of its own
 * between calls. Passwords get the slow salted hash; tokens, being 32 random bytes, need only a
 * fast digest.
 */
#include "admin/admin_token.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace lawsearch::admin {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kMarkerBytes = 16;

bool SodiumReady() {
  // sodium_init is safe to call from several threads and more than once.
  return sodium_init() >= 0;
}

// `n` random bytes as hex digits.
std::string RandomHex(std::size_t n) {
  std::vector<unsigned char> bytes(n);
  randombytes_buf(bytes.data(), bytes.size());
  // sodium_bin2hex also writes a terminating zero, so 16 bytes need 33 characters, and pop_back
  // takes the zero off again.
  std::string out(2 * n + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
  out.pop_back();
  sodium_memzero(bytes.data(), bytes.size());
  return out;
}

}  // namespace

std::optional<Credentials> MakeCredentials(std::string_view password) {
  if (!SodiumReady()) return std::nullopt;
  std::vector<char> hash(crypto_pwhash_STRBYTES);
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return Credentials{hash.data(), RandomHex(kMarkerBytes)};
}

bool VerifyPassword(std::string_view password, const std::string& password_hash) {
  if (password_hash.empty() || !SodiumReady()) return false;
  // The hash string carries its own salt and cost limits, so changing the limits in
  // MakeCredentials leaves older hashes verifiable.
  return crypto_pwhash_str_verify(password_hash.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> NewLoginToken() {
  if (!SodiumReady()) return std::nullopt;
  return RandomHex(kTokenBytes);
}

std::string TokenDigest(std::string_view token) {
  SodiumReady();
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  // Without a key the same token always gives the same digest, which is what makes lookup
  // possible.
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  // The length is passed because the digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace lawsearch::admin
