// The libraries a request's `Db` value names. Only catalogue libraries are searched, so
// a work table (the package log, the Gid list of an update) or a mistyped code never
// reaches the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::search {

// The library codes of `db`, its non-empty ";"-separated items in order: "chl;;lar"
// names chl and lar, "chl;" names chl alone (the multi-library page of one library).
// None when no item is left (empty `db`, ";") or any non-empty item is not a library of
// the catalogue (codes compare exactly).
std::optional<std::vector<std::string>> DbLibraries(std::string_view db);

// Why DbLibraries names nothing for `db`, for the page's failure line.
std::string DbRefusalReason(std::string_view db);

}  // namespace lawsearch::search
