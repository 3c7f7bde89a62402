// Writes: replacement by key, keyless tables, appends and deletes, failed loads,
// readers during imports, and a process killed in the middle of an import.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <xapian.h>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

int Count(EngineFixture& db, const std::string& table, const std::string& expression) {
  return db.Search(table, expression).records;
}

TEST(Writes, KeysReplaceKeylessAppendDeleteByExpression) {
  EngineFixture db;
  db.CreateTable("chl", "唯一标志:number:key\n标题:char\n");
  db.CreateTable("alf", "Gid:number:key\nHtmGid:number:key\nTiao:number:key\n名称:char\n");
  db.CreateTable("PackUpIdLog", "PackId:number\nPackFileName:char\nPackUpTime:date\n");
  ASSERT_EQ(db.Load("chl", {{{"唯一标志", "1"}, {"标题", "旧"}}, {{"唯一标志", "2"}, {"标题", "二"}}}), 2);
  ASSERT_EQ(db.Load("chl", {{{"唯一标志", "01"}, {"标题", "新"}}}), 1);
  auto found = db.Search("chl", "", "", "标题");
  EXPECT_EQ(found.ids, (std::vector<std::string>{"二", "新"}));
  ASSERT_EQ(db.Load("alf", {{{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "3"}, {"名称", "a"}},
                            {{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "4"}, {"名称", "b"}},
                            {{"Gid", "1"}, {"HtmGid", "2"}, {"Tiao", "3"}, {"名称", "c"}}}),
            3);
  EXPECT_EQ(db.Search("alf", "htmgid=2", "", "名称").ids, (std::vector<std::string>{"b", "c"}));

  Engine& e = db.engine();
  ASSERT_EQ(e.SetRecordFormat(db.connection(), '\n', ","), 0);
  EXPECT_GT(e.AppendRecord(db.connection(), "PackUpIdLog", "PackId=2\nPackFileName=b.rar\nPackUpTime=2024-05-06"), 0);
  EXPECT_GT(e.AppendRecord(db.connection(), "PackUpIdLog", "PackId=1\nPackFileName=a.rar\nPackUpTime=2024-05-07"), 0);
  EXPECT_GT(e.AppendRecord(db.connection(), "PackUpIdLog", "PackId=1\nPackFileName=a.rar\nPackUpTime=2024-05-07"), 0);
  EXPECT_EQ(db.Search("PackUpIdLog", "", "", "PackId").ids, (std::vector<std::string>{"2", "1", "1"}));
  EXPECT_EQ(db.Search("PackUpIdLog", "PackUpTime=2024.05.07", "", "PackUpTime").ids.front(), "2024.05.07");
  EXPECT_LT(e.AppendRecord(db.connection(), "PackUpIdLog", "NoSuch=1"), 0);
  EXPECT_NE(e.EngineErrorText(256).find("NoSuch"), std::string::npos);
  ASSERT_EQ(e.SetRecordFormat(db.connection(), 0, ""), 0);
  EXPECT_GT(e.AppendRecord(db.connection(), "PackUpIdLog", std::string("PackId=3\0PackFileName=c.rar", 27)), 0);
  EXPECT_EQ(db.Search("PackUpIdLog", "PackId=3", "", "PackFileName").ids, (std::vector<std::string>{"c.rar"}));

  EXPECT_EQ(e.DeleteRecords(db.connection(), "PackUpIdLog", "PackId=1"), 2);
  EXPECT_EQ(e.DeleteRecords(db.connection(), "PackUpIdLog", ""), 2);
  EXPECT_EQ(Count(db, "PackUpIdLog", ""), 0);
  EXPECT_LT(e.DeleteRecords(db.connection(), "PackUpIdLog", "(PackId=1"), 0);

  Handle list = 0;
  ASSERT_EQ(e.ListObjects(db.connection(), &list, ObjectKind::kTables, "*", ""), 3);
  ListEntry entry;
  ASSERT_EQ(e.GetListEntry(list, &entry, 0), 0);
  EXPECT_EQ(entry.name, "chl");
  EXPECT_EQ(entry.number, 2);
  EXPECT_LT(e.GetListEntry(list, &entry, 3), 0);
  e.FreeList(list);
  EXPECT_LT(e.GetListEntry(list, &entry, 0), 0);
  EXPECT_EQ(e.ListObjects(db.connection(), &list, ObjectKind::kFields, "alf", "htmgid"), 1);
  e.FreeList(list);
  EXPECT_EQ(e.ListObjects(db.connection(), &list, ObjectKind::kFields, "chl", "编著排序"), 0);
  e.FreeList(list);
  EXPECT_LT(e.ListObjects(db.connection(), &list, ObjectKind::kFields, "nosuch", ""), 0);
}

TEST(Writes, MalformedFileFailsWithItsLineAndChangesNothing) {
  EngineFixture db;
  db.CreateTable("chl", "唯一标志:number:key\n标题:char\n全文:text\n");
  ASSERT_EQ(db.LoadText("chl", "<REC>\n<唯一标志>=1\n<标题>=甲\n"), 1);
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"<REC>\n<唯一标志>=2\n<标题>=乙\n<REC>\n<唯一标志>=3\n<无此列>=x\n", "数据文件第6行：表 chl 没有列 无此列"},
      {"<REC>\n<唯一标志>=2\n<REC>\n<唯一标志>=abc\n", "数据文件第4行的记录无法载入：键列 唯一标志 的值不是数字: abc"},
      {"<REC>\n<唯一标志>=2\n<REC>\n<标题>=无键\n", "数据文件第4行的记录无法载入：记录缺少键列 唯一标志 的值"},
      {"垃圾\n<REC>\n<唯一标志>=2\n", "数据文件第1行格式错误：记录应以<REC>开始"},
      {"<REC>\n正文\n", "数据文件第2行格式错误：字段应以<列名>=开始"},
  };
  for (const Case& c : cases) {
    EXPECT_LT(db.LoadText("chl", c.text), 0) << c.text;
    EXPECT_EQ(db.engine().EngineErrorText(1024), c.error);
    EXPECT_EQ(Count(db, "chl", ""), 1);
  }
  ResultInfo info;
  EXPECT_LT(db.engine().ImportFile(db.connection(), &info, "chl", db.dir() + "/missing.txt"), 0);
  // Values over several lines, with lines that would read as field lines.
  DataRecord record = {{"唯一标志", "5"}, {"全文", "第一行\n<标题>=不是字段\n<REC>\n\\反斜杠\n\n"}};
  ASSERT_EQ(db.Load("chl", {record}), 1);
  ResultInfo found;
  Handle set = db.engine().Search(db.connection(), &found, "chl", "唯一标志=5", "");
  std::string text;
  db.engine().ReadField(set, &text, 0, "全文", 1023);
  EXPECT_EQ(text, record[1].value);
}

TEST(Writes, ReadersSeeOldOrNewRecordsWhileAnImportRuns) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n全文:text\n");
  auto batch = [](int first, int n) {
    std::vector<DataRecord> records;
    for (int i = first; i < first + n; ++i) {
      records.push_back({{"唯一标志", std::to_string(i)}, {"全文", "合同第" + std::to_string(i) + "条，当事人应当履行合同。"}});
    }
    return records;
  };
  ASSERT_EQ(db.Load("t", batch(1, 200)), 200);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, searches{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        ResultInfo info;
        Handle set = db.engine().Search(db.connection(), &info, "t", "全文=合同", "-唯一标志");
        if (set <= 0 || info.records % 200 != 0 || info.keys != 2 * info.records) {
          ++wrong;
          continue;
        }
        std::string first;
        if (db.engine().ReadField(set, &first, 0, "唯一标志", 1023) <= 0 || first != std::to_string(info.records)) {
          ++wrong;
        }
        db.engine().FreeResult(set);
        ++searches;
      }
    });
  }
  for (int k = 1; k < 8; ++k) ASSERT_EQ(db.Load("t", batch(k * 200 + 1, 200)), 200);
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(searches, 0);
  EXPECT_EQ(Count(db, "t", "全文=合同"), 1600);
}

TEST(Writes, ImportKilledHalfwayLeavesTheOldRecords) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n全文:text\n");
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "1"}, {"全文", "旧记录"}}}), 1);
  // A settings file for the command-line loader, and a file big enough to kill it midway.
  std::string settings = db.dir() + "/settings.ini";
  std::string setup = db.dir() + "/setup";
  ASSERT_EQ(::symlink(db.dir().c_str(), (db.dir() + "/lawfile").c_str()), 0);
  {
    std::ofstream out(settings);
    out << "[Software\\Velquist]\nedn15setuppath=" << db.dir() << "\nedn15engineaccess=" << testing::kAccess << "\n";
  }
  std::string big = db.dir() + "/big.txt";
  {
    std::string text;
    std::string body;
    for (int i = 2; i < 3000; ++i) {
      body.clear();
      for (int k = 0; k < 300; ++k) body += "合同履行与违约责任第" + std::to_string(i * 7919 + k * 104729) + "条。";
      WriteDataRecord({{"唯一标志", std::to_string(i)}, {"全文", body}}, &text);
    }
    std::ofstream out(big, std::ios::binary);
    out << text;
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::execl(LAWSEARCH_BINARY, "lawsearch", "load", "--settings", settings.c_str(), "--table", "t", big.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // Kill it once it has written records past the committed ones.
  struct stat st {};
  ::stat((db.dir() + "/t/records.dat").c_str(), &st);
  const off_t before = st.st_size;
  for (int i = 0; i < 3000; ++i) {
    if (::stat((db.dir() + "/t/records.dat").c_str(), &st) == 0 && st.st_size > before + (4 << 20)) break;
    ::usleep(2000);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  int n = Count(db, "t", "");
  EXPECT_TRUE(n == 1 || n == 2999) << n;
  EXPECT_EQ(Count(db, "t", "全文=旧记录"), 1);
  // The table takes writes again afterwards.
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "9000"}, {"全文", "新记录"}}}), 1);
  EXPECT_EQ(Count(db, "t", ""), n + 1);
  EXPECT_EQ(Count(db, "t", "全文=新记录"), 1);
}

TEST(Writes, AWriterWaitsABoundedTimeForAnother) {
  EngineOptions options;
  options.write_wait_ms = 200;
  EngineFixture db(options);
  db.CreateTable("t", "a:char\n");
  // Another process's writer holds the index lock.
  pid_t child = ::fork();
  if (child == 0) {
    try {
      Xapian::WritableDatabase hold(db.dir() + "/t/xapian", Xapian::DB_OPEN);
      ::sleep(3);
    } catch (...) {
    }
    ::_exit(0);
  }
  ::usleep(500 * 1000);
  EXPECT_LT(db.Load("t", {{{"a", "x"}}}), 0);
  EXPECT_EQ(db.engine().EngineErrorText(256), "表 t 正在被另一个进程更新，请稍后再试");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(db.Load("t", {{{"a", "x"}}}), 1);
}

}  // namespace
}  // namespace lawsearch::engine
