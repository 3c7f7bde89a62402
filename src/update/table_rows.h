// Reading whole columns of a table, as the import and the package maker compare what a
// table holds with what they bring.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::update {

// Appends `columns` of every record of `table` to *rows as text, one row a record (a
// value that cannot be read is empty). False when the search fails.
bool ReadTableRows(engine::Engine& engine, engine::Handle connection, std::string_view table,
                   std::initializer_list<std::string_view> columns, std::vector<std::vector<std::string>>* rows);

}  // namespace lawsearch::update
