// Changing which columns key a table, keeping its records.
#pragma once

#include <string>
#include <string_view>

#include "engine/schema.h"

namespace lawsearch::engine {

// The key columns of `schema` as "(A, B, C)", "()" when it has none.
std::string KeyText(const Schema& schema);

// Reads the stored schema of table `table` (not a view). False + error when the table is
// not registered or its schema cannot be read.
bool ReadTableSchema(const std::string& engine_dir, std::string_view table, Schema* schema, std::string* error);

struct KeyChange {
  bool changed = false;  // false: the table was keyed so already and is as it was
  Schema before;         // the stored schema
  Schema after;          // the stored schema with the new key
  long rows = 0;         // records the table holds after the change
  long dropped = 0;      // records left out: they lack a value of a new key column
};

// Gives table `table` the key columns marked in `keys` (matched to the stored columns by
// name; the stored columns, their order and types stay). Every record is stored again
// under the new key in one write, so that readers see the table keyed the old way or the
// new way, never half of each; of records that share a new key the later one stays, and
// a record without a value of a new key column (which a keyed table cannot hold) is left
// out and counted. Then the schema file is replaced; a run cut off before that finds the
// old key again and repeats the write. False + error when a key column is not a column of
// the table, or the write or the schema file fails (the records are then as they were).
bool ChangeTableKey(const std::string& engine_dir, std::string_view table, const Schema& keys, KeyChange* change,
                    std::string* error);

}  // namespace lawsearch::engine
