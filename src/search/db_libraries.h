// The libraries a request's `Db` value names. Only catalogue libraries are searched, so
// a work table (the package log, the Gid list of an update) or a mistyped code never
// reaches the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::search {

// The library codes of `db`, its ";"-separated items in order. None when `db` is empty
// or any item is empty or not a library of the catalogue (codes compare exactly). One
// final ";" ends the list without adding an item: "chl;" names chl alone (the
// multi-library page of one library), "chl;;lar" and ";chl" name none.
std::optional<std::vector<std::string>> DbLibraries(std::string_view db);

}  // namespace lawsearch::search
