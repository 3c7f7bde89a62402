// The administrator's credentials. The settings keep two values: the password hash
// (libsodium's Argon2id string) and the token hash, "<salt>$<digest>" in hex. The
// token, which the administrator cookie carries, is derived from the password and the
// random salt, so the login page can hand it out after checking the password while the
// settings never hold it; a new salt makes a new token and voids older cookies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lawsearch::admin {

// Setting names (after "edn15").
inline constexpr std::string_view kPasswordHashSetting = "adminpasswordhash";
inline constexpr std::string_view kTokenHashSetting = "admintokenhash";

struct Credentials {
  std::string password_hash;  // value of edn15adminpasswordhash
  std::string token_hash;     // value of edn15admintokenhash
};

// New credentials for `password` (UTF-8) with a fresh random salt; nullopt when the
// hashing fails (out of memory).
std::optional<Credentials> MakeCredentials(std::string_view password);

// True when `password` (UTF-8) matches `password_hash`. Slow by design.
bool VerifyPassword(std::string_view password, const std::string& password_hash);

// The token for `password` under the salt of `token_hash`; nullopt when `token_hash`
// is malformed or the derived token does not match it (settings out of step).
std::optional<std::string> DeriveToken(std::string_view password, std::string_view token_hash);

// True when `token` hashes to the digest of `token_hash`, compared in constant time.
// False for an empty or malformed `token_hash`.
bool TokenMatches(std::string_view token, std::string_view token_hash);

}  // namespace lawsearch::admin
