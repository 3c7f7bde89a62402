/*
 * Checks the engine schemas that TableSchema yields for named catalogue tables, and the real
 * tables that EnsureLibraryTable makes for those names. The lookup tests compare column types, key
 * flags, order and counts in memory. The creation tests work in a temporary engine directory and
 * ask the engine itself, through TableExists, whether a table is there. Both halves hold to the
 * same rule: an unknown name gives no schema and creates nothing.
 */
#include "catalogue/library_schema.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "engine/engine_admin.h"
#include "engine/engine_dir.h"

namespace lawsearch::catalogue {
namespace {

using engine::ColumnType;

struct ColumnCase {
  const char* table;
  const char* column;
  ColumnType type;
  bool key;
};

// A sample of columns, not a full listing of each table. The table belongs in every row because a
// column name alone settles neither type nor key: Gid is a key in alf and sychapter but not in
// KeyWord, and ID is a numeric key in his but text in KeyWord.
constexpr ColumnCase kColumnCases[] = {
    {"chl", "法规标题", ColumnType::kChar, false},
    {"chl", "类别", ColumnType::kChar, false},       // list
    {"chl", "发布日期", ColumnType::kDate, false},
    {"chl", "唯一标志", ColumnType::kNumber, true},
    {"chl", "全文", ColumnType::kText, false},
    {"lfbj", "全文", ColumnType::kText, false},      // document
    {"lfbj", "唯一标志", ColumnType::kNumber, true},  // char in the field table
    {"eng", "唯一标志", ColumnType::kNumber, true},
    {"eng", "中文标志", ColumnType::kChar, false},
    {"fnln", "类别", ColumnType::kChar, false},      // list_muti, then list_Sorttype
    {"fnln", "全文", ColumnType::kText, false},      // text before GSJG
    {"fnln", "刑罚影响因素", ColumnType::kChar, false},  // list_muti2 (text in the display table)
    {"fnln", "数据来源", ColumnType::kChar, false},
    {"fnl", "案件字号", ColumnType::kChar, false},   // only in its display table
    {"jou", "页码", ColumnType::kNumber, false},
    {"jou", "年份", ColumnType::kChar, false},
    {"alf", "Gid", ColumnType::kNumber, true},
    {"alf", "HtmGid", ColumnType::kNumber, true},
    {"alf", "Tiao", ColumnType::kNumber, true},
    {"alf", "Km", ColumnType::kNumber, true},
    {"alf", "Pid", ColumnType::kNumber, false},
    {"alf", "HtmFdate", ColumnType::kDate, false},
    {"sychapter", "Gid", ColumnType::kNumber, true},
    {"sychapter", "TGid", ColumnType::kNumber, false},
    {"his", "ID", ColumnType::kNumber, true},
    {"his", "GIDTIAOJOIN", ColumnType::kChar, false},
    {"KeyWord", "Gid", ColumnType::kNumber, false},
    {"KeyWord", "ID", ColumnType::kChar, false},
    {"nearlaw", "submitdate", ColumnType::kDate, false},
    {"dbupmaxid", "UpTime", ColumnType::kChar, false},
    {"PackUpIdLog", "PackId", ColumnType::kNumber, false},
    {"PackUpIdLog", "PackFileName", ColumnType::kChar, false},
    {"PackUpIdLog", "PackUpTime", ColumnType::kChar, false},
    {"tempgidlist", "Gid", ColumnType::kNumber, false},
    {"sylinklaw", "SYGid", ColumnType::kNumber, true},
    {"sylinklaw", "LawGid", ColumnType::kNumber, true},
    {"sylinklaw", "LawDate", ColumnType::kDate, false},
};

TEST(LibrarySchema, ColumnTypesAndKeys) {
  for (const ColumnCase& c : kColumnCases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.column);
    std::optional<engine::Schema> schema = TableSchema(c.table);
    // Must stop here on failure, since the lines below dereference the optional. ASSERT leaves the
    // whole test, so the remaining rows go unchecked.
    ASSERT_TRUE(schema.has_value());
    int i = schema->Find(c.column);
    // Find answers with an index, and a negative one would read outside columns.
    ASSERT_GE(i, 0);
    EXPECT_EQ(schema->columns[i].type, c.type);
    EXPECT_EQ(schema->columns[i].key, c.key);
  }
}

TEST(LibrarySchema, ColumnsInFieldOrderOnceEach) {
  std::optional<engine::Schema> chl = TableSchema("chl");
  ASSERT_TRUE(chl.has_value());
  std::vector<std::string> names;
  for (const engine::Column& c : chl->columns) names.push_back(c.name);
  // Comparing whole vectors catches a missing, repeated or misplaced column in one step.
  EXPECT_EQ(names, (std::vector<std::string>{"法规标题", "类别", "发文字号",
                                             "批准部门", "批准日期", "发布部门", "发布日期", "实施日期",
                                             "时效性", "效力级别", "唯一标志", "全文"}));
  // fnln names 类别 and 全文 twice in its search table, and all its display columns too.
  EXPECT_EQ(TableSchema("fnln")->columns.size(), 30u);
  // The display-only column of fnl comes after the search columns.
  EXPECT_EQ(TableSchema("fnl")->columns.back().name, "案件字号");
  // The key of alf is composite: Gid, HtmGid, Tiao and Km, the four alf rows marked as key above.
  EXPECT_EQ(TableSchema("alf")->KeyColumns().size(), 4u);
  // A table may have a schema and still have no key at all.
  EXPECT_TRUE(TableSchema("SimpleSearch")->KeyColumns().empty());
}

TEST(LibrarySchema, UnknownNamesHaveNoSchema) {
  // CHL and DBUPMAXID differ from known names only in case, and tempgidlist2 only by a suffix, so
  // the lookup may neither fold case nor match prefixes.
  for (const char* name : {"", "CHL", "T1", "chm", "DBUPMAXID", "tempgidlist2"}) {
    EXPECT_FALSE(TableSchema(name).has_value()) << name;
  }
}

TEST(LibrarySchema, KindsMapToColumnTypes) {
  EXPECT_EQ(ColumnTypeOfKind("char"), ColumnType::kChar);
  EXPECT_EQ(ColumnTypeOfKind("GSJG"), ColumnType::kChar);
  EXPECT_EQ(ColumnTypeOfKind("list_chengxu"), ColumnType::kChar);
  EXPECT_EQ(ColumnTypeOfKind("char_muti"), ColumnType::kChar);
  EXPECT_EQ(ColumnTypeOfKind("text"), ColumnType::kText);
  EXPECT_EQ(ColumnTypeOfKind("document"), ColumnType::kText);
  EXPECT_EQ(ColumnTypeOfKind("datetime"), ColumnType::kDate);
  EXPECT_EQ(ColumnTypeOfKind("int"), ColumnType::kNumber);
}

TEST(LibrarySchema, EveryLibraryAndAuxiliaryTableCanBeCreated) {
  engine::testing::TempEngineDir dir;
  std::vector<std::string> tables;
  for (const LibraryDescriptor& lib : Libraries()) tables.push_back(lib.Code);
  for (std::string_view aux : {kUpdateTimeTable, kPackageLogTable, kGidListTable, kInterpretationLinkTable}) {
    // A string_view does not convert to std::string implicitly, so the string is constructed in
    // place.
    tables.emplace_back(aux);
  }
  for (const std::string& t : tables) {
    std::string error;
    // Without this check, the later TableExists would not prove that EnsureLibraryTable made the
    // table.
    EXPECT_FALSE(engine::TableExists(dir.path(), t)) << t;
    EXPECT_TRUE(EnsureLibraryTable(dir.path(), t, &error)) << t << ": " << error;
    EXPECT_TRUE(engine::TableExists(dir.path(), t)) << t;
    // A second call finds the table and changes nothing.
    EXPECT_TRUE(EnsureLibraryTable(dir.path(), t, &error)) << t << ": " << error;
  }
}

TEST(LibrarySchema, EnsureRefusesUnknownNames) {
  engine::testing::TempEngineDir dir;
  std::string error;
  EXPECT_FALSE(EnsureLibraryTable(dir.path(), "T1", &error));
  // A refusal has to explain itself to the caller, and must leave no half-made table behind.
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::TableExists(dir.path(), "T1"));
}

}  // namespace
}  // namespace lawsearch::catalogue
