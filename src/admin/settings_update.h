// Rewrites values of the settings file in place, for the command line: every other
// line stays as it is, and the file is replaced atomically (new file, then rename).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lawsearch::admin {

// `text` with each value of `values` (full value names such as "edn15admintokenhash",
// matched without regard to ASCII case) set in the section [Software\Velquist]: the
// first line of that name is replaced, later ones dropped; names not present are
// added at the end of the section (the section is added when missing). Line ends
// follow the text's own (CR LF when its first line has one).
std::string SetSettingValues(std::string_view text, const std::map<std::string, std::string>& values);

// Applies SetSettingValues to the file at `path` (created when missing), keeping its
// permissions. False with `error` set when it cannot be read or written; the file is
// then unchanged.
bool UpdateSettingsFile(const std::string& path, const std::map<std::string, std::string>& values,
                        std::string* error);

}  // namespace lawsearch::admin
