#include "catalogue/id_columns.h"

#include "catalogue/field_descriptor.h"
#include "catalogue/library_schema.h"

namespace lawsearch::catalogue {

namespace {

// Tables whose records are not named by 唯一标志: the column that names them, or, when
// empty, why there is none.
struct OwnId {
  std::string_view table;
  std::string_view column;
  std::string_view none;
};

constexpr OwnId kOwnIds[] = {
    {"alf", "Gid", ""},          // the rows of one citing record
    {"sylinklaw", "SYGid", ""},  // the links of one interpretation
    {"sychapter", "Gid", ""},
    {"his", "ID", ""},
    {"nearlaw", "ID", ""},
    {"newlaw", "ID", ""},
    {"bookmark", "ID", ""},
    {"userword", "ID", ""},
    {"KeyWord", "ID", ""},
    {"Recommend", "ID", ""},
    {"SimpleSearch", "", "its records hold a title and a text only"},
    {kUpdateTimeTable, "", "it holds the dates of the data updates only"},
    {kPackageLogTable, "", "it is the log of the loaded packages, which no id list changes"},
    {kGidListTable, "", "it is the work table that holds an id list while it is applied"},
};

}  // namespace

std::optional<IdColumn> IdColumnOf(std::string_view table) {
  for (const OwnId& own : kOwnIds) {
    if (own.table == table) return IdColumn{std::string(own.column), std::string(own.none)};
  }
  std::optional<engine::Schema> schema = TableSchema(table);
  if (!schema) return std::nullopt;
  if (schema->Find(kGidColumn) >= 0) return IdColumn{std::string(kGidColumn), ""};
  return IdColumn{"", "it has no id column"};
}

}  // namespace lawsearch::catalogue
