// File names found without regard to ASCII case, as the original platform's file system
// finds them (a page asks for "js/listfields.js", the installation holds
// "js/ListFields.js"). The name as written wins; otherwise a name that differs only in
// the case of ASCII letters, and only within the same folder: the folders on the way
// are taken as written, so a match never leads anywhere the exact name could not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::frame {

// Among `names` (the entries of one folder), `wanted` itself when it is there, else the
// first in byte order that equals `wanted` without ASCII case; empty when none does.
std::string MatchFileName(const std::vector<std::string>& names, std::string_view wanted);

// Among `paths` ('/'-separated, as the built-in and generated assets are named), the
// one that is `wanted`, else one in the same folder (the part up to the last '/',
// compared exactly) whose file name matches as MatchFileName matches; empty when none.
std::string MatchPathInList(const std::vector<std::string>& paths, std::string_view wanted);

// `folder` + "/" + `name` when that entry exists, else the entry of `folder` whose
// name matches `name` as MatchFileName matches, else empty. `name` is one plain name
// (no '/'); "." and ".." are never matched.
std::string FindInFolder(const std::string& folder, std::string_view name);

}  // namespace lawsearch::frame
