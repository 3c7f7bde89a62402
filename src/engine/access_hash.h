// The engine directory's access string, kept only as a password hash.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::engine {

// A libsodium password hash of `access` (text with its parameters and salt); empty on failure.
std::string HashAccess(std::string_view access);
// True when `access` matches `hash` (the check takes the same time whatever the input).
bool VerifyAccess(std::string_view access, const std::string& hash);

}  // namespace lawsearch::engine
