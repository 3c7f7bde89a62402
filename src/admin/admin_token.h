// The administrator's credentials and login tokens. The settings keep the password
// hash (libsodium's Argon2id string) and a login marker, a random text that
// admin-password replaces with every new password so that a running server ends the
// logins made before. Each login gets a random token, which the administrator cookie
// carries; the server keeps only its digest, in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lawsearch::admin {

// Setting names (after "edn15"). The marker keeps the name of the value that once
// held the token's hash, so existing settings files keep working.
inline constexpr std::string_view kPasswordHashSetting = "adminpasswordhash";
inline constexpr std::string_view kLoginMarkerSetting = "admintokenhash";

struct Credentials {
  std::string password_hash;  // value of edn15adminpasswordhash
  std::string login_marker;   // value of edn15admintokenhash
};

// New credentials for `password` (UTF-8) with a fresh random marker; nullopt when the
// hashing fails (out of memory).
std::optional<Credentials> MakeCredentials(std::string_view password);

// True when `password` (UTF-8) matches `password_hash`. Slow by design.
bool VerifyPassword(std::string_view password, const std::string& password_hash);

// A new random login token (64 hex digits); nullopt when no randomness is to be had.
std::optional<std::string> NewLoginToken();

// The digest under which the server knows a login token (32 bytes, not text).
std::string TokenDigest(std::string_view token);

}  // namespace lawsearch::admin
