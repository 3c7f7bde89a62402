#include "admin/admin_token.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace lawsearch::admin {

namespace {

constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kDigestBytes = crypto_generichash_BYTES;
constexpr char kSeparator = '$';

bool SodiumReady() {
  // sodium_init is safe to call from several threads and more than once.
  return sodium_init() >= 0;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  std::string out(2 * n + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

bool Unhex(std::string_view hex, unsigned char* out, std::size_t n) {
  if (hex.size() != 2 * n) return false;
  std::size_t written = 0;
  return sodium_hex2bin(out, n, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
         written == n;
}

std::array<unsigned char, kDigestBytes> Digest(std::string_view token) {
  std::array<unsigned char, kDigestBytes> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return digest;
}

// The salt and digest of a token hash setting.
bool SplitTokenHash(std::string_view token_hash, unsigned char* salt, unsigned char* digest) {
  std::size_t sep = token_hash.find(kSeparator);
  if (sep == std::string_view::npos) return false;
  return Unhex(token_hash.substr(0, sep), salt, kSaltBytes) &&
         Unhex(token_hash.substr(sep + 1), digest, kDigestBytes);
}

std::optional<std::string> TokenFor(std::string_view password, const unsigned char* salt) {
  std::array<unsigned char, kTokenBytes> token{};
  if (crypto_pwhash(token.data(), token.size(), password.data(), password.size(), salt,
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  std::string text = Hex(token.data(), token.size());
  sodium_memzero(token.data(), token.size());
  return text;
}

}  // namespace

std::optional<Credentials> MakeCredentials(std::string_view password) {
  if (!SodiumReady()) return std::nullopt;
  std::vector<char> hash(crypto_pwhash_STRBYTES);
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  unsigned char salt[kSaltBytes];
  randombytes_buf(salt, sizeof salt);
  std::optional<std::string> token = TokenFor(password, salt);
  if (!token) return std::nullopt;
  auto digest = Digest(*token);
  Credentials c;
  c.password_hash = hash.data();
  c.token_hash = Hex(salt, sizeof salt) + kSeparator + Hex(digest.data(), digest.size());
  return c;
}

bool VerifyPassword(std::string_view password, const std::string& password_hash) {
  if (password_hash.empty() || !SodiumReady()) return false;
  return crypto_pwhash_str_verify(password_hash.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> DeriveToken(std::string_view password, std::string_view token_hash) {
  if (!SodiumReady()) return std::nullopt;
  unsigned char salt[kSaltBytes];
  unsigned char digest[kDigestBytes];
  if (!SplitTokenHash(token_hash, salt, digest)) return std::nullopt;
  std::optional<std::string> token = TokenFor(password, salt);
  if (!token || !TokenMatches(*token, token_hash)) return std::nullopt;
  return token;
}

bool TokenMatches(std::string_view token, std::string_view token_hash) {
  if (token_hash.empty() || !SodiumReady()) return false;
  unsigned char salt[kSaltBytes];
  unsigned char digest[kDigestBytes];
  if (!SplitTokenHash(token_hash, salt, digest)) return false;
  auto actual = Digest(token);
  return sodium_memcmp(actual.data(), digest, kDigestBytes) == 0;
}

}  // namespace lawsearch::admin
