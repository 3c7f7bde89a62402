// The engine directory's access string, kept only as a salted digest.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::engine {

// The stored form of `access`: "$blake2b-keyed$", a random 32-byte salt and the keyed
// BLAKE2b digest of `access` under it, both in hex, joined by "$". The access string is
// a long random secret, so a fast digest suffices; empty on failure.
std::string HashAccess(std::string_view access);
// True when `access` matches `stored`, in the form above or in the older form, a
// memory-hard password hash; both compare in constant time.
bool VerifyAccess(std::string_view access, const std::string& stored);
// True when `stored` is not in the current form, so that a verified access string
// should be stored again (the older form costs about 80 ms and 64 MiB per check).
bool AccessNeedsRewrite(const std::string& stored);
// Stores `access`'s digest as the access string of the engine directory `dir`, durably.
bool StoreAccess(const std::string& dir, std::string_view access);

}  // namespace lawsearch::engine
