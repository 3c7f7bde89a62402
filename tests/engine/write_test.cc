// Writes: replacement by key, keyless tables, appends and deletes, failed loads,
// readers during imports, a process killed in the middle of an import, and a writer
// waiting for another process's.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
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
  db.CreateTable("chl", "唯一标志:number:key\n标题:char\n全文:text\n发布日期:date\n");
  ASSERT_EQ(db.LoadText("chl", "<REC>\n<唯一标志>=1\n<标题>=甲\n<发布日期>=2001.2.3\n"), 1);
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string cut_off = "不完整：文件在最后一条记录结束前中断（最后一行没有换行符）";
  const Case cases[] = {
      {"<REC>\n<唯一标志>=2\n<标题>=乙\n<REC>\n<唯一标志>=3\n<无此列>=x\n", "数据文件第6行：表 chl 没有列 无此列"},
      {"<REC>\n<唯一标志>=2\n<REC>\n<唯一标志>=abc\n", "数据文件第4行的记录无法载入：键列 唯一标志 的值不是数字: abc"},
      {"<REC>\n<唯一标志>=2\n<REC>\n<标题>=无键\n", "数据文件第4行的记录无法载入：记录缺少键列 唯一标志 的值"},
      {"垃圾\n<REC>\n<唯一标志>=2\n", "数据文件第1行格式错误：记录应以<REC>开始"},
      {"<REC>\n正文\n", "数据文件第2行格式错误：字段应以<列名>=开始"},
      // Cut off inside the last record: in a value, in a character, after a field name, at
      // "<REC>", in a line that continues a value.
      {"<REC>\n<唯一标志>=1\n<标题>=被截", "数据文件第3行" + cut_off},
      {"<REC>\n<唯一标志>=2\n<标题>=乙\n<REC>\n<唯一标志>=1\n<标题>=\xD2", "数据文件第6行" + cut_off},
      {"<REC>\n<唯一标志>=1\n<标题>=", "数据文件第3行" + cut_off},
      {"<REC>\n<唯一标志>=2\n<REC>", "数据文件第3行" + cut_off},
      {"<REC>\n<唯一标志>=1\n<全文>=第一行\r\n第二", "数据文件第4行" + cut_off},
      // Dates that are none, named by the record's line and the column; the value is
      // quoted readably.
      {"<REC>\n<唯一标志>=2\n<REC>\n<唯一标志>=3\n<发布日期>=2001.13.45\n",
       "数据文件第4行的记录无法载入：列 发布日期 的值不是有效日期: 2001.13.45"},
      {"<REC>\n<唯一标志>=1\n<发布日期>=2001.02.29\n", "数据文件第2行的记录无法载入：列 发布日期 的值不是有效日期: 2001.02.29"},
      {"<REC>\n<唯一标志>=1\n<发布日期>=2001\x01\x81\n",
       "数据文件第2行的记录无法载入：列 发布日期 的值不是有效日期: 2001\\x01\\x81"},
      {"<REC>\n<唯一标志>=1\n<标\xFF题\\>=x\n", "数据文件第3行：表 chl 没有列 标\\xFF题\\\\"},
  };
  for (const Case& c : cases) {
    EXPECT_LT(db.LoadText("chl", c.text), 0) << c.text;
    EXPECT_EQ(db.engine().EngineErrorText(1024), c.error);
    EXPECT_EQ(Count(db, "chl", ""), 1);
    EXPECT_EQ(db.Search("chl", "", "", "标题").ids, (std::vector<std::string>{"甲"})) << c.text;
  }
  // Partial dates and dates in other spellings are dates; an empty one is none.
  ASSERT_EQ(db.LoadText("chl", "<REC>\n<唯一标志>=6\n<发布日期>=2001\n<REC>\n<唯一标志>=7\n<发布日期>=2001年2月\n"
                               "<REC>\n<唯一标志>=8\n<发布日期>=\n"),
            3);
  EXPECT_EQ(db.Search("chl", "发布日期>=2001", "唯一标志", "发布日期").ids,
            (std::vector<std::string>{"2001.02.03", "2001", "2001年2月"}));
  EXPECT_EQ(db.engine().DeleteRecords(db.connection(), "chl", "唯一标志>5"), 3);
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

TEST(Writes, AnOpenEngineSeesARemovedTableGoneAndAMadeAgainTableNew) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n标题:char\n");
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "1"}, {"标题", "旧"}}}), 1);
  ASSERT_EQ(db.Search("t", "", "", "标题").ids, (std::vector<std::string>{"旧"}));
  std::string error;
  ASSERT_TRUE(RemoveTable(db.dir(), "t", &error)) << error;
  EXPECT_EQ(db.Search("t", "").error, "表 t 不存在");
  // Made again with other columns, and loaded as often as before: nothing of the old
  // table shows.
  db.CreateTable("t", "唯一标志:number:key\n名称:char\n");
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "2"}, {"名称", "新"}}}), 1);
  auto found = db.Search("t", "", "", "名称");
  EXPECT_EQ(found.ids, (std::vector<std::string>{"新"})) << found.error;
  EXPECT_FALSE(db.Search("t", "标题=旧").ok);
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

// A child process of the test, killed and reaped when the test ends early.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Waits for the child's end; its wait status.
  int Reap() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

// A pipe from a child process, whose ends close with the object.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fd), 0); }
  ~Pipe() {
    for (int f : fd) {
      if (f >= 0) ::close(f);
    }
  }
  void Close(int end) {
    if (fd[end] >= 0) ::close(fd[end]);
    fd[end] = -1;
  }
  // Waits at most `timeout_ms` for one byte; false on time-out or when every writer closed.
  bool Receive(int timeout_ms) {
    pollfd p{fd[0], POLLIN, 0};
    char byte;
    return ::poll(&p, 1, timeout_ms) == 1 && ::read(fd[0], &byte, 1) == 1;
  }
};

off_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Where the importing child announces that its record file reached its size limit.
int g_limit_reached = -1;

// Runs in the thread whose write crossed the limit: says so, and stops that thread for
// good, in the middle of the import, before anything is committed.
extern "C" void StopAtSizeLimit(int) {
  char byte = 'L';
  if (::write(g_limit_reached, &byte, 1) == 1) {
    for (;;) ::pause();
  }
  ::_exit(3);
}

TEST(Writes, ImportKilledHalfwayLeavesTheOldRecords) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n全文:text\n");
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "1"}, {"全文", "旧记录"}}}), 1);
  const std::string records = db.dir() + "/t/records.dat";
  const off_t committed = FileSize(records);
  ASSERT_GT(committed, 0);
  // Some megabytes of new records: more than the child may write.
  std::string big = db.dir() + "/big.txt";
  {
    std::string text;
    std::string body;
    for (int i = 2; i < 1000; ++i) {
      body.clear();
      for (int k = 0; k < 100; ++k) body += "合同履行与违约责任第" + std::to_string(i * 7919 + k * 104729) + "条。";
      WriteDataRecord({{"唯一标志", std::to_string(i)}, {"全文", body}}, &text);
    }
    std::ofstream out(big, std::ios::binary);
    out << text;
  }
  constexpr off_t kRoom = 512 << 10;  // what the child may write past the committed length
  ASSERT_GT(FileSize(big), 4 * kRoom);

  // The child imports with a file size limit; the write past it stops the writing
  // thread, which says so through the pipe.
  Pipe pipe;
  Child child;
  child.pid = ::fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    pipe.Close(0);
    g_limit_reached = pipe.fd[1];
    ::signal(SIGXFSZ, StopAtSizeLimit);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(committed + kRoom);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
    std::unique_ptr<Engine> engine = NewEngine();
    if (engine->EngineInit(db.dir()) < 0) ::_exit(5);
    Handle connection = engine->EngineConnect(testing::kAccess);
    ResultInfo info;
    ::_exit(engine->ImportFile(connection, &info, "t", big) < 0 ? 6 : 7);
  }
  pipe.Close(1);
  ASSERT_TRUE(pipe.Receive(60000)) << "the import never reached its size limit (child status "
                                   << child.Reap() << ")";
  // The kill lands while the record file holds more than its committed length.
  const off_t at_kill = FileSize(records);
  EXPECT_EQ(at_kill, committed + kRoom);
  ::kill(child.pid, SIGKILL);
  int status = child.Reap();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  // Reopened, the table holds what it held before the import.
  std::unique_ptr<Engine> reopened = NewEngine();
  ASSERT_GE(reopened->EngineInit(db.dir()), 0);
  Handle connection = reopened->EngineConnect(testing::kAccess);
  ASSERT_GT(connection, 0);
  int count = -1;
  Handle set = reopened->SearchCounted(connection, &count, "t", "");
  ASSERT_GT(set, 0);
  EXPECT_EQ(count, 1);
  reopened->FreeResult(set);
  set = reopened->SearchCounted(connection, &count, "t", "全文=旧记录");
  ASSERT_GT(set, 0);
  EXPECT_EQ(count, 1);
  reopened->FreeResult(set);

  // The next write cuts off the uncommitted bytes and goes in whole.
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "9000"}, {"全文", "新记录"}}}), 1);
  EXPECT_EQ(Count(db, "t", ""), 2);
  EXPECT_EQ(Count(db, "t", "全文=新记录"), 1);
  EXPECT_EQ(Count(db, "t", "全文=旧记录"), 1);
  EXPECT_LT(FileSize(records), at_kill);
}

TEST(Writes, AWriterWaitsABoundedTimeForAnother) {
  EngineOptions options;
  options.write_wait_ms = 200;
  EngineFixture db(options);
  db.CreateTable("t", "a:char\n");
  // Another process's writer holds the index lock until the test lets it go.
  Pipe held, release;
  Child child;
  child.pid = ::fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    held.Close(0);
    release.Close(1);
    int code = 1;
    try {
      Xapian::WritableDatabase hold(db.dir() + "/t/xapian", Xapian::DB_OPEN);
      char byte = 'H';
      if (::write(held.fd[1], &byte, 1) == 1 && ::read(release.fd[0], &byte, 1) == 0) code = 0;
    } catch (...) {
    }
    ::_exit(code);
  }
  held.Close(1);
  release.Close(0);
  ASSERT_TRUE(held.Receive(30000)) << "the other writer never took the lock (child status " << child.Reap()
                                   << ")";
  EXPECT_LT(db.Load("t", {{{"a", "x"}}}), 0);
  EXPECT_EQ(db.engine().EngineErrorText(256), "表 t 正在被另一个进程更新，请稍后再试");
  // Once the other writer has let go, the write goes in.
  release.Close(1);
  int status = child.Reap();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(db.Load("t", {{{"a", "x"}}}), 1);
}

}  // namespace
}  // namespace lawsearch::engine
