// The id column of every table of an installation, and deletes of id lists by it on a
// real engine directory.
#include "catalogue/id_columns.h"

#include <gtest/gtest.h>

#include "catalogue/delete_by_ids.h"
#include "catalogue/library_schema.h"
#include "engine/engine_dir.h"
#include "engine/new_engine.h"

namespace lawsearch::catalogue {
namespace {

using engine::testing::kAccess;
using engine::testing::TempEngineDir;

// Each table must give exactly one of two answers: a column that its schema can find, or an empty
// column with the reason in none. The ASSERT comes first because the optional is dereferenced
// right after it.
TEST(IdColumns, EveryTableHasAColumnOfItsSchemaOrSaysWhyNot) {
  for (std::string_view table : InstallationTables()) {
    std::optional<IdColumn> id = IdColumnOf(table);
    ASSERT_TRUE(id.has_value()) << table;
    if (id->column.empty()) {
      EXPECT_FALSE(id->none.empty()) << table;
    } else {
      // The test is >= 0 rather than > 0 because the first column of a schema has position 0.
      EXPECT_GE(TableSchema(table)->Find(id->column), 0) << table << " " << id->column;
      EXPECT_TRUE(id->none.empty()) << table;
    }
  }
  struct Case {
    const char* table;
    const char* column;  // "" = none
  };
  const Case cases[] = {
      {"chl", "唯一标志"}, {"fnln", "唯一标志"}, {"jin", "唯一标志"},  // jin has an ID too
      {"alf", "Gid"},      {"sylinklaw", "SYGid"}, {"sychapter", "Gid"}, {"his", "ID"},
      {"nearlaw", "ID"},   {"newlaw", "ID"},       {"bookmark", "ID"},   {"userword", "ID"},
      {"dbupmaxid", ""},   {"PackUpIdLog", ""},    {"tempgidlist", ""},  {"SimpleSearch", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IdColumnOf(c.table)->column, c.column) << c.table;
  EXPECT_FALSE(IdColumnOf("nosuch").has_value());
  EXPECT_FALSE(IdColumnOf("ALF").has_value());  // codes compare exactly
}

// A real engine on a temporary directory, holding just the tables a test names. Members are
// destroyed in reverse order, so the engine goes before the directory it works in.
struct Site {
  TempEngineDir dir;
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  engine::Handle connection = 0;
  Site(std::initializer_list<const char*> tables) {
    EXPECT_GE(engine->EngineInit(dir.path()), 0);
    connection = engine->EngineConnect(kAccess);
    // Records passed to Add hold one name=value pair per line, which is why the newline is set
    // here before any record is appended.
    engine->SetRecordFormat(connection, '\n', ",");
    std::string error;
    for (const char* table : tables) EXPECT_TRUE(EnsureLibraryTable(dir.path(), table, &error)) << error;
  }
  void Add(std::string_view table, const std::string& record) {
    EXPECT_GT(engine->AppendRecord(connection, table, record), 0) << record << engine->EngineErrorText(256);
  }
  // The values of `column` in `table`, in insertion order.
  std::vector<std::string> Column(std::string_view table, std::string_view column) {
    // The empty search text selects the whole table. A handle that is not positive means the
    // search failed; the loop and FreeResult are then skipped and the result is empty.
    std::vector<std::string> values;
    engine::ResultInfo info;
    engine::Handle set = engine->Search(connection, &info, table, "", "");
    for (int i = 0; set > 0 && i < info.records; ++i) {
      std::string value;
      engine->ReadField(set, &value, i, column, 1023);
      values.push_back(value);
    }
    if (set > 0) engine->FreeResult(set);
    return values;
  }
};

TEST(DeleteByIds, ByEachTablesOwnColumn) {
  Site site({"chl", "his", "dbupmaxid"});
  for (int gid = 1; gid <= 4; ++gid) site.Add("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=t");
  for (int id = 10; id <= 12; ++id) site.Add("his", "ID=" + std::to_string(id) + "\nGIDTIAOJOIN=@1#1@");
  site.Add("dbupmaxid", "UpTime=2024.01.01");

  IdDelete outcome;
  std::string error;
  // Blanks around an id are accepted, and an id without a record is no error: of 2, 4 and 99 two
  // records exist, so removed is 2 and records 1 and 3 stay.
  ASSERT_TRUE(DeleteByIds(*site.engine, site.connection, "chl", {"2", " 4 ", "99"}, &outcome, &error)) << error;
  EXPECT_TRUE(outcome.has_id_column);
  EXPECT_EQ(outcome.column, "唯一标志");
  EXPECT_EQ(outcome.removed, 2);
  EXPECT_EQ(site.Column("chl", "唯一标志"), (std::vector<std::string>{"1", "3"}));

  ASSERT_TRUE(DeleteByIds(*site.engine, site.connection, "his", {"11"}, &outcome, &error)) << error;
  EXPECT_EQ(outcome.column, "ID");
  EXPECT_EQ(outcome.removed, 1);
  EXPECT_EQ(site.Column("his", "ID"), (std::vector<std::string>{"10", "12"}));

  // No id column: said so, nothing removed.
  ASSERT_TRUE(DeleteByIds(*site.engine, site.connection, "dbupmaxid", {"1"}, &outcome, &error)) << error;
  EXPECT_FALSE(outcome.has_id_column);
  EXPECT_FALSE(outcome.none.empty());
  EXPECT_EQ(outcome.removed, 0);
  EXPECT_EQ(site.Column("dbupmaxid", "UpTime").size(), 1u);
}

// 1200 rows are loaded and the 600 even ids are deleted in one call, which must work however the
// list is split up on the way to the engine.
TEST(DeleteByIds, LongListsInBatchesAndFailuresAreErrors) {
  Site site({"alf", "chl"});
  std::vector<std::string> ids;
  std::string rows;
  for (int gid = 1; gid <= 1200; ++gid) {
    rows += "<REC>\n<Gid>=" + std::to_string(gid) + "\n<HtmGid>=7\n<Tiao>=1\n<Km>=1\n";
    if (gid % 2 == 0) ids.push_back(std::to_string(gid));
  }
  // It differs from the first row of 2 in HtmGid and Km, so the import keeps both and counts 1201
  // rows.
  rows += "<REC>\n<Gid>=2\n<HtmGid>=8\n<Tiao>=1\n<Km>=3\n";  // a second row of citing record 2
  std::string path = site.dir.path() + "/system/rows.trs";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(rows.data(), 1, rows.size(), file);
  // Closing writes out what is still buffered; ImportFile reads the file by its path, so this has
  // to come first.
  std::fclose(file);
  engine::ResultInfo info;
  ASSERT_EQ(site.engine->ImportFile(site.connection, &info, "alf", path), 1201) << site.engine->EngineErrorText(256);
  IdDelete outcome;
  std::string error;
  ASSERT_TRUE(DeleteByIds(*site.engine, site.connection, "alf", ids, &outcome, &error)) << error;
  // The count is of rows, not ids: 600 even ids, with id 2 matching two rows, give 601, and the
  // 600 odd rows remain.
  EXPECT_EQ(outcome.removed, 601);
  EXPECT_EQ(site.Column("alf", "Gid").size(), 600u);

  // An id that is no number refuses the whole list.
  site.Add("chl", "唯一标志=1");
  // Each bad id follows the valid id 1, whose record exists. That record must still be there after
  // the loop, which shows that the list is checked as a whole before anything is deleted.
  const char* bad[] = {"1' or '2", "1 2", "", "abc", "1)"};
  for (const char* id : bad) {
    EXPECT_FALSE(DeleteByIds(*site.engine, site.connection, "chl", {"1", id}, &outcome, &error)) << id;
    EXPECT_NE(error.find("is not a record number"), std::string::npos) << error;
  }
  EXPECT_EQ(site.Column("chl", "唯一标志").size(), 1u);
  // The engine refuses (the table was never made): an error, with the engine's reason.
  error.clear();
  // The catalogue knows lar, but this Site was made with alf and chl only, so the refusal comes
  // from the engine. The unknown name below gets a different message.
  EXPECT_FALSE(DeleteByIds(*site.engine, site.connection, "lar", {"1"}, &outcome, &error));
  EXPECT_NE(error.find("removing records from lar"), std::string::npos) << error;
  // A table the catalogue does not know.
  EXPECT_FALSE(DeleteByIds(*site.engine, site.connection, "nosuch", {"1"}, &outcome, &error));
  EXPECT_NE(error.find("not a table of the catalogue"), std::string::npos) << error;
}

}  // namespace
}  // namespace lawsearch::catalogue
