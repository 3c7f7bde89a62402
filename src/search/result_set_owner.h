// Which library an open result set was searched in, so that a select id sent back by a
// browser never opens the list of another library.
#pragma once

#include <string_view>

#include "engine/engine.h"

namespace lawsearch::search {

// Whether the open set `select_id` was searched in exactly the tables `library` names
// (one code, or several separated by ";" as the case page's Db may give them). False
// when the engine knows no such set.
bool ResultSetBelongsTo(engine::Engine& engine, engine::Handle select_id, std::string_view library);

}  // namespace lawsearch::search
