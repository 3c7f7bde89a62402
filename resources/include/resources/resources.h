// Built-in resources: the files under resources/, compiled into the binary.
// Text files are GBK here (converted from the UTF-8 of the repository at build time).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace lawsearch::resources {

// The content of the resource at `path` (relative to resources/, '/' separated,
// e.g. "templates/ShowLibInfo.asp"), or nullopt when the binary has none by that name.
std::optional<std::string_view> Find(std::string_view path);

// Every resource path, in byte order.
std::vector<std::string_view> List();

}  // namespace lawsearch::resources
