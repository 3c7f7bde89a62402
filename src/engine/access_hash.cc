/*
 * Turns an access string into a salted digest, checks a candidate against a stored one and writes
 * the digest into the engine directory. The salt is the BLAKE2b key and is stored beside the
 * digest, so that a check can compute the digest again. A stored value without the current prefix
 * goes to libsodium's password hash check instead.
 */
#include "engine/access_hash.h"

#include <sodium.h>

#include <array>

#include "engine/files.h"
#include "engine/layout.h"

namespace lawsearch::engine {
namespace {

constexpr std::string_view kPrefix = "$blake2b-keyed$";
using Salt = std::array<unsigned char, crypto_generichash_KEYBYTES>;
using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

// sodium_init gives 1 when the library is already initialised, which counts as ready. The static
// keeps the first result, even a failure, for the life of the process.
bool Ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool Compute(std::string_view access, const Salt& salt, Digest* digest) {
  return crypto_generichash(digest->data(), digest->size(), reinterpret_cast<const unsigned char*>(access.data()),
                            access.size(), salt.data(), salt.size()) == 0;
}

template <std::size_t N>
std::string Hex(const std::array<unsigned char, N>& bytes) {
  // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, of which 64 are
  // returned.
  char out[N * 2 + 1];
  sodium_bin2hex(out, sizeof out, bytes.data(), N);
  return std::string(out, N * 2);
}

// Exactly N bytes of hex from `hex`, nothing more.
template <std::size_t N>
bool FromHex(std::string_view hex, std::array<unsigned char, N>* bytes) {
  // sodium_hex2bin stops at the first character that is not hex without failing when given `end`,
  // so the length and the end are checked as well.
  std::size_t length = 0;
  const char* end = nullptr;
  return hex.size() == N * 2 &&
         sodium_hex2bin(bytes->data(), N, hex.data(), hex.size(), nullptr, &length, &end) == 0 && length == N &&
         end == hex.data() + hex.size();
}

}  // namespace

std::string HashAccess(std::string_view access) {
  if (!Ready()) return {};
  Salt salt;
  randombytes_buf(salt.data(), salt.size());
  Digest digest;
  if (!Compute(access, salt, &digest)) return {};
  return std::string(kPrefix) + Hex(salt) + "$" + Hex(digest);
}

bool VerifyAccess(std::string_view access, const std::string& stored) {
  if (!Ready() || stored.empty()) return false;
  // Has to come before the prefix is cut off: substr throws on a value shorter than the prefix.
  if (AccessNeedsRewrite(stored)) {
    return crypto_pwhash_str_verify(stored.c_str(), access.data(), access.size()) == 0;
  }
  std::string_view rest = std::string_view(stored).substr(kPrefix.size());
  std::size_t dollar = rest.find('$');
  Salt salt;
  Digest expected;
  Digest digest;
  if (dollar == std::string_view::npos || !FromHex(rest.substr(0, dollar), &salt) ||
      !FromHex(rest.substr(dollar + 1), &expected) || !Compute(access, salt, &digest)) {
    return false;
  }
  return sodium_memcmp(digest.data(), expected.data(), digest.size()) == 0;
}

bool AccessNeedsRewrite(const std::string& stored) { return !stored.starts_with(kPrefix); }

// The file ends in a newline, which VerifyAccess would refuse as part of the digest, so a reader
// has to drop it first.
bool StoreAccess(const std::string& dir, std::string_view access) {
  std::string stored = HashAccess(access);
  // The owner carries over, so that an administrator's run leaves the file readable to
  // the service's user as before.
  return !stored.empty() && ReplaceFile(AccessHashPath(dir), stored + "\n", nullptr, {.keep_owner = true});
}

}  // namespace lawsearch::engine
