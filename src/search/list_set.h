// The result set behind a list page: an earlier set reopened for paging, or a new search
// of the library. A select id sent back by a browser never opens the list of another
// library.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

// Whether the open set `select_id` was searched in exactly the tables `library` names
// (one code, or several separated by ";" as the case page's Db may give them). False
// when the engine knows no such set.
bool ResultSetBelongsTo(engine::Engine& engine, engine::Handle select_id, std::string_view library);

struct ListSet {
  engine::Handle select_id = 0;
  engine::ResultInfo info;
  bool reopened = false;
  std::string error;  // when select_id is 0: the engine's text (without the setup path)
};

// With `previous` non-zero and `pre_expression` empty: the earlier set reopened, its saved
// expression replacing *expression; a set that is gone or belongs to another library is a
// failure. Otherwise a new search of `library` for *expression sorted by `sort`.
ListSet OpenListSet(const frame::SearchExtension& ext, std::string_view library, std::string* expression,
                    std::string_view sort, engine::Handle previous, std::string_view pre_expression);

}  // namespace lawsearch::search
