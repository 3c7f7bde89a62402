// The update commands' answers: the sequence of package numbers, the package log, who
// may update, one update at a time, and DownLoadPack.
#include <gtest/gtest.h>

#include <set>

#include "admin/admin_login.h"
#include "engine/files.h"
#include "update/package_journal.h"
#include "update/package_site.h"

namespace lawsearch::update {
namespace {

using testing::PackageSite;

// The answer names the number the log expects next, not the number asked for, so the rows below
// that ask for 5, 2 and 0 all share it.
constexpr const char* kMissing3 = "<ERRORNUMSTRING>=缺少3号更新包，无法继续更新";

// The commands in order against one log, each with the answer it must give and the
// numbers the log holds afterwards.
TEST(PackageCommands, SequenceOfPackageNumbers) {
  PackageSite site;
  // An empty log: no package can come first, not even 1.
  EXPECT_EQ(site.Call("GetLocalPackList"), "<MaxId>=0\r\n<PackList>=\r\n");
  EXPECT_EQ(site.Call("AddPack&PackId=1"), "<ERRORNUMSTRING>=缺少1号更新包，无法继续更新");
  EXPECT_EQ(site.Call("AddPackUpIdLog&PackId=1&PackName=a"), "<ERRORNUMSTRING>=缺少1号更新包，无法添加记录");
  // With record 0 in the log, 1 becomes the next number and the sequence can start.
  site.AddLog(0);
  // Only 3 and 4 are loaded with AddPack here, so only they need a folder; 1 and 2 are just
  // logged, which works without one.
  for (int n : {3, 4}) std::filesystem::create_directories(site.PackageDir(n));  // empty packages

  struct Case {
    const char* query;
    const char* answer;
    const char* list_after;
  };
  // The rows run against one growing log, so moving a row changes the number expected next. A
  // successful AddPack leaves the list as it was; only AddPackUpIdLog moves the sequence on, which
  // is why AddPack of 3 succeeds before 3 is logged and is refused afterwards.
  const Case cases[] = {
      {"AddPack&PackId=-1", "<ERRORNUMSTRING>=缺少1号更新包，无法继续更新", " 0,"},
      {"AddPack&PackId=abc", "<ERRORNUMSTRING>=缺少1号更新包，无法继续更新", " 0,"},
      {"AddPack", "<ERRORNUMSTRING>=缺少1号更新包，无法继续更新", " 0,"},
      {"AddPackUpIdLog&PackId=1&PackName=pack1.rar", "<RESULT>=1", " 0, 1,"},
      {"AddPackUpIdLog&PackId=2&PackName=pack2.rar", "<RESULT>=1", " 0, 1, 2,"},
      {"AddPack&PackId=5", kMissing3, " 0, 1, 2,"},
      {"AddPack&PackId=2", kMissing3, " 0, 1, 2,"},
      {"AddPack&PackId=0", kMissing3, " 0, 1, 2,"},
      // Too big for 32 bits: never read as another number (4294967299 would wrap to 3).
      {"AddPack&PackId=4294967299", "<ERRORNUMSTRING>=4294967299无效的更新包号", " 0, 1, 2,"},
      {"AddPack&PackId=123456789012345678901234567890",
       "<ERRORNUMSTRING>=12345678901234567890...无效的更新包号", " 0, 1, 2,"},
      {"AddPackUpIdLog&PackId=2147483648&PackName=x", "<ERRORNUMSTRING>=2147483648无效的更新包号", " 0, 1, 2,"},
      {"AddPack&PackId=3", "<RESULT>=1", " 0, 1, 2,"},
      // Logging a number the log holds again changes nothing and succeeds.
      {"AddPackUpIdLog&PackId=2&PackName=again", "<RESULT>=1", " 0, 1, 2,"},
      {"AddPackUpIdLog&PackId=5&PackName=x", "<ERRORNUMSTRING>=缺少3号更新包，无法添加记录", " 0, 1, 2,"},
      {"AddPackUpIdLog&PackId=3&PackName=pack3.rar", "<RESULT>=1", " 0, 1, 2, 3,"},
      {"AddPackUpIdLog&PackId=3&PackName=pack3.rar", "<RESULT>=1", " 0, 1, 2, 3,"},
      {"AddPack&PackId=3", "<ERRORNUMSTRING>=缺少4号更新包，无法继续更新", " 0, 1, 2, 3,"},
      {"AddPack&PackId=4", "<RESULT>=1", " 0, 1, 2, 3,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(site.Call(c.query), c.answer) << c.query;
    // Each list entry takes three characters (space, digit, comma), so " 0, 1, 2," has 9 and gives
    // 9 / 3 - 1 = 2 as the highest number. This holds only while the numbers are single digits
    // running from 0 without a gap.
    std::string max = std::to_string(std::string(c.list_after).size() / 3 - 1);
    EXPECT_EQ(site.Call("GetLocalPackList"), "<MaxId>=" + max + "\r\n<PackList>=" + c.list_after + "\r\n") << c.query;
  }
  // One record per number, with the name and the date of its first logging.
  std::multiset<std::string> rows = site.Rows(std::string(catalogue::kPackageLogTable), {"PackId", "PackFileName"});
  // Package 2 keeps pack2.rar although it was logged a second time as "again", and the refused 5
  // has no row.
  EXPECT_EQ(rows, (std::multiset<std::string>{"0:p0", "1:pack1.rar", "2:pack2.rar", "3:pack3.rar"}));
  std::multiset<std::string> dates = site.Rows(std::string(catalogue::kPackageLogTable), {"PackUpTime"});
  // The date depends on the day of the run, so only its length is checked.
  for (const std::string& date : dates) EXPECT_EQ(date.size(), 10u) << date;
}

TEST(PackageCommands, PackNameEntersTheLogAsOneField) {
  PackageSite site;
  site.AddLog(0);
  // A line feed would start a field of its own (here: another PackId).
  EXPECT_EQ(site.Call("AddPackUpIdLog&PackId=1&PackName=a%0D%0APackId=7%09b=c"), "<RESULT>=1");
  // The decoded CR, LF and tab are dropped and the rest is joined, equals signs included, so the
  // whole value stays in PackFileName and PackId remains 1.
  EXPECT_EQ(site.Rows(std::string(catalogue::kPackageLogTable), {"PackId", "PackFileName"}),
            (std::multiset<std::string>{"0:p0", "1:aPackId=7b=c"}));
  std::string long_name(10 * 1024, 'n');
  EXPECT_EQ(site.Call("AddPackUpIdLog&PackId=2&PackName=" + long_name),
            "<ERRORNUMSTRING>=更新包文件名太长(最多255字节)，没有添加更新记录");
  // The overlong name was refused rather than cut, so 2 must not be in the list.
  EXPECT_EQ(site.Call("GetLocalPackList"), "<MaxId>=1\r\n<PackList>= 0, 1,\r\n");
}

TEST(PackageCommands, OnlyTrustedClientsUpdate) {
  PackageSite site("edn15updateclients=010.000.000.001-010.000.000.009, 192.168.001.020\n");
  site.AddLog(0);
  const std::string refused =
      "<ERRORNUMSTRING>=不允许从这台计算机更新数据库：请在服务器本机或以管理员身份登录后更新，"
      "或请管理员把本机地址加入允许更新的地址";
  struct Case {
    const char* address;
    std::vector<std::pair<std::string, std::string>> headers;
    bool allowed;
  };
  const Case cases[] = {
      {"192.168.1.5", {}, false},
      {"10.0.0.10", {}, false},
      {"192.168.1.20", {}, true},   // named alone
      {"10.0.0.7", {}, true},       // inside a range
      {"::1", {}, true},
      {"127.0.0.1", {{"HTTP_HOST", "127.0.0.1:8431"}, {"HTTP_ORIGIN", "http://evil.example"}}, false},
      {"192.168.1.5", {{"HTTP_COOKIE", "Kelvo=forged"}}, false},
      {"127.0.0.1", {{"HTTP_X_FORWARDED_FOR", "203.0.113.9"}}, false},  // a proxy on the machine
  };
  // This moves on only after an allowed client, so each client asks for the number that is due and
  // whose folder exists. A refusal therefore cannot come from the sequence or a missing package.
  int next = 1;
  for (const Case& c : cases) {
    std::filesystem::create_directories(site.PackageDir(next));
    std::string number = std::to_string(next);
    std::string before = site.Call("GetLocalPackList");
    std::string pack_answer = site.Call("AddPack&PackId=" + number, c.address, c.headers);
    std::string log_answer = site.Call("AddPackUpIdLog&PackId=" + number + "&PackName=x", c.address, c.headers);
    if (c.allowed) {
      EXPECT_EQ(pack_answer, "<RESULT>=1") << c.address;
      EXPECT_EQ(log_answer, "<RESULT>=1") << c.address;
      ++next;
    } else {
      EXPECT_EQ(pack_answer, refused) << c.address;
      EXPECT_EQ(log_answer, refused) << c.address;
      EXPECT_EQ(site.Call("GetLocalPackList"), before) << c.address;
    }
  }
  // Three of the clients are allowed, so the number went from 1 to 4.
  EXPECT_EQ(next, 4);
  // The administrator's login lets any address update; the list stays open to all.
  PackageSite admin;
  admin.AddLog(0);
  // The same address was refused above with a made-up Kelvo cookie; here the cookie carries a
  // token that a login really issued.
  auto token = admin::BeginLogin(admin.ext(), testing::kMarker);
  ASSERT_TRUE(token);
  EXPECT_EQ(admin.Call("AddPackUpIdLog&PackId=1&PackName=x", "192.168.1.5", {{"HTTP_COOKIE", "Kelvo=" + *token}}),
            "<RESULT>=1");
  EXPECT_EQ(admin.Call("GetLocalPackList", "192.168.1.5"), "<MaxId>=1\r\n<PackList>= 0, 1,\r\n");
}

TEST(PackageCommands, OneUpdateCommandAtATime) {
  PackageSite site;
  site.AddLog(0);
  std::filesystem::create_directories(site.PackageDir(1));
  const std::string busy = "<ERRORNUMSTRING>=另一个更新命令正在执行，请等它完成后再试";
  {
    // The test takes the lock file the update commands use, so both must answer busy, while the
    // list, which only reads, still answers. The lock ends with this block, and the same AddPack
    // then succeeds.
    engine::FileLock held(UpdateLockPath(site.setup()), 0);
    ASSERT_TRUE(held.locked());
    EXPECT_EQ(site.Call("AddPack&PackId=1"), busy);
    EXPECT_EQ(site.Call("AddPackUpIdLog&PackId=1&PackName=x"), busy);
    EXPECT_EQ(site.Call("GetLocalPackList"), "<MaxId>=0\r\n<PackList>= 0,\r\n");
  }
  EXPECT_EQ(site.Call("AddPack&PackId=1"), "<RESULT>=1");
}

TEST(PackageCommands, WithoutEngineConnection) {
  PackageSite site;
  site.WriteSettings("edn15engineaccess=wrongaccess1\n");  // a later line wins
  // Reopening makes the site connect with the wrong access string; the handle 0 checked next means
  // there is no connection.
  site.Open();
  ASSERT_EQ(site.connection(), 0);
  EXPECT_EQ(site.Call("GetLocalPackList"), "<ERRORNUMSTRING>=没有连接到TRS数据库");
  EXPECT_EQ(site.Call("AddPack&PackId=1"), "<ERRORNUMSTRING>=没有连接到TRS数据库");
  std::string page = site.Call("DownLoadPack");
  EXPECT_EQ(page.rfind("<br>系统错误信息提示(check grant):", 0), 0u) << page;
  EXPECT_NE(page.find(" ShowLibInfo Error<br>"), std::string::npos) << page;
}

TEST(PackageCommands, DownLoadPackForwardsToTheConfiguredAddress) {
  PackageSite site;
  EXPECT_EQ(site.Call("DownLoadPack"), "没有配置更新下载地址(设置edn15updateurl)，无法转到更新下载页面");
  // The address holds a quote and a closing script tag. The expected page writes them as \" and
  // <\/script>, so they stay inside the JavaScript string, and login1.asp is appended directly to
  // the address.
  site.WriteSettings("edn15updateurl=http://update.example/a\"</script><script>alert(1)//\n");
  EXPECT_EQ(site.Call("DownLoadPack"),
            "<html><head></head><body><script language=\"JavaScript\">location.href = "
            "\"http://update.example/a\\\"<\\/script><script>alert(1)//login1.asp\";</script></body></html>");
}

}  // namespace
}  // namespace lawsearch::update
