// Compaction of a table's record file: what searches find stays the same, open result
// sets keep reading, searches go on while it runs, a crash at any step leaves a table
// that reads right (and the next write removes the leftover file), and writes compact
// by themselves once enough of the file is dead.
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/compaction.h"
#include "engine/layout.h"
#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

std::vector<DataRecord> Records(int first, int count, const std::string& version) {
  std::vector<DataRecord> out;
  for (int id = first; id < first + count; ++id) {
    out.push_back({{"唯一标志", std::to_string(id)},
                   {"标题", "题" + version + std::to_string(id)},
                   {"全文", "中华人民共和国合同法第" + std::to_string(id) + "条" + version}});
  }
  return out;
}

// The record files in the table's folder, and their total size.
std::vector<std::string> RecordFiles(const std::string& table_dir, std::uint64_t* bytes = nullptr) {
  std::vector<std::string> names;
  if (bytes) *bytes = 0;
  DIR* d = ::opendir(table_dir.c_str());
  while (struct dirent* e = d ? ::readdir(d) : nullptr) {
    std::string name = e->d_name;
    if (!IsRecordsFile(name)) continue;
    names.push_back(name);
    if (bytes) {
      struct stat st;
      if (::stat((table_dir + "/" + name).c_str(), &st) == 0) *bytes += st.st_size;
    }
  }
  if (d) ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

class Compaction : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.CreateTable("chl", "唯一标志:number:key\n标题:char\n全文:text\n");
    ASSERT_EQ(db_.Load("chl", Records(1, 300, "甲")), 300);
    ASSERT_EQ(db_.Load("chl", Records(1, 200, "乙")), 200);  // 200 replaced: their old forms are dead
  }
  std::string TableFolder() { return TableDir(db_.dir(), "chl"); }
  std::vector<std::string> Titles(const std::string& expression = "") {
    return db_.Search("chl", expression, "", "标题").ids;
  }

  EngineFixture db_;
};

TEST_F(Compaction, KeepsWhatSearchesFindAndWhatOpenSetsRead) {
  std::vector<std::string> before = Titles();
  std::vector<std::string> found = Titles("全文=合同法第12条乙");
  ASSERT_EQ(found, (std::vector<std::string>{"题乙12"}));
  ResultInfo info;
  Handle open = db_.engine().Search(db_.connection(), &info, "chl", "标题=题甲250", "");
  ASSERT_GT(open, 0);
  std::uint64_t bytes_before = 0, bytes_after = 0;
  RecordFiles(TableFolder(), &bytes_before);

  CompactionReport report;
  std::string error;
  ASSERT_TRUE(CompactTable(db_.dir(), "chl", nullptr, &report, &error)) << error;
  EXPECT_TRUE(report.done);
  EXPECT_EQ(report.records, 300u);
  EXPECT_EQ(report.bytes_before, bytes_before);
  EXPECT_LT(report.bytes_after * 10, report.bytes_before * 7);  // 200 of 500 stored forms were dead
  EXPECT_EQ(RecordFiles(TableFolder(), &bytes_after), (std::vector<std::string>{"records-1.dat"}));
  EXPECT_EQ(bytes_after, report.bytes_after);

  EXPECT_EQ(Titles(), before);
  EXPECT_EQ(Titles("全文=合同法第12条乙"), found);
  // The set opened before reads its record from the old file, unlinked but still mapped.
  std::string title;
  EXPECT_GT(db_.engine().ReadField(open, &title, 0, "标题"), 0);
  EXPECT_EQ(title, "题甲250");
  db_.engine().FreeResult(open);

  // Writes go on into the new file; nothing dead, nothing to do.
  ASSERT_EQ(db_.Load("chl", Records(301, 2, "丙")), 2);
  EXPECT_EQ(Titles("标题=题丙302"), (std::vector<std::string>{"题丙302"}));
  ASSERT_TRUE(CompactTable(db_.dir(), "chl", nullptr, &report, &error)) << error;
  EXPECT_FALSE(report.done);
  EXPECT_EQ(CompactTable(db_.dir(), "nosuch", nullptr, &report, &error), false);
}

TEST_F(Compaction, SearchesGoOnWhileItRuns) {
  const std::vector<std::string> all = Titles();
  std::atomic<bool> done{false};
  std::atomic<int> searches{0}, wrong{0};
  std::thread reader([&] {
    while (!done) {
      auto found = db_.Search("chl", "全文=合同法", "", "标题");
      if (!found.ok || found.ids != all) ++wrong;
      ++searches;
    }
  });
  CompactionReport report;
  std::string error;
  bool ok = CompactTable(db_.dir(), "chl", [&](CompactionStep, std::uint64_t, std::uint64_t) {
    // Let searches run at each step.
    int seen = searches;
    while (searches < seen + 2) std::this_thread::yield();
    return true;
  }, &report, &error);
  int seen = searches;
  while (searches < seen + 3) std::this_thread::yield();
  done = true;
  reader.join();
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(report.done);
  EXPECT_EQ(wrong, 0);
}

TEST_F(Compaction, ACrashAtAnyStepLeavesATableThatReadsRight) {
  const std::vector<std::string> all = Titles();
  const CompactionStep steps[] = {CompactionStep::kCopying, CompactionStep::kFileWritten, CompactionStep::kIndexing,
                                  CompactionStep::kCommitted};
  int round = 0;
  for (CompactionStep stop : steps) {
    SCOPED_TRACE(static_cast<int>(stop));
    // More dead records for this round (the last round's compaction may have committed).
    ASSERT_EQ(db_.Load("chl", Records(1, 200, "丁" + std::to_string(round++))), 200);
    const std::vector<std::string> now = Titles();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CompactionReport report;
      std::string error;
      CompactTable(db_.dir(), "chl", [&](CompactionStep step, std::uint64_t, std::uint64_t) {
        if (step == stop) ::_exit(0);  // the process dies here, leaving the files as they are
        return true;
      }, &report, &error);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RecordFiles(TableFolder()).size(), 2u);  // the old file and the new one
    EXPECT_EQ(Titles(), now);
    // The next write removes the file not in use.
    ASSERT_EQ(db_.Load("chl", Records(1000 + round, 1, "戊")), 1);
    EXPECT_EQ(RecordFiles(TableFolder()).size(), 1u);
    auto after = Titles();
    ASSERT_EQ(after.size(), now.size() + 1);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.end() - 1), now);
  }
  EXPECT_EQ(all.size(), 300u);
}

TEST(Compaction_, WritesCompactByThemselvesAndReimportsStayFlat) {
  EngineOptions options;
  options.compact_min_bytes = 1;  // any size
  EngineFixture db(options);
  db.CreateTable("chl", "唯一标志:number:key\n标题:char\n全文:text\n");
  std::uint64_t first = 0, largest = 0;
  for (int round = 0; round < 5; ++round) {
    // The same records again, one in ten changed: each load replaces them all.
    auto records = Records(1, 200, "");
    for (int i = 0; i < 200; i += 10) records[i][1].value += "改" + std::to_string(round);
    ASSERT_EQ(db.Load("chl", records), 200);
    std::uint64_t bytes = 0;
    RecordFiles(TableDir(db.dir(), "chl"), &bytes);
    if (round == 0) first = bytes;
    largest = std::max(largest, bytes);
    EXPECT_EQ(db.Search("chl", "").records, 200);
    EXPECT_EQ(db.Search("chl", "标题=题11改" + std::to_string(round), "", "标题").ids.size(), 1u);
  }
  // Never more than the live records over the share that may be dead.
  EXPECT_LE(largest, static_cast<std::uint64_t>(first / (1 - options.compact_dead_share)) + 1);
}

}  // namespace
}  // namespace lawsearch::engine
