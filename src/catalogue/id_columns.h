// The column that names a table's records in a list of record ids (an update package
// lists, per table, the ids of the records to remove).
//
// Most libraries name their records by 唯一标志. The tables without that column name them
// by a column of their own: the link rows of alf by the citing record's Gid, the
// interpretation links of sylinklaw by the interpretation's SYGid, the chapters of
// sychapter by their Gid, the revision history his and the user tables (nearlaw,
// newlaw, bookmark, userword, KeyWord, Recommend) by their ID. A few tables have no
// such column; they say why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lawsearch::catalogue {

struct IdColumn {
  std::string column;  // GBK; empty when the table's records have no id
  std::string none;    // when there is no id column: why (UTF-8)
};

// The id column of table `table` of the installation (InstallationTables, compared
// exactly); none for a table the catalogue does not know.
std::optional<IdColumn> IdColumnOf(std::string_view table);

}  // namespace lawsearch::catalogue
