// Bringing tables made with an earlier key of the catalogue to the key they have now.
//
// The engine keeps a table's key as it was when the table was made. Where the catalogue
// has since changed a table's key, an installation made before still holds the table
// keyed the old way; these functions re-key it, keeping its records (engine/table_key.h).
// Only a table whose stored key is one the catalogue used before is changed: a table made
// with a key of its own choosing is left as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::catalogue {

struct KeyMigration {
  std::string table;
  std::string before;  // the key columns before and after, "(A, B)"
  std::string after;
  long rows = 0;       // records the table holds afterwards
  long dropped = 0;    // records left out for lack of a value of a new key column
};

// Re-keys table `table` of the engine directory when it exists with an earlier key of the
// catalogue; *migrated (cleared first) then holds what was done. False + error when the
// table's schema cannot be read or the re-keying fails (its records are then as they were).
bool MigrateTableKey(const std::string& engine_dir, std::string_view table, std::vector<KeyMigration>* migrated,
                     std::string* error);

// MigrateTableKey for every table of the installation (InstallationTables), adding what
// was done to *migrated. Stops at the first failure.
bool MigrateTableKeys(const std::string& engine_dir, std::vector<KeyMigration>* migrated, std::string* error);

// One line for people (UTF-8): "alf: key (HtmGid, Gid, Tiao) changed to (HtmGid, Gid,
// Tiao, Km), 12 rows kept" (key columns in column order), with the records left out when
// there were any.
std::string DescribeKeyMigration(const KeyMigration& migration);

}  // namespace lawsearch::catalogue
