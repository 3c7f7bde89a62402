// Loading packages: what the tables hold afterwards, loading twice, packages whose files
// are damaged or out of place, and a switch that fails halfway.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/table.h"
#include "update/package_journal.h"
#include "update/package_commands.h"
#include "update/package_loader.h"
#include "update/package_site.h"

namespace lawsearch::update {
namespace {

using testing::Law;
using testing::PackageSite;
namespace fs = std::filesystem;

using Set = std::multiset<std::string>;

// chl 1-3 and lar 10-11 loaded as the base; package 1 removes chl 2, changes chl 3,
// adds chl 4 and brings lar 12 (records only, no removals).
class PackageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site_.AddLaws("chl", {{"1", "甲法"}, {"2", "乙法"}, {"3", "丙法"}});
    site_.AddLaws("lar", {{"10", "地方甲"}, {"11", "地方乙"}});
    site_.AddLog(0);
  }
  void WriteGoodPackage() {
    site_.WriteGidList(1, "chl", {"2"});
    site_.WriteRecords(1, "chl", {{"3", "丙法修正"}, {"4", "丁法"}});
    site_.WriteRecords(1, "lar", {{"12", "地方丙"}});
  }
  void ExpectOld() {
    EXPECT_EQ(site_.Laws("chl"), (Set{"1:甲法", "2:乙法", "3:丙法"}));
    EXPECT_EQ(site_.Laws("lar"), (Set{"10:地方甲", "11:地方乙"}));
  }
  void ExpectNew() {
    EXPECT_EQ(site_.Laws("chl"), (Set{"1:甲法", "3:丙法修正", "4:丁法"}));
    EXPECT_EQ(site_.Laws("lar"), (Set{"10:地方甲", "11:地方乙", "12:地方丙"}));
  }
  PackageSite site_;
};

TEST_F(PackageLoadTest, LoadsRemovalsChangesAndNewRecords) {
  WriteGoodPackage();
  EXPECT_EQ(site_.Call("AddPack&PackId=1"), "<RESULT>=1");
  ExpectNew();
  // Loading it again before it is logged changes nothing more.
  EXPECT_EQ(site_.Call("AddPack&PackId=1"), "<RESULT>=1");
  ExpectNew();
  EXPECT_EQ(site_.WorkLeftovers(), std::vector<std::string>());
  EXPECT_EQ(site_.Laws(std::string(catalogue::kGidListTable)).size(), 0u);
  // Searches find the new text and no longer the removed one.
  engine::ResultInfo info;
  engine::Handle set = site_.engine().Search(site_.connection(), &info, "chl", "法规标题=丙法修正", "");
  engine::ResultGuard guard(site_.engine(), set);
  EXPECT_EQ(info.records, 1);
}

// After a package that replaced most of a table, its record file holds no dead records.
TEST_F(PackageLoadTest, CompactsTablesWhoseDeadSharePassedTheRule) {
  site_.WriteRecords(1, "chl", {{"1", "甲法二"}, {"2", "乙法二"}, {"3", "丙法二"}});
  EXPECT_EQ(site_.Call("AddPack&PackId=1"), "<RESULT>=1");
  std::string error;
  auto table = engine::Table::Open(site_.engine_dir(), "chl", &error);
  ASSERT_TRUE(table) << error;
  auto snapshot = table->Current(nullptr, &error);
  ASSERT_TRUE(snapshot) << error;
  EXPECT_EQ(snapshot->DeadShare(), 0.0);
  EXPECT_EQ(site_.Laws("chl"), (Set{"1:甲法二", "2:乙法二", "3:丙法二"}));
}

// Each damaged package is refused with one error line and leaves both tables as they were.
TEST_F(PackageLoadTest, DamagedPackagesChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(PackageSite&)> spoil;
    const char* answer_part;
  };
  auto records_file = [](PackageSite& s) { return s.PackageDir(1) + "/" + RecordsFileName("lar"); };
  const Case cases[] = {
      {"no package directory", [](PackageSite& s) { fs::remove_all(s.PackageDir(1)); }, "1号更新包的目录不存在"},
      {"truncated records file",
       [&](PackageSite& s) { fs::resize_file(records_file(s), fs::file_size(records_file(s)) - 3); },
       "lar的记录文件已损坏"},
      {"records file of random bytes",
       [&](PackageSite& s) { s.WriteScrambled(records_file(s), std::string(100, '\x01')); }, "lar的记录文件已损坏"},
      {"records naming an unknown column",
       [&](PackageSite& s) { s.WriteScrambled(records_file(s), "<REC>\n<唯一标志>=12\n<无此列>=x\n"); },
       "表中没有列"},
      {"record without its id",
       [&](PackageSite& s) { s.WriteScrambled(records_file(s), "<REC>\n<法规标题>=无号\n"); }, "唯一标志"},
      {"id list with an expression for a Gid",
       [](PackageSite& s) { s.WriteGidList(1, "lar", {"1' OR 唯一标志>'0"}); }, "lar的删除列表"},
      {"id list that is no data file",
       [](PackageSite& s) { s.WriteScrambled(s.PackageDir(1) + "/" + GidListFileName("lar"), "Gid=1"); },
       "lar的删除列表文件无法加载"},
      {"records file that is a directory",
       [&](PackageSite& s) {
         fs::remove(records_file(s));
         fs::create_directories(records_file(s));
       },
       "不是安装目录内的普通文件"},
  };
  for (const Case& c : cases) {
    fs::remove_all(site_.PackageDir(1));
    WriteGoodPackage();
    c.spoil(site_);
    std::string answer = site_.Call("AddPack&PackId=1");
    EXPECT_EQ(answer.rfind("<ERRORNUMSTRING>=", 0), 0u) << c.what << ": " << answer;
    EXPECT_NE(answer.find(c.answer_part), std::string::npos) << c.what << ": " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos) << c.what;
    EXPECT_EQ(answer.find(site_.setup()), std::string::npos) << c.what << ": " << answer;
    ExpectOld();
    EXPECT_EQ(site_.WorkLeftovers(), std::vector<std::string>()) << c.what;
  }
  EXPECT_EQ(site_.Call("GetLocalPackList"), "<MaxId>=0\r\n<PackList>= 0,\r\n");
}

TEST_F(PackageLoadTest, PackageDirectoryOutsideTheInstallationIsRefused) {
  WriteGoodPackage();
  std::string outside = site_.setup() + "/../outside";
  fs::rename(site_.PackageDir(1), outside);
  fs::create_directory_symlink(fs::canonical(outside), site_.PackageDir(1));
  EXPECT_EQ(site_.Call("AddPack&PackId=1"), "<ERRORNUMSTRING>=1号更新包的目录不在安装目录内，拒绝加载");
  ExpectOld();
  // A file linked from outside is refused as well.
  fs::remove(site_.PackageDir(1));
  fs::create_directories(site_.PackageDir(1));
  fs::create_symlink(fs::canonical(outside) / RecordsFileName("lar"), site_.PackageDir(1) + "/" + RecordsFileName("lar"));
  std::string answer = site_.Call("AddPack&PackId=1");
  EXPECT_NE(answer.find("不是安装目录内的普通文件"), std::string::npos) << answer;
  ExpectOld();
}

// A switch that fails at the second table puts the first back.
TEST_F(PackageLoadTest, FailedSwitchRollsBackTheTablesBeforeIt) {
  WriteGoodPackage();
  PackageLoad load;
  std::string error;
  auto spoil_next = [&](LoadStep step, std::string_view table) {
    if (step != LoadStep::kTableSwitched || table != "chl") return;
    // The engine cannot read the second table's staged records.
    for (const auto& run : fs::directory_iterator(site_.work_dir())) {
      if (run.is_directory()) fs::remove(run.path() / "laru.trs");
    }
  };
  EXPECT_FALSE(LoadPackage(site_.engine(), site_.connection(), site_.setup(), 1, spoil_next, &load, &error));
  EXPECT_NE(error.find("lar无法更新"), std::string::npos) << error;
  ExpectOld();
  EXPECT_EQ(site_.WorkLeftovers(), std::vector<std::string>());
  EXPECT_EQ(site_.Call("AddPack&PackId=1"), "<RESULT>=1");
  ExpectNew();
}

}  // namespace
}  // namespace lawsearch::update

namespace lawsearch::update {
namespace {

// A table without an id column (the update dates): the package only adds to it, and a
// rollback puts the whole table back; an id list for it refuses the package.
TEST(PackageWholeTable, TableWithoutIdsIsBackedUpWhole) {
  PackageSite site;
  std::string error;
  ASSERT_TRUE(catalogue::EnsureLibraryTable(site.engine_dir(), catalogue::kUpdateTimeTable, &error)) << error;
  site.Open();
  site.AddLaws("chl", {{"1", "甲法"}});
  site.AddLog(0);
  site.engine().SetRecordFormat(site.connection(), '\n', ",");
  ASSERT_GT(site.engine().AppendRecord(site.connection(), catalogue::kUpdateTimeTable, "UpTime=2026.01.01"), 0);
  const std::string dates(catalogue::kUpdateTimeTable);
  site.WriteScrambled(site.PackageDir(1) + "/" + RecordsFileName(dates), "<REC>\n<UpTime>=2026.12.19\n");
  site.WriteRecords(1, "chl", {{"2", "乙法"}});

  // Loaded, then the journal and run folder as a crash after the switch would leave them.
  fs::path kept = site.setup() + "/../kept";
  auto keep_journal = [&](LoadStep step, std::string_view) {
    if (step == LoadStep::kSwitched) fs::copy(site.work_dir(), kept, fs::copy_options::recursive);
  };
  PackageLoad load;
  ASSERT_TRUE(LoadPackage(site.engine(), site.connection(), site.setup(), 1, keep_journal, &load, &error)) << error;
  EXPECT_EQ(site.Rows(dates, {"UpTime"}), (Set{"2026.01.01", "2026.12.19"}));
  EXPECT_EQ(site.Laws("chl"), (Set{"1:甲法", "2:乙法"}));
  // Loaded again: what it holds already is not added twice.
  ASSERT_TRUE(LoadPackage(site.engine(), site.connection(), site.setup(), 1, nullptr, &load, &error)) << error;
  EXPECT_EQ(site.Rows(dates, {"UpTime"}), (Set{"2026.01.01", "2026.12.19"}));
  fs::copy(kept, site.work_dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_TRUE(RecoverUpdates(site.ext(), &error)) << error;
  EXPECT_EQ(site.Rows(dates, {"UpTime"}), (Set{"2026.01.01"}));
  EXPECT_EQ(site.Laws("chl"), (Set{"1:甲法"}));
  EXPECT_EQ(site.WorkLeftovers(), std::vector<std::string>());

  site.WriteGidList(1, dates, {"1"});
  std::string answer = site.Call("AddPack&PackId=1");
  EXPECT_NE(answer.find("的记录没有记录号"), std::string::npos) << answer;
  EXPECT_EQ(site.Rows(dates, {"UpTime"}), (Set{"2026.01.01"}));
}

}  // namespace
}  // namespace lawsearch::update
