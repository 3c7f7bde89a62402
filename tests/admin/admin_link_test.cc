#include "admin/admin_link.h"

#include <gtest/gtest.h>

#include "admin/admin_login.h"
#include "admin/installation.h"
#include "admin/ip_list.h"

namespace lawsearch::admin {
namespace {

using testing::Installation;
using testing::ReadBytes;
using testing::Record;

constexpr const char* kNotLoggedIn = "您没有登录不能进行管理<a href=login.asp>登录</a>";
const std::string kLogoutBody =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<link rel='stylesheet' href='lexora.css'>"
    "<title>退出法规检索系统</title><br><p align=center>非常感谢您的使用！您已经退出法规检索系统,"
    "<a href=javascript:window.close()>请点击关闭此窗口</a>。</p></body></html>";

class AdminLinkTest : public ::testing::Test {
 protected:
  AdminLinkTest() : inst_("edn15admintokenhash=marker\n") {
    std::filesystem::create_directories(inst_.base_list().parent_path());
    token_ = BeginLogin(inst_.ext(), "marker").value_or("");
  }

  frame::Response Run(const std::string& action, const std::string& ip, bool with_cookie = true) {
    return RunAs(action, ip, with_cookie ? token_ : "");
  }

  frame::Response RunAs(const std::string& action, const std::string& ip, const std::string& token) {
    frame::Request request;
    if (!token.empty()) request.server_variables["ALL_HTTP"] = "HTTP_COOKIE:Kelvo=" + token + "\n";
    frame::Context ctx(request);
    AdminLink(inst_.ext(), ctx, action, ip);
    return ctx.TakeResponse();
  }

  // The m_IpList block of a list page.
  static std::string IpList(const frame::Response& r) {
    std::size_t at = r.body.find("var m_IpList=");
    if (at == std::string::npos) return "(none)";
    return r.body.substr(at, r.body.find(");", at) + 2 - at);
  }

  static std::string SetCookie(const frame::Response& r) {
    for (const auto& [n, v] : r.headers) {
      if (n == "Set-Cookie") return v;
    }
    return {};
  }

  std::string token_;
  Installation inst_;
};

TEST_F(AdminLinkTest, EditsTheAllowListAndShowsItsPage) {
  frame::Response r = Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");");
  EXPECT_NE(r.body.find("<script>\nvar m_IpList="), std::string::npos);
  EXPECT_NE(r.body.find("data-add=\"AddUserAllowIp\""), std::string::npos);
  r = Run("AddUserAllowIp", "010.000.000.001,010.000.000.009");
  EXPECT_EQ(IpList(r),
            "var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\","
            "\"010.000.000.001,010.000.000.009\",\"1\");");
  EXPECT_EQ(ReadBytes(inst_.allow_list()), Record("192.168.000.001", "192.168.000.255") +
                                               Record("010.000.000.001", "010.000.000.009"));
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));

  r = Run("DelAllowIp", "192.168.000.001,192.168.000.255");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"010.000.000.001,010.000.000.009\",\"0\");");
  r = Run("DelAllAllowIp", "");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array();");
  EXPECT_EQ(std::filesystem::file_size(inst_.allow_list()), 0u);
}

TEST_F(AdminLinkTest, EditsTheBaseListAndShowsItsPage) {
  frame::Response r = Run("AddUserAllowIpList", "010.000.000.001,010.000.000.009");
  EXPECT_EQ(IpList(r), "var m_IpList=new Array(\"010.000.000.001,010.000.000.009\",\"0\");");
  EXPECT_NE(r.body.find("data-add=\"AddUserAllowIpList\""), std::string::npos);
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
  EXPECT_EQ(IpList(Run("AddUserAllowIp", "")), listed);  // the menu link: nothing to add
  EXPECT_EQ(IpList(Run("AddUserAllowIp", "1.2.3.4,5.6.7.8")), listed);
  EXPECT_EQ(IpList(Run("DelAllowIp", "010.000.000.001,010.000.000.009")), listed);
}

TEST_F(AdminLinkTest, ListTextFromAHandWrittenFileIsEscaped) {
  testing::WriteBytes(inst_.allow_list(), Record("a\"</script>", "b\\"));
  EXPECT_EQ(IpList(Run("AddUserAllowIp", "")), "var m_IpList=new Array(\"a\\\"<\\/script>,b\\\\\",\"0\");");
}

TEST_F(AdminLinkTest, InstallationTemplateIsUsed) {
  testing::WriteBytes(inst_.setup() / "weblaw" / "AddUserListAllowIp.asp", "own<!scriptcontent>page");
  EXPECT_EQ(Run("AddUserAllowIpList", "").body, "own<script>\nvar m_IpList=new Array();</script>\npage");
}

TEST_F(AdminLinkTest, WithoutLoginNothingChanges) {
  Run("AddUserAllowIp", "192.168.000.001,192.168.000.255");
  std::string before = ReadBytes(inst_.allow_list());
  for (const char* action : {"AddUserAllowIp", "DelAllowIp", "DelAllAllowIp", "AddUserAllowIpList",
                             "DelAllowIpList", "DelAllAllowIpList", "", "Whatever"}) {
    frame::Response r = Run(action, "010.000.000.001,010.000.000.009", false);
    EXPECT_EQ(r.body, kNotLoggedIn) << action;
  }
  EXPECT_EQ(ReadBytes(inst_.allow_list()), before);
  EXPECT_FALSE(std::filesystem::exists(inst_.base_list()));
}

TEST_F(AdminLinkTest, ActionNamesAreExact) {
  for (const char* action : {"", "adduserallowip", "ADDUSERALLOWIP", "AddUserAllowIp ", "logout"}) {
    frame::Response r = Run(action, "010.000.000.001,010.000.000.009");
    EXPECT_EQ(r.body, "") << action;
  }
  EXPECT_FALSE(std::filesystem::exists(inst_.allow_list()));
}

TEST_F(AdminLinkTest, LogoutWithoutLoginShowsThePageAndExpiresTheCookie) {
  for (bool with_cookie : {false, true}) {
    frame::Response r = Run("Logout", "", with_cookie);
    EXPECT_EQ(r.body, kLogoutBody);
    EXPECT_EQ(SetCookie(r), "Kelvo=; Max-Age=0; Path=/; HttpOnly; SameSite=Strict");
  }
}

TEST_F(AdminLinkTest, CopiedCookieIsRefusedAfterLogout) {
  std::string other = BeginLogin(inst_.ext(), "marker").value_or("");
  ASSERT_NE(IpList(Run("AddUserAllowIp", "")), "(none)");
  // The browser drops its cookie on logout; a copy kept elsewhere must not work either.
  Run("Logout", "");
  for (const char* action : {"AddUserAllowIp", "DelAllAllowIp"}) {
    EXPECT_EQ(Run(action, "010.000.000.001,010.000.000.009").body, kNotLoggedIn) << action;
  }
  EXPECT_FALSE(std::filesystem::exists(inst_.allow_list()));
  // Another login, in another browser, goes on.
  EXPECT_EQ(RunAs("AddUserAllowIp", "010.000.000.001,010.000.000.009", other).status, 200);
  EXPECT_TRUE(std::filesystem::exists(inst_.allow_list()));
}

TEST_F(AdminLinkTest, NoMarkerSetNoAdministrator) {
  inst_.WriteSettings("");
  EXPECT_EQ(Run("AddUserAllowIp", "010.000.000.001,010.000.000.009").body, kNotLoggedIn);
}

TEST(IpListScript, EmptyAndFilled) {
  EXPECT_EQ(IpListScript({}), "var m_IpList=new Array();");
  EXPECT_EQ(IpListScript({{"a", "b"}, {"c", "d"}}), "var m_IpList=new Array(\"a,b\",\"0\",\"c,d\",\"1\");");
}

}  // namespace
}  // namespace lawsearch::admin
