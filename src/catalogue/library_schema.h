// The engine tables behind the catalogue: the column types of every library's table, the
// auxiliary tables' schemas, and the creation of a library's table when it is first loaded
// (so that the library list shows only libraries that hold data).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace lawsearch::catalogue {

// Auxiliary tables of the engine directory.
inline constexpr std::string_view kUpdateTimeTable = "dbupmaxid";    // newest data update (UpTime)
inline constexpr std::string_view kPackageLogTable = "PackUpIdLog";  // loaded update packages
inline constexpr std::string_view kGidListTable = "tempgidlist";     // work table of an update
inline constexpr std::string_view kInterpretationLinkTable = "sylinklaw";  // interpretations to laws

// The column type that stores a field of `kind`: "text" and "document" long text,
// "datetime" a date, "int" a number, every other kind short text.
engine::ColumnType ColumnTypeOfKind(std::string_view kind);

// The tables an installation may hold: every library of the catalogue in catalogue order,
// then the auxiliary tables.
std::vector<std::string_view> InstallationTables();

// The schema of engine table `table`: a library of the catalogue or an auxiliary table;
// none for any other name (compared exactly).
//
// A library's columns are those of its search field table in order, then those of its
// display field table that the search table lacks; the first field of a column decides its
// type, except that 唯一标志 and Gid are always numbers. Library records are keyed by
// 唯一标志 (his by ID, sychapter by Gid), the link rows of alf by (Gid, HtmGid, Tiao, Km)
// (one citing record may cite one article in rows of several groups), the interpretation
// links of sylinklaw by (SYGid, LawGid); other tables have no key and keep insertion order.
std::optional<engine::Schema> TableSchema(std::string_view table);

// Creates the engine table of `table` (TableSchema) in `engine_dir` unless it exists.
// True when the table exists afterwards, with *created (when given) telling whether this
// call made it; else false with the reason in *error.
bool EnsureLibraryTable(const std::string& engine_dir, std::string_view table, std::string* error,
                        bool* created = nullptr);

}  // namespace lawsearch::catalogue
