// Making engine directories, tables and view tables. These work whether or not a
// server has the directory open; it sees new tables at its next ListObjects or Search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace lawsearch::engine {

// Makes `dir` an engine directory whose access string is `access` (kept only as a digest).
bool CreateEngineDirectory(const std::string& dir, std::string_view access, std::string* error);
// Makes an empty table `table` with `schema`.
bool CreateTable(const std::string& engine_dir, std::string_view table, const Schema& schema,
                 std::string* error);
// Makes a view table searching `members` (existing tables, not views) as one.
bool CreateView(const std::string& engine_dir, std::string_view view, const std::vector<std::string>& members,
                std::string* error);
// Removes table `table` (not a view, nor a member of one): first from the registry, so
// that no one finds it any more, then its folder. Refused while another writer has it.
bool RemoveTable(const std::string& engine_dir, std::string_view table, std::string* error);
// True when `table` (a table or a view) is registered.
bool TableExists(const std::string& engine_dir, std::string_view table);

}  // namespace lawsearch::engine
