// Imports: a load and the removal of stored records in one write, kept together or not at
// all, and data files larger than the part of them the reader keeps in memory.
#include <cstdio>
#include <string>
#include <vector>

#include <xapian.h>

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

constexpr char kSchema[] = "唯一标志:number:key\n标题:char\n";

std::string WriteFile(const std::string& path, const std::vector<DataRecord>& records) {
  std::string text;
  for (const DataRecord& r : records) WriteDataRecord(r, &text);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

Xapian::rev Revision(EngineFixture& db, const std::string& table) {
  return Xapian::Database(IndexPath(TableDir(db.dir(), table))).get_revision();
}

std::vector<std::string> Titles(EngineFixture& db) { return db.Search("chl", "", "", "标题").ids; }

class ImportAndRemove : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.CreateTable("chl", kSchema);
    ASSERT_EQ(db_.Load("chl", {{{"唯一标志", "1"}, {"标题", "一"}},
                               {{"唯一标志", "2"}, {"标题", "二"}},
                               {{"唯一标志", "3"}, {"标题", "三"}},
                               {{"唯一标志", "4"}, {"标题", "四"}}}),
              4);
    file_ = WriteFile(db_.dir() + "/new.txt", {{{"唯一标志", "2"}, {"标题", "新二"}},
                                               {{"唯一标志", "5"}, {"标题", "五"}},
                                               {{"唯一标志", "6"}, {"标题", "六"}}});
  }
  int Run(const std::string& file, const std::vector<std::string>& removals, int* removed) {
    ResultInfo info;
    return db_.engine().ImportAndRemove(db_.connection(), &info, "chl", file, removals, removed);
  }
  EngineFixture db_;
  std::string file_;
};

TEST_F(ImportAndRemove, LoadsAndRemovesInOneCommit) {
  Xapian::rev before = Revision(db_, "chl");
  int removed = -1;
  // Overlapping removals count each record once; the records of the file are not among
  // those removed, even where a removal would match them.
  EXPECT_EQ(Run(file_, {"唯一标志=1", "唯一标志=3 or 唯一标志=1", "标题=五"}, &removed), 3);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(Revision(db_, "chl"), before + 1);
  EXPECT_EQ(Titles(db_), (std::vector<std::string>{"四", "新二", "五", "六"}));

  // No file: only the removals; no removals: only the load.
  EXPECT_EQ(Run("", {"唯一标志>=5"}, &removed), 0);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(Titles(db_), (std::vector<std::string>{"四", "新二"}));
  EXPECT_EQ(Run(file_, {}, &removed), 3);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(Titles(db_), (std::vector<std::string>{"四", "新二", "五", "六"}));
}

TEST_F(ImportAndRemove, AFailedRemovalKeepsTheLoadOutAndAFailedLoadTheRemovals) {
  std::string bad_file = db_.dir() + "/bad.txt";
  WriteFile(bad_file, {{{"唯一标志", "7"}, {"标题", "七"}}, {{"唯一标志", "x"}, {"标题", "坏"}}});
  struct Case {
    std::string file;
    std::vector<std::string> removals;
    std::string error;  // a part of the error text
  };
  const Case cases[] = {
      {file_, {"唯一标志=1", "无此列=1"}, "无此列"},
      {file_, {"唯一标志=1", "(唯一标志=3"}, ""},
      {bad_file, {"唯一标志=1"}, "数据文件第5行"},
      {db_.dir() + "/missing.txt", {"唯一标志=1"}, "missing.txt"},
  };
  Xapian::rev before = Revision(db_, "chl");
  for (const Case& c : cases) {
    int removed = -1;
    EXPECT_LT(Run(c.file, c.removals, &removed), 0) << c.removals.back();
    EXPECT_EQ(removed, 0);
    EXPECT_NE(db_.engine().EngineErrorText(1024).find(c.error), std::string::npos) << db_.engine().EngineErrorText(1024);
    EXPECT_EQ(Titles(db_), (std::vector<std::string>{"一", "二", "三", "四"})) << c.removals.back();
  }
  EXPECT_EQ(Revision(db_, "chl"), before);
}

TEST(Import, AFileLargerThanTheReaderKeepsReadsWhole) {
  // Records of 200 KB each, 30 MB in all: the reader lets the pages behind it go many
  // times over, and every record must still be read whole and in order.
  EngineFixture db;
  db.CreateTable("big", "唯一标志:number:key\n全文:text\n");
  std::vector<DataRecord> records;
  std::vector<std::string> texts;
  for (int i = 0; i < 150; ++i) {
    std::string text(200 * 1024, 'a' + i % 26);
    text += "\nend" + std::to_string(i);
    texts.push_back(text);
    records.push_back({{"唯一标志", std::to_string(i)}, {"全文", text}});
  }
  ASSERT_EQ(db.Load("big", records), 150);
  ResultInfo info;
  Handle set = db.engine().Search(db.connection(), &info, "big", "", "");
  ASSERT_GT(set, 0);
  ASSERT_EQ(info.records, 150);
  for (int i : {0, 40, 149}) {
    std::string id, part;
    db.engine().ReadField(set, &id, i, "唯一标志", 1023);
    EXPECT_EQ(id, std::to_string(i));
    // The end of the record's text, past the first bytes.
    std::int64_t offset = static_cast<std::int64_t>(texts[i].size()) - 12;
    ASSERT_GT(db.engine().ReadFieldPart(set, &part, i, "全文", offset, 1023), 0);
    EXPECT_EQ(part, texts[i].substr(offset));
  }
  db.engine().FreeResult(set);
  EXPECT_EQ(db.Search("big", "全文=end149").records, 1);
}

}  // namespace
}  // namespace lawsearch::engine
