// An installation whose link table was made with the earlier key (Gid, HtmGid, Tiao):
// re-keyed with its rows kept; afterwards, and in a new installation, rows that differ
// only in Km both stay.
#include "catalogue/key_migration.h"

#include <gtest/gtest.h>

#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/engine_dir.h"
#include "engine/new_engine.h"
#include "engine/table_key.h"

namespace lawsearch::catalogue {
namespace {

using engine::testing::kAccess;
using engine::testing::TempEngineDir;

// The catalogue's link table as installations made before held it.
engine::Schema FormerLinkSchema() {
  engine::Schema schema = *TableSchema("alf");
  schema.columns[schema.Find("Km")].key = false;
  return schema;
}

struct Site {
  TempEngineDir dir;
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  engine::Handle connection = 0;
  Site() {
    EXPECT_GE(engine->EngineInit(dir.path()), 0);
    connection = engine->EngineConnect(kAccess);
    engine->SetRecordFormat(connection, '\n', ",");
  }
  void Add(std::string_view record) { EXPECT_GT(engine->AppendRecord(connection, "alf", record), 0) << record; }
  // The Name of every alf row, in insertion order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    engine::ResultInfo info;
    engine::Handle set = engine->Search(connection, &info, "alf", "", "");
    for (int i = 0; set > 0 && i < info.records; ++i) {
      std::string name;
      engine->ReadField(set, &name, i, "Name", 1023);
      names.push_back(name);
    }
    if (set > 0) engine->FreeResult(set);
    return names;
  }
};

TEST(KeyMigration, FormerLinkKeyIsChangedWithItsRowsKept) {
  Site site;
  std::string error;
  ASSERT_TRUE(engine::CreateTable(site.dir.path(), "alf", FormerLinkSchema(), &error)) << error;
  site.Add("Gid=1\nHtmGid=2\nTiao=3\nKm=1\nName=a");
  site.Add("Gid=1\nHtmGid=2\nTiao=5\nKm=1\nName=b");
  site.Add("Gid=1\nHtmGid=2\nTiao=3\nKm=3\nName=a3");  // the old key: replaces a
  ASSERT_EQ(site.Names(), (std::vector<std::string>{"b", "a3"}));

  std::vector<KeyMigration> migrated;
  ASSERT_TRUE(MigrateTableKeys(site.dir.path(), &migrated, &error)) << error;
  ASSERT_EQ(migrated.size(), 1u);
  EXPECT_EQ(DescribeKeyMigration(migrated[0]),
            "alf: key (HtmGid, Gid, Tiao) changed to (HtmGid, Gid, Tiao, Km), 2 rows kept");
  EXPECT_EQ(site.Names(), (std::vector<std::string>{"b", "a3"}));

  site.Add("Gid=1\nHtmGid=2\nTiao=3\nKm=1\nName=a1");
  EXPECT_EQ(site.Names(), (std::vector<std::string>{"b", "a3", "a1"}));
  ASSERT_TRUE(MigrateTableKeys(site.dir.path(), &migrated, &error)) << error;
  EXPECT_EQ(migrated.size(), 1u);  // nothing more to do
}

TEST(KeyMigration, NewLinkTableAndTablesOfOtherKeys) {
  Site site;
  std::string error;
  // A new installation: a package-like load of rows differing only in Km keeps both.
  ASSERT_TRUE(EnsureLibraryTable(site.dir.path(), "alf", &error)) << error;
  std::string path = site.dir.path() + "/system/rows.trs";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("<REC>\n<Gid>=1\n<HtmGid>=2\n<Tiao>=3\n<Km>=1\n<Name>=law\n"
               "<REC>\n<Gid>=1\n<HtmGid>=2\n<Tiao>=3\n<Km>=3\n<Name>=case\n",
               file);
    std::fclose(file);
  }
  engine::ResultInfo info;
  ASSERT_EQ(site.engine->ImportFile(site.connection, &info, "alf", path), 2) << site.engine->EngineErrorText(256);
  EXPECT_EQ(site.Names(), (std::vector<std::string>{"law", "case"}));

  std::vector<KeyMigration> migrated;
  ASSERT_TRUE(MigrateTableKeys(site.dir.path(), &migrated, &error)) << error;
  EXPECT_TRUE(migrated.empty());

  // A table keyed its own way (not a key the catalogue gave it) is left alone.
  TempEngineDir other;
  engine::Schema own = FormerLinkSchema();
  for (engine::Column& column : own.columns) column.key = column.name == "Pid";
  ASSERT_TRUE(engine::CreateTable(other.path(), "alf", own, &error)) << error;
  ASSERT_TRUE(MigrateTableKey(other.path(), "alf", &migrated, &error)) << error;
  EXPECT_TRUE(migrated.empty());
  engine::Schema stored;
  ASSERT_TRUE(engine::ReadTableSchema(other.path(), "alf", &stored, &error)) << error;
  EXPECT_EQ(engine::KeyText(stored), "(Pid)");
  // A table the installation lacks: nothing to do.
  ASSERT_TRUE(MigrateTableKey(other.path(), "sylinklaw", &migrated, &error)) << error;
  EXPECT_TRUE(migrated.empty());
}

}  // namespace
}  // namespace lawsearch::catalogue
