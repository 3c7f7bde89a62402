// Removing the records of a list of record ids from a table, by the table's id column
// (id_columns.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::catalogue {

struct IdDelete {
  bool has_id_column = false;  // false: the table has no id column and nothing was removed
  std::string column;          // the id column the records were matched by (GBK)
  std::string none;            // without an id column: why (UTF-8)
  long removed = 0;            // records removed
};

// Removes from `table` the records whose id column holds one of `ids` (record numbers
// in decimal, as an id list holds them; blanks around one are ignored), a batch of ids
// at a time. A table without an id column removes nothing and says so in *outcome. False
// + error (UTF-8) when the catalogue does not know the table, an id is no number (then
// nothing is removed), or the engine refuses a delete (*outcome counts what the batches
// before it removed).
// The expressions that match the records whose id column `column` holds one of
// `numbers` (checked record numbers): "column='1','2',...", a batch of ids each.
std::vector<std::string> IdExpressions(std::string_view column, const std::vector<std::string_view>& numbers);

bool DeleteByIds(engine::Engine& engine, engine::Handle connection, std::string_view table,
                 const std::vector<std::string>& ids, IdDelete* outcome, std::string* error);

}  // namespace lawsearch::catalogue
