/*
 * Compares the tables the engine reports for a result set with those named in a library string.
 */
#include "search/result_set_owner.h"

#include <string>
#include <vector>

namespace lawsearch::search {

bool ResultSetBelongsTo(engine::Engine& engine, engine::Handle select_id, std::string_view library) {
  std::vector<std::string> tables;
  if (engine.ResultTables(select_id, &tables) < 0) return false;
  std::vector<std::string> named;
  for (std::string_view rest = library; !rest.empty();) {
    std::size_t end = rest.find(';');
    // Empty parts are skipped, so "a;;b;" names a and b.
    if (end != 0) named.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  // Order and repeats count: "a;b" does not match a set searched in b, then a.
  return tables == named;
}

}  // namespace lawsearch::search
