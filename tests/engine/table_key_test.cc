// Re-keying a table: the records stay (in their order), new writes replace by the new
// key, and an engine that had the table open sees the new key.
#include "engine/table_key.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

Schema KeyedBy(std::initializer_list<const char*> columns) {
  Schema keys;
  for (const char* name : columns) keys.columns.push_back(Column{name, ColumnType::kNumber, true});
  return keys;
}

TEST(TableKey, RekeyKeepsRecordsAndLaterWritesUseTheNewKey) {
  EngineFixture db;
  db.CreateTable("alf", "Gid:number:key\nHtmGid:number:key\nTiao:number:key\nKm:number\n名称:char\n");
  ASSERT_EQ(db.Load("alf", {{{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "3"}, {"Km", "1"}, {"名称", "a"}},
                            {{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "4"}, {"Km", "1"}, {"名称", "b"}},
                            {{"Gid", "9"}, {"HtmGid", "2"}, {"Tiao", "4"}, {"名称", "no km"}}}),
            3);
  // Under the old key a row differing only in Km replaces the stored one.
  ASSERT_EQ(db.Load("alf", {{{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "3"}, {"Km", "3"}, {"名称", "a3"}}}), 1);
  ASSERT_EQ(db.Search("alf", "", "", "名称").ids, (std::vector<std::string>{"b", "no km", "a3"}));

  KeyChange change;
  std::string error;
  ASSERT_TRUE(ChangeTableKey(db.dir(), "alf", KeyedBy({"Gid", "HtmGid", "Tiao", "Km"}), &change, &error)) << error;
  EXPECT_TRUE(change.changed);
  EXPECT_EQ(KeyText(change.before), "(Gid, HtmGid, Tiao)");
  EXPECT_EQ(KeyText(change.after), "(Gid, HtmGid, Tiao, Km)");
  EXPECT_EQ(change.rows, 2);
  EXPECT_EQ(change.dropped, 1);  // a keyed table cannot hold a row without Km
  Schema stored;
  ASSERT_TRUE(ReadTableSchema(db.dir(), "ALF", &stored, &error)) << error;
  EXPECT_EQ(KeyText(stored), "(Gid, HtmGid, Tiao, Km)");
  EXPECT_EQ(stored.columns.size(), 5u);
  EXPECT_EQ(db.Search("alf", "", "", "名称").ids, (std::vector<std::string>{"b", "a3"}));

  // The engine that had the table open writes by the new key: Km tells rows apart, and a
  // row with the whole key of a stored one still replaces it.
  ASSERT_EQ(db.Load("alf", {{{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "3"}, {"Km", "1"}, {"名称", "a1"}}}), 1);
  ASSERT_EQ(db.Load("alf", {{{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "4"}, {"Km", "1"}, {"名称", "b2"}}}), 1);
  EXPECT_EQ(db.Search("alf", "htmgid=2 and tiao=3", "", "名称").ids, (std::vector<std::string>{"a3", "a1"}));
  EXPECT_EQ(db.Search("alf", "", "", "名称").ids, (std::vector<std::string>{"a3", "a1", "b2"}));

  // Keyed so already: nothing is written.
  ASSERT_TRUE(ChangeTableKey(db.dir(), "alf", KeyedBy({"Gid", "HtmGid", "Tiao", "Km"}), &change, &error)) << error;
  EXPECT_FALSE(change.changed);
  EXPECT_EQ(db.Search("alf", "", "", "名称").records, 3);
}

TEST(TableKey, RefusesKeysTheTableCannotHave) {
  EngineFixture db;
  db.CreateTable("t", "Gid:number:key\nName:char\n");
  ASSERT_EQ(db.Load("t", {{{"Gid", "1"}, {"Name", "x"}}}), 1);
  KeyChange change;
  std::string error;
  EXPECT_FALSE(ChangeTableKey(db.dir(), "t", KeyedBy({"Gid", "Km"}), &change, &error));
  EXPECT_NE(error.find("Km"), std::string::npos) << error;
  EXPECT_FALSE(ChangeTableKey(db.dir(), "missing", KeyedBy({"Gid"}), &change, &error));
  Schema stored;
  ASSERT_TRUE(ReadTableSchema(db.dir(), "t", &stored, &error)) << error;
  EXPECT_EQ(KeyText(stored), "(Gid)");
  EXPECT_EQ(db.Search("t", "", "", "Name").ids, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace lawsearch::engine
