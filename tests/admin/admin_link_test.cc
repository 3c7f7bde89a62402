/*
 * Drives the AdminLink command with hand-built requests against a test installation and checks
 * three things: the answer's status and headers, the list shown in its page, and the bytes of the
 * list files on disk. The fixture begins a login and sends its token as a cookie, so a test can
 * vary one condition at a time, such as the method, the origin or the login. Tests of refusals
 * usually store a range first and then compare the file with its earlier bytes, which shows that a
 * refused command wrote nothing.
 */
#include "admin/admin_link.h"

#include <gtest/gtest.h>

#include <map>

#include "admin/admin_login.h"
#include "admin/ip_list.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::Installation;
using test_support::ReadBytes;
using test_support::Record;

// Compared with the whole body, so a change of the server's wording has to be made here too.
constexpr const char* kNotLoggedIn = "您没有登录不能进行管理<a href=login.asp>登录</a>";
const std::string kLogoutBody =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<link rel='stylesheet' href='lexora.css'>"
    "<title>退出法规检索系统</title><br><p align=center>非常感谢您的使用！您已经退出法规检索系统,"
    "<a href=javascript:window.close()>请点击关闭此窗口</a>。</p></body></html>";

using Headers = std::map<std::string, std::string>;

// Gives each test its own installation and a login already begun. If that login failed, token_
// would be empty and Send would leave out the cookie, so tests that need the login would get the
// answer for visitors who are not logged in.
class AdminLinkTest : public ::testing::Test {
 protected:
  AdminLinkTest() : inst_("edn15admintokenhash=marker\n") {
    std::filesystem::create_directories(inst_.base_list().parent_path());
    token_ = BeginLogin(inst_.ext(), "marker").value_or("");
  }

  // The command as the site's own pages send it: a form POST with the login's cookie.
  frame::Response Run(const std::string& action, const std::string& ip, bool with_cookie = true) {
    return Send("POST", action, ip, {}, with_cookie ? token_ : "");
  }

  // Builds the request from server variables, as the command reads them. HTTP_HOST is law.example
  // throughout, the host that the origin and referer values in the tests match or miss. The extra
  // headers are set last and would replace a variable of the same name.
  frame::Response Send(const std::string& method, const std::string& action, const std::string& ip,
                       const Headers& headers, const std::string& token) {
    frame::Request request;
    request.method = method;
    request.server_variables["HTTP_HOST"] = "law.example";
    if (!token.empty()) request.server_variables["ALL_HTTP"] = "HTTP_COOKIE:Kelvo=" + token + "\n";
    for (const auto& [name, value] : headers) request.server_variables[name] = value;
    frame::Context ctx(request);
    AdminLink(inst_.ext(), ctx, action, ip);
    return ctx.TakeResponse();
  }

  // The m_IpList block of a list page.
  static std::string IpList(const frame::Response& r) {
    std::size_t at = r.body.find("var m_IpList=");
    if (at == std::string::npos) return "(none)";
    // The 2 added keeps the closing ");" in the result, so comparing it also shows that the list
    // has no further entries.
    return r.body.substr(at, r.body.find(");", at) + 2 - at);
  }

  // The m_ErrorInfo value of a list page; empty when it has none.
  static std::string ErrorInfo(const frame::Response& r) {
    const std::string head = "var m_ErrorInfo=\"";
    std::size_t at = r.body.find(head);
    if (at == std::string::npos) return {};
    at += head.size();
    return r.body.substr(at, r.body.find("\";", at) - at);
  }

  // The first header of exactly this name, case included; a missing header gives an empty string.
  static std::string Header(const frame::Response& r, const std::string& name) {
    for (const auto& [n, v] : r.headers) {
      if (n == name) return v;
    }
    return {};
  }

  std::string token_;
  Installation inst_;
};

// The page lists each range followed by its position as a string, so the second range added
// carries "1". Both the page and the file are checked, since the page alone would not prove that
// the edit was stored.
TEST_F(AdminLinkTest, EditsTheAllowListAndShowsItsPage) {
  frame::Response r = Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");");
  EXPECT_NE(r.body.find("<script>\nvar m_IpList="), std::string::npos);
  // The loaded packages follow in their own block (this installation's log is empty).
  EXPECT_NE(r.body.find(");</script>\n<script>\nvar m_PackList=new Array();</script>\n"), std::string::npos);
  EXPECT_EQ(ErrorInfo(r), "");
  EXPECT_NE(r.body.find("name=\"action\" value=\"AddUserAllowIp\""), std::string::npos);
  r = Run("AddUserAllowIp", "010.000.000.001,010.000.000.009");
  EXPECT_EQ(IpList(r),
            "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\","
            "\"010.000.000.001,010.000.000.009\",\"1\");");
  EXPECT_EQ(ReadBytes(inst_.allow_list()), Record("192.168.000.001", "192.168.000.255") +
                                               Record("010.000.000.001", "010.000.000.009"));
  // The allow list and the base list are separate files, and editing one must not create the
  // other.
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));

  r = Run("DelAllowIp", "192.168.000.001,192.168.000.255");
  // Positions are counted afresh after a deletion: the range that had "1" now has "0".
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"010.000.000.001,010.000.000.009\",\"0\");");
  r = Run("DelAllAllowIp", "");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array();");
  // Deleting all ranges leaves an empty file in place instead of removing it.
  EXPECT_EQ(std::filesystem::file_size(inst_.allow_list()), 0u);
}

// The same edits under the action names ending in "List", which must reach the base list and leave
// the allow list uncreated.
TEST_F(AdminLinkTest, EditsTheBaseListAndShowsItsPage) {
  frame::Response r = Run("AddUserAllowIpList", "010.000.000.001,010.000.000.009");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"010.000.000.001,010.000.000.009\",\"0\");");
  EXPECT_NE(r.body.find("name=\"action\" value=\"AddUserAllowIpList\""), std::string::npos);
  EXPECT_EQ(ReadBytes(inst_.base_list()), Record("010.000.000.001", "010.000.000.009"));
  EXPECT_FALSE(std::filesystem::exists(inst_.allow_list()));
  Run("DelAllowIpList", "010.000.000.001,010.000.000.009");
  EXPECT_EQ(std::filesystem::file_size(inst_.base_list()), 0u);
  Run("AddUserAllowIpList", "010.000.000.001,010.000.000.009");
  r = Run("DelAllAllowIpList", "");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array();");
}

TEST_F(AdminLinkTest, FailedEditsStillShowTheList) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  const std::string listed = "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");";
  frame::Response menu = Run("AddUserAllowIp", "");  // the menu link: nothing to add, nothing to say
  EXPECT_EQ(IpList(menu), listed);
  EXPECT_EQ(ErrorInfo(menu), "");
  EXPECT_EQ(IpList(Run("AddUserAllowIp", "1.2.3.4,5.6.7.8")), listed);
  // Deleting a range that is not in the list changes nothing, and the page still shows what is
  // stored.
  EXPECT_EQ(IpList(Run("DelAllowIp", "010.000.000.001,010.000.000.009")), listed);
}

TEST_F(AdminLinkTest, BogusRangesAreRefusedWithAMessage) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  const std::string before = ReadBytes(inst_.allow_list());
  struct Case {
    const char* range;
    const char* says;
  } cases[] = {
      {"1.2.3.4,5.6.7.8", "IP地址范围格式有错误"},
      {"192.168.000.001;192.168.000.255", "IP地址范围格式有错误"},
      {"192.168.000.256,192.168.000.255", "开始IP地址格式有错误"},
      {"192.168.0.1.001,192.168.000.255", "开始IP地址格式有错误"},
      {"192.168.000.001,192.168.000.2x5", "结束IP地址格式有错误"},
      {"192.168.000.001,+92.168.000.255", "结束IP地址格式有错误"},
      {"192.168.000.255,192.168.000.001", "开始IP地址大于结束IP地址"},
  };
  for (const Case& c : cases) {
    frame::Response r = Run("AddUserAllowIp", c.range);
    EXPECT_EQ(r.status, 200) << c.range;
    // Position 0 means that the message begins with the reason; the next check looks for the
    // statement that the range was not added.
    EXPECT_EQ(ErrorInfo(r).find(c.says), 0u) << c.range << ": " << ErrorInfo(r);
    EXPECT_NE(ErrorInfo(r).find("范围没有添加"), std::string::npos) << c.range;
    EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");") << c.range;
    EXPECT_EQ(ReadBytes(inst_.allow_list()), before) << c.range;
  }
  // The base list is checked the same way.
  EXPECT_NE(ErrorInfo(Run("AddUserAllowIpList", "999.000.000.000,999.000.000.001")), "");
  // The refused range was the first one for the base list, so its file must not have been created
  // at all.
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));
  // A range of one address is well formed.
  EXPECT_EQ(ErrorInfo(Run("AddUserAllowIp", "000.000.000.000,000.000.000.000")), "");
}

// With a valid login, an edit by another method gets status 405 and an Allow header, yet still the
// full page with the unchanged list and a message.
TEST_F(AdminLinkTest, EditsNeedAPost) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  const std::string before = ReadBytes(inst_.allow_list());
  const std::string listed = "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");";
  for (const char* method : {"GET", "HEAD", "PUT"}) {
    for (const char* action : {"AddUserAllowIp", "DelAllowIp", "DelAllAllowIp"}) {
      frame::Response r = Send(method, action, "010.000.000.001,192.168.000.255", {}, token_);
      EXPECT_EQ(r.status, 405) << method << " " << action;
      EXPECT_EQ(Header(r, "Allow"), "POST");
      EXPECT_EQ(IpList(r), listed) << method << " " << action;
      EXPECT_NE(ErrorInfo(r).find("没有修改列表"), std::string::npos) << method << " " << action;
    }
    // The delete in the loop above names a range that is not listed and would change nothing
    // anyway. This one names the stored range, so only the method check keeps it in the list.
    frame::Response r = Send(method, "DelAllowIp", "192.168.000.001,192.168.000.255", {}, token_);
    EXPECT_EQ(IpList(r), listed);
  }
  EXPECT_EQ(ReadBytes(inst_.allow_list()), before);
  for (const char* action : {"AddUserAllowIpList", "DelAllowIpList", "DelAllAllowIpList"}) {
    EXPECT_EQ(Send("GET", action, "010.000.000.001,010.000.000.009", {}, token_).status, 405) << action;
  }
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));
  // Opening a list page is a plain GET.
  for (const char* action : {"AddUserAllowIp", "AddUserAllowIpList"}) {
    frame::Response r = Send("GET", action, "", {}, token_);
    // Without a range the add action just opens the page, so GET is accepted and no message
    // appears.
    EXPECT_EQ(r.status, 200) << action;
    EXPECT_EQ(ErrorInfo(r), "") << action;
  }
}

// The cookie is valid in these requests, so the refusal comes from the headers alone, each of
// which is enough by itself. The referer has the site's host name in its path, which catches a
// check that merely searches the text for it.
TEST_F(AdminLinkTest, CrossSitePostsAreRefused) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  const std::string before = ReadBytes(inst_.allow_list());
  for (const Headers& headers : std::vector<Headers>{
           {{"HTTP_ORIGIN", "http://evil.example"}},
           {{"HTTP_ORIGIN", "null"}},
           {{"HTTP_SEC_FETCH_SITE", "cross-site"}},
           {{"HTTP_REFERER", "http://evil.example/law.example"}},
       }) {
    for (const char* action : {"AddUserAllowIp", "DelAllowIp", "DelAllAllowIp", "DelAllAllowIpList"}) {
      frame::Response r = Send("POST", action, "010.000.000.001,010.000.000.009", headers, token_);
      // Each header set here has exactly one entry, so begin() gives the value that names the
      // failing case.
      EXPECT_EQ(r.status, 403) << headers.begin()->second << " " << action;
      EXPECT_EQ(r.body, "拒绝执行：该请求来自其他网站的页面。请在本站的管理页面上修改IP地址范围。");
    }
  }
  EXPECT_EQ(ReadBytes(inst_.allow_list()), before);
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));
}

TEST_F(AdminLinkTest, SameSiteAndPlainClientPostsPass) {
  int n = 0;
  for (const Headers& headers : std::vector<Headers>{
           {},  // curl and the like send none of the three
           {{"HTTP_ORIGIN", "http://law.example"}},
           {{"HTTP_SEC_FETCH_SITE", "same-origin"}},
           {{"HTTP_REFERER", "http://law.example/weblaw/lexora.dll?AdminLink&action=AddUserAllowIp"}},
       }) {
    std::string address = "010.000.000.00" + std::to_string(n);  // n < 10
    std::string range = address + "," + address;
    frame::Response r = Send("POST", "AddUserAllowIp", range, headers, token_);
    EXPECT_EQ(r.status, 200) << range;
    // The increment inside the check gives the expected size, 1 after the first pass, and also the
    // number for the next address.
    EXPECT_EQ(ReadListFile(inst_.allow_list().string()).size(), static_cast<std::size_t>(++n)) << range;
  }
}

// The two headers must be on every kind of answer, so the list mixes ordinary list pages, a
// refused range, a request without login and the logout page.
TEST_F(AdminLinkTest, AnswersAreNeitherCachedNorFramed) {
  for (const frame::Response& r : {Run("AddUserAllowIp", ""), Run("DelAllAllowIpList", ""),
                                   Run("AddUserAllowIp", "bogus"), Run("AddUserAllowIp", "", false),
                                   Run("Logout", ""), Send("GET", "DelAllAllowIp", "", {}, token_)}) {
    EXPECT_EQ(Header(r, "Cache-Control"), "no-store") << r.body.substr(0, 60);
    EXPECT_EQ(Header(r, "X-Frame-Options"), "DENY") << r.body.substr(0, 60);
  }
}

TEST_F(AdminLinkTest, ListTextFromAHandWrittenFileIsEscaped) {
  test_support::WriteBytes(inst_.allow_list(), Record("a\"</script>", "b\\"));
  EXPECT_EQ(IpList(Run("AddUserAllowIp", "")), "var m_IpList=new Array(\"a\\\"<\\/script>,b\\\\\",\"0\");");
}

// A page file in the installation's weblaw directory is used as the template, and its
// <!scriptcontent> mark is replaced by the two script blocks. The text around the mark, "own" and
// "page", stays as it is.
TEST_F(AdminLinkTest, InstallationTemplateIsUsed) {
  test_support::WriteBytes(inst_.setup() / "weblaw" / "AddUserListAllowIp.asp", "own<!scriptcontent>page");
  EXPECT_EQ(Run("AddUserAllowIpList", "").body,
            "own<script>\nvar m_IpList=new Array();</script>\n<script>\nvar m_PackList=new Array();</script>\npage");
}

TEST_F(AdminLinkTest, WithoutLoginNothingChanges) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  std::string before = ReadBytes(inst_.allow_list());
  // The empty and the unknown action get the same answer as the real ones, so the login is checked
  // before the action name is looked at.
  for (const char* action : {"AddUserAllowIp", "DelAllowIp", "DelAllAllowIp", "AddUserAllowIpList",
                             "DelAllowIpList", "DelAllAllowIpList", "", "Whatever"}) {
    frame::Response r = Run(action, "010.000.000.001,010.000.000.009", false);
    EXPECT_EQ(r.body, kNotLoggedIn) << action;
  }
  EXPECT_EQ(ReadBytes(inst_.allow_list()), before);
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));
}

// Names differing in case or by a trailing space match no action, and a logged-in caller then gets
// an empty body.
TEST_F(AdminLinkTest, ActionNamesAreExact) {
  for (const char* action : {"", "adduserallowip", "ADDUSERALLOWIP", "AddUserAllowIp ", "logout"}) {
    frame::Response r = Run(action, "010.000.000.001,010.000.000.009");
    EXPECT_EQ(r.body, "") << action;
  }
  EXPECT_FALSE(std::filesystem::exists(inst_.allow_list()));
}

// Logout gives the same page and cookie header whether or not a login exists. Max-Age=0 makes the
// browser drop the cookie at once.
TEST_F(AdminLinkTest, LogoutWithoutLoginShowsThePageAndExpiresTheCookie) {
  for (bool with_cookie : {false, true}) {
    frame::Response r = Run("Logout", "", with_cookie);
    EXPECT_EQ(r.body, kLogoutBody);
    EXPECT_EQ(Header(r, "Set-Cookie"), "Kelvo=; Max-Age=0; Path=/; HttpOnly; SameSite=Strict");
  }
}

TEST_F(AdminLinkTest, CopiedCookieIsRefusedAfterLogout) {
  std::string other = BeginLogin(inst_.ext(), "marker").value_or("");
  // Shows that the token works before the logout, so the refusals after it can only come from the
  // logout. Opening the page also writes no file, on which the later check that the list does not
  // exist depends.
  ASSERT_NE(IpList(Run("AddUserAllowIp", "")), "(none)");
  // The browser drops its cookie on logout; a copy kept elsewhere must not work either.
  Run("Logout", "");
  for (const char* action : {"AddUserAllowIp", "DelAllAllowIp"}) {
    EXPECT_EQ(Run(action, "010.000.000.001,010.000.000.009").body, kNotLoggedIn) << action;
  }
  EXPECT_FALSE(std::filesystem::exists(inst_.allow_list()));
  // Another login, in another browser, goes on.
  EXPECT_EQ(Send("POST", "AddUserAllowIp", "010.000.000.001,010.000.000.009", {}, other).status, 200);
  EXPECT_TRUE(std::filesystem::exists(inst_.allow_list()));
}

// The token was issued under the earlier settings. Once they are rewritten the same cookie is
// refused, so a login holds only as long as the current settings support it.
TEST_F(AdminLinkTest, NoMarkerSetNoAdministrator) {
  inst_.WriteSettings("");
  EXPECT_EQ(Run("AddUserAllowIp", "010.000.000.001,010.000.000.009").body, kNotLoggedIn);
}

// Calls the script builder directly, without login or files: no ranges give an empty array, and
// each range is joined by a comma and followed by its position.
TEST(IpListScript, EmptyAndFilled) {
  EXPECT_EQ(IpListScript({}), "var m_IpList=new Array();");
  EXPECT_EQ(IpListScript({{"a", "b"}, {"c", "d"}}), "var m_IpList=new Array(\"a,b\",\"0\",\"c,d\",\"1\");");
}

}  // namespace
}  // namespace lawsearch::admin
