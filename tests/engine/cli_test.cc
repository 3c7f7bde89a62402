// lawsearch load and lawsearch search over a temporary installation.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data_file.h"
#include "engine_dir.h"
#include "text/convert.h"

namespace lawsearch::engine {
namespace {

// A status of -1 means the command did not exit by itself, as when a signal ends it, so a crash
// cannot pass for the status 1 that failures give.
struct Ran {
  int status = -1;
  std::string out;
};

// Literals here are GBK like the data file, so text sent to the command or compared with its
// output is converted first.
std::string Utf8(const std::string& gbk) { return text::GbkToUtf8(gbk).text; }

// The shell parses the line, so callers put expressions in single quotes. The pipe is read to its
// end before pclose, so a long output cannot leave the command blocked on a full pipe.
Ran Lawsearch(const std::string& arguments) {
  Ran run;
  std::FILE* p = ::popen((std::string(LAWSEARCH_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) run.out.append(buffer, n);
  int status = ::pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A temporary installation with an engine directory, a schema file (UTF-8) and a data
// file of two records (GBK), removed at the end.
struct Installation {
  Installation() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char name[] = "/tmp/lawsearch-cli-XXXXXX";
    setup = ::mkdtemp(name);
    std::string error;
    EXPECT_TRUE(CreateEngineDirectory(engine_dir(), testing::kAccess, &error)) << error;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a command reads it.
    std::ofstream(setup + "/settings.ini") << "[Software\\Velquist]\nedn15setuppath=" << setup
                                           << "\nedn15engineaccess=" << testing::kAccess << "\n";
    std::ofstream(setup + "/schema.txt") << Utf8("唯一标志:number:key\n法规标题:char\n全文:text\n");
    // 合同 stands once in the first 全文 and twice in the second. The text also stays in data, from
    // which a test cuts a damaged copy.
    WriteDataRecord({{"唯一标志", "1"}, {"法规标题", "合同法"}, {"全文", "合同违约"}}, &data);
    WriteDataRecord({{"唯一标志", "2"}, {"法规标题", "刑法"}, {"全文", "刑事合同合同"}}, &data);
    Write("data.txt", data);
    settings = "--settings " + setup + "/settings.ini";
  }
  ~Installation() { std::filesystem::remove_all(setup); }
  // The settings name only the setup folder; the command has to arrive at this subfolder from it.
  std::string engine_dir() const { return setup + "/lawfile"; }
  std::string Write(const std::string& file, const std::string& text) const {
    std::ofstream(setup + "/" + file, std::ios::binary) << text;
    return setup + "/" + file;
  }

  std::string setup, data, settings;
};

TEST(CommandLine, LoadCreatesTheTableAndSearchPrintsCountsAndRecords) {
  Installation inst;
  const std::string& setup = inst.setup;
  const std::string& settings = inst.settings;
  Ran load = Lawsearch("load " + settings + " --table t --schema " + setup + "/schema.txt " + setup + "/data.txt");
  EXPECT_EQ(load.status, 0) << load.out;
  EXPECT_NE(load.out.find("loaded 2 records into t"), std::string::npos) << load.out;

  // Arguments and output are UTF-8.
  Ran search = Lawsearch("search " + settings + " --table t --sort -" + Utf8("唯一标志 '全文=合同'"));
  EXPECT_EQ(search.status, 0) << search.out;
  // totalkey adds the occurrences, 1 + 2 = 3. The minus before the sort column puts record 2
  // first.
  EXPECT_EQ(search.out, Utf8("totalrec=2 totalkey=3\n2\t刑法\n1\t合同法\n"));

  // Positions count characters, not bytes: the expression has six characters in ten bytes, and the
  // missing parenthesis is reported at the seventh, just past the end.
  Ran bad = Lawsearch("search " + settings + " --table t " + Utf8("'(全文=合同'"));
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find(Utf8("检索表达式第7个字符处有误：缺少右括号")), std::string::npos) << bad.out;
  Ran missing = Lawsearch("load " + settings + " --table nosuch " + setup + "/data.txt");
  EXPECT_NE(missing.status, 0);
  Ran all = Lawsearch("search " + settings + " --table t ''");
  // An empty expression finds every record but has no keyword to count. The first 22 bytes are the
  // totals line with its newline.
  EXPECT_EQ(all.out.substr(0, 22), "totalrec=2 totalkey=0\n");
}

TEST(CommandLine, AFailedLoadRemovesATableItMadeAndLeavesAnExistingOne) {
  Installation inst;
  const std::string load = "load " + inst.settings + " --schema " + inst.setup + "/schema.txt ";
  const std::string good = inst.setup + "/data.txt";
  // Cut off in the middle of its last record's title.
  const std::string cut = inst.Write("cut.txt", inst.data.substr(0, inst.data.rfind("刑法") + 2));

  // The good file comes first, so the failure arrives when the new table already has a complete
  // source behind it; the table must still go, from the registry and from disk.
  Ran made = Lawsearch(load + "--table n " + good + " " + cut);
  EXPECT_EQ(made.status, 1) << made.out;
  EXPECT_NE(made.out.find("cut.txt: " + Utf8("数据文件第7行不完整")), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("removed table n again"), std::string::npos) << made.out;
  EXPECT_FALSE(TableExists(inst.engine_dir(), "n"));
  EXPECT_FALSE(std::filesystem::exists(inst.engine_dir() + "/n"));

  Ran first = Lawsearch(load + "--table t " + good);
  ASSERT_EQ(first.status, 0) << first.out;
  // The table exists now, so the same failure must not remove it. The first record in the cut file
  // is whole, yet the message must say that nothing was loaded.
  Ran again = Lawsearch(load + "--table t " + cut);
  EXPECT_EQ(again.status, 1) << again.out;
  EXPECT_NE(again.out.find("nothing of " + cut + " was loaded"), std::string::npos) << again.out;
  EXPECT_EQ(Lawsearch("search " + inst.settings + " --table t ''").out.substr(0, 22), "totalrec=2 totalkey=0\n");

  // A column name with a control byte makes no table.
  std::ofstream(inst.setup + "/schema.txt") << "a\x01:char\n";
  Ran bad_schema = Lawsearch(load + "--table s " + good);
  EXPECT_EQ(bad_schema.status, 1);
  EXPECT_NE(bad_schema.out.find("a\\x01"), std::string::npos) << bad_schema.out;
  EXPECT_FALSE(TableExists(inst.engine_dir(), "s"));
}

}  // namespace
}  // namespace lawsearch::engine

namespace lawsearch::engine {
namespace {

TEST(CommandLine, CompactRewritesTheRecordFileAndSaysWhatItGained) {
  Installation inst;
  const std::string& settings = inst.settings;
  Ran load = Lawsearch("load " + settings + " --table t --schema " + inst.setup + "/schema.txt " + inst.setup +
                       "/data.txt");
  ASSERT_EQ(load.status, 0) << load.out;
  Ran nothing = Lawsearch("compact " + settings + " --table t");
  EXPECT_EQ(nothing.status, 0) << nothing.out;
  EXPECT_NE(nothing.out.find("t: nothing to compact (2 records"), std::string::npos) << nothing.out;
  // Loaded again: both records replaced, their first forms dead.
  ASSERT_EQ(Lawsearch("load " + settings + " --table t " + inst.setup + "/data.txt").status, 0);
  Ran compact = Lawsearch("compact " + settings + " --table t");
  EXPECT_EQ(compact.status, 0) << compact.out;
  EXPECT_NE(compact.out.find("compact: copying records"), std::string::npos) << compact.out;
  std::size_t at = compact.out.find("t: 2 records, record file ");
  // This has to stop the test on a miss, since the scan below starts at this offset.
  ASSERT_NE(at, std::string::npos) << compact.out;
  unsigned long long before = 0, after = 0;
  ASSERT_EQ(std::sscanf(compact.out.c_str() + at, "t: 2 records, record file %llu -> %llu bytes", &before, &after), 2);
  // The same two records were loaded twice, so live and dead forms take equal space and compaction
  // halves the file. This also needs the second load not to have compacted by itself.
  EXPECT_EQ(after * 2, before);
  EXPECT_TRUE(std::filesystem::exists(inst.engine_dir() + "/t/records-1.dat"));
  EXPECT_FALSE(std::filesystem::exists(inst.engine_dir() + "/t/records.dat"));
  Ran search = Lawsearch("search " + settings + " --table t --sort -" + Utf8("唯一标志 '全文=合同'"));
  // The same answer as before compaction shows that the index leads to the records at their new
  // places.
  EXPECT_EQ(search.out, Utf8("totalrec=2 totalkey=3\n2\t刑法\n1\t合同法\n"));
  Ran missing = Lawsearch("compact " + settings + " --table nosuch");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find(Utf8("表 nosuch 不存在")), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace lawsearch::engine
