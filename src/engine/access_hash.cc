#include "engine/access_hash.h"

#include <sodium.h>

namespace lawsearch::engine {
namespace {

bool Ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string HashAccess(std::string_view access) {
  if (!Ready()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, access.data(), access.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return {};
  }
  return out;
}

bool VerifyAccess(std::string_view access, const std::string& hash) {
  if (!Ready() || hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), access.data(), access.size()) == 0;
}

}  // namespace lawsearch::engine
