/*
 * Supplies the open result set a list page is drawn from, by reopening an earlier one or searching
 * anew. OpenListSet picks the way and has ResultSetBelongsTo vet a reopened set before its id is
 * handed out.
 */
#include "search/list_set.h"

#include <vector>

#include "engine/error_texts.h"

namespace lawsearch::search {
namespace {

constexpr int kErrorTextBytes = 256;

}  // namespace

bool ResultSetBelongsTo(engine::Engine& engine, engine::Handle select_id, std::string_view library) {
  std::vector<std::string> tables;
  if (engine.ResultTables(select_id, &tables) < 0) return false;
  std::vector<std::string> named;
  // Splits at ";" and skips empty items, so ";chl;;lar" gives chl and lar; the last item has no
  // separator and empties rest, which ends the loop.
  for (std::string_view rest = library; !rest.empty();) {
    std::size_t end = rest.find(';');
    if (end != 0) named.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  // Order counts too: "a;b" does not match a set searched in "b;a".
  return tables == named;
}

ListSet OpenListSet(const frame::SearchExtension& ext, std::string_view library, std::string* expression,
                    std::string_view sort, engine::Handle previous, std::string_view pre_expression) {
  engine::Engine& engine = ext.engine();
  ListSet set;
  if (previous != 0 && pre_expression.empty()) {
    std::string saved;
    if (engine.ReopenResult(previous, &set.info, &saved) < 0 || !ResultSetBelongsTo(engine, previous, library)) {
      set.error = engine::error_texts::kResultGone;
      return set;
    }
    *expression = std::move(saved);
    // Set only past both checks, so a refusal leaves select_id at 0 and *expression untouched.
    set.select_id = previous;
    set.reopened = true;
    return set;
  }
  set.select_id = engine.Search(ext.m_engine.m_hConnection, &set.info, library, *expression, sort);
  if (set.select_id == 0) set.error = ext.WithoutSetupPath(engine.EngineErrorText(kErrorTextBytes));
  return set;
}

}  // namespace lawsearch::search
