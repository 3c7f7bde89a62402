/*
 * Drives the log-in page with hand-made requests and checks the status, headers and body of its
 * answers. The suite makes one set of credentials, and a test that needs a password writes their
 * hash and marker into the settings of its own Installation. Post sends a form from a chosen
 * address, CookieToken cuts the token out of the answer, and LoggedIn offers that token back in a
 * new request to see whether the extension accepts it. Failed attempts are held against their
 * address, so tests change the address wherever an earlier failure must not count.
 */
#include "admin/login_page.h"

#include <gtest/gtest.h>

#include <thread>

#include "admin/admin_login.h"
#include "admin/admin_token.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::Installation;
using test_support::ReadBytes;

// The password as a terminal gives it (UTF-8 bytes, written as escapes because this
// file's literals are GBK), and as the GBK form posts it.
const std::string kPasswordUtf8 = "s3cret \xE5\xAF\x86\xE7\xA0\x81";  // s3cret 密码
// Here + stands for the space and the four escaped bytes are two GBK characters, so the page must
// decode the form and then convert GBK to UTF-8 before the password matches the hash.
const std::string kPasswordForm = "s3cret+%C3%DC%C2%EB";

class LoginPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto c = MakeCredentials(kPasswordUtf8);
    ASSERT_TRUE(c);
    credentials_ = new Credentials(*c);
  }
  static void TearDownTestSuite() { delete credentials_; }

  // Each line of extra needs its own line end, as it is appended as it stands after the two
  // credential lines.
  static std::string Settings(const std::string& extra = "") {
    return "edn15adminpasswordhash=" + credentials_->password_hash + "\nedn15admintokenhash=" +
           credentials_->login_marker + "\n" + extra;
  }

  static frame::Response Post(LoginPage& page, const std::string& body, const std::string& address) {
    frame::Request request;
    request.method = "POST";
    request.body = body;
    request.content_type = "application/x-www-form-urlencoded";
    request.server_variables["REMOTE_ADDR"] = address;
    return page.Handle(request);
  }

  // The name is compared with case, the first match wins, and a missing header gives an empty
  // string, which is how the tests see that no cookie was set.
  static std::string Header(const frame::Response& r, const std::string& name) {
    for (const auto& [n, v] : r.headers) {
      if (n == name) return v;
    }
    return {};
  }

  static Credentials* credentials_;
};

Credentials* LoginPageTest::credentials_ = nullptr;

TEST_F(LoginPageTest, GetShowsTheForm) {
  Installation inst(Settings());
  LoginPage page(inst.ext());
  frame::Request request;
  request.method = "GET";
  frame::Response r = page.Handle(request);
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("name=\"password\""), std::string::npos);
  EXPECT_NE(r.body.find("method=\"post\""), std::string::npos);
  // The template's message marker must be gone even when there is no message to show.
  EXPECT_EQ(r.body.find("<!loginmessage>"), std::string::npos);
  EXPECT_EQ(Header(r, "Set-Cookie"), "");
}

// The token of the administrator cookie a login answer sets.
std::string CookieToken(const std::string& set_cookie) {
  if (set_cookie.rfind("Kelvo=", 0) != 0) return {};
  // Six is the length of "Kelvo=": in "Kelvo=abc; Path=/" the semicolon is at 9, so 9 - 6 = 3
  // characters are taken.
  return set_cookie.substr(6, set_cookie.find(';') - 6);
}

bool LoggedIn(frame::SearchExtension& ext, const std::string& token) {
  frame::Request next;
  next.server_variables["ALL_HTTP"] = "HTTP_COOKIE:Kelvo=" + token + "\n";
  frame::Context ctx(next);
  return IsAdministrator(ext, ctx);
}

TEST_F(LoginPageTest, RightPasswordSetsTheAdministratorCookie) {
  Installation inst(Settings());
  LoginPage page(inst.ext());
  frame::Response r = Post(page, "x=1&password=" + kPasswordForm + "&y=2", "10.0.0.1");
  // A 303 makes the browser fetch the next page with GET, so reloading it does not post the
  // password again.
  ASSERT_EQ(r.status, 303);
  EXPECT_EQ(Header(r, "Location"), "/weblaw/lexora.dll?AdminLink&action=AddUserAllowIp");
  EXPECT_EQ(Header(r, "Cache-Control"), "no-store");
  std::string cookie = Header(r, "Set-Cookie");
  std::string token = CookieToken(cookie);
  // This must stop the test when no cookie came: find would then give npos, and the substr below
  // would throw.
  ASSERT_EQ(token.size(), 64u) << cookie;
  EXPECT_EQ(cookie.substr(cookie.find(';')), "; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_TRUE(LoggedIn(inst.ext(), token));
  // The token is the login's own: neither the settings nor the log-in page hold it.
  EXPECT_EQ(ReadBytes(inst.settings_path()).find(token), std::string::npos);

  // Another login gets another token; both work.
  std::string second = CookieToken(Header(Post(page, "password=" + kPasswordForm, "10.0.0.9"), "Set-Cookie"));
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, token);
  EXPECT_TRUE(LoggedIn(inst.ext(), token));
  EXPECT_TRUE(LoggedIn(inst.ext(), second));
}

TEST_F(LoginPageTest, LoggingInAgainEndsTheBrowsersEarlierLogin) {
  Installation inst(Settings());
  LoginPage page(inst.ext());
  std::string first = CookieToken(Header(Post(page, "password=" + kPasswordForm, "10.0.0.1"), "Set-Cookie"));
  ASSERT_TRUE(LoggedIn(inst.ext(), first));
  frame::Request again;
  again.method = "POST";
  again.body = "password=" + kPasswordForm;
  again.content_type = "application/x-www-form-urlencoded";
  again.server_variables["REMOTE_ADDR"] = "10.0.0.1";
  // Post sends no cookies, so this request is built by hand to carry the first login's token.
  again.server_variables["ALL_HTTP"] = "HTTP_COOKIE:Kelvo=" + first + "\n";
  std::string second = CookieToken(Header(page.Handle(again), "Set-Cookie"));
  EXPECT_TRUE(LoggedIn(inst.ext(), second));
  EXPECT_FALSE(LoggedIn(inst.ext(), first));
  // The new login takes the place of the old one; two entries here would mean the first was only
  // hidden.
  EXPECT_EQ(inst.ext().m_adminLogins.size(), 1u);
}

TEST_F(LoginPageTest, SecureCookieAndModuleUrlFromTheSettings) {
  Installation inst(Settings("edn15securecookie=1\nedn15moduleurl=/law/x.dll\n"));
  LoginPage page(inst.ext());
  frame::Response r = Post(page, "password=" + kPasswordForm, "10.0.0.1");
  ASSERT_EQ(r.status, 303);
  EXPECT_EQ(Header(r, "Location"), "/law/x.dll?AdminLink&action=AddUserAllowIp");
  std::string cookie = Header(r, "Set-Cookie");
  EXPECT_EQ(cookie.substr(cookie.find(';')), "; Path=/; HttpOnly; SameSite=Strict; Secure");
}

TEST_F(LoginPageTest, WrongPasswordsAreRefusedForGrowingTimeAtOnce) {
  Installation inst(Settings());
  LoginPage page(inst.ext());
  frame::Response r = Post(page, "password=wrong", "10.0.0.2");
  EXPECT_EQ(r.status, 403);
  EXPECT_NE(r.body.find("密码不正确"), std::string::npos);
  EXPECT_EQ(Header(r, "Set-Cookie"), "");
  // The next attempt at once is refused without checking, even with the right password.
  r = Post(page, "password=" + kPasswordForm, "10.0.0.2");
  // 429 rather than 303 shows that the right password was not even looked at; the wait of 1 second
  // is the throttle's first step.
  EXPECT_EQ(r.status, 429);
  EXPECT_EQ(Header(r, "Retry-After"), "1");
  EXPECT_EQ(Header(r, "Set-Cookie"), "");
  // Another address is not held up.
  EXPECT_EQ(Post(page, "password=" + kPasswordForm, "10.0.0.3").status, 303);
  // The password compared is the decoded UTF-8 one, not the form's bytes.
  EXPECT_EQ(Post(page, "password=" + kPasswordUtf8, "10.0.0.4").status, 403);
  // An empty password is refused as a wrong one, with no status of its own.
  EXPECT_EQ(Post(page, "password=", "10.0.0.5").status, 403);
}

TEST_F(LoginPageTest, NoPasswordSetNoLogin) {
  Installation inst;
  LoginPage page(inst.ext());
  frame::Request get;
  get.method = "GET";
  EXPECT_NE(page.Handle(get).body.find("admin-password"), std::string::npos);
  frame::Response r = Post(page, "password=" + kPasswordForm, "10.0.0.1");
  EXPECT_EQ(r.status, 503);
  EXPECT_NE(r.body.find("admin-password"), std::string::npos);
  EXPECT_EQ(Header(r, "Set-Cookie"), "");
}

TEST_F(LoginPageTest, ManyAttemptsAtOnceGetBusyWithoutWaiting) {
  Installation inst(Settings());
  LoginPage::Options options;
  // With one hash allowed at a time, overlapping attempts must be turned away. Each thread has its
  // own address, so a refusal comes from this limit and not from the throttle.
  options.concurrent_hashes = 1;
  LoginPage page(inst.ext(), options);
  constexpr int kThreads = 8;
  std::vector<int> statuses(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Each thread writes only its own element, and the vector is read after all are joined, so
      // no lock is needed.
      statuses[i] = Post(page, "password=wrong", "10.0.1." + std::to_string(i)).status;
    });
  }
  for (auto& t : threads) t.join();
  int busy = 0;
  for (int s : statuses) {
    EXPECT_TRUE(s == 403 || s == 503) << s;
    busy += s == 503;
  }
  // How many overlap depends on scheduling, so only the bounds are fixed: of 8 attempts, 1 to 7
  // are busy.
  EXPECT_GT(busy, 0);
  EXPECT_LT(busy, kThreads);
}

TEST(FormField, DecodesOneField) {
  // The body is split at & and = before decoding, so %26 and %3D end up inside the value.
  EXPECT_EQ(FormField("a=1&password=p%26q%3D+r&b=2", "password"), "p&q= r");
  // The whole field name must match: xpassword ends in password but is passed over.
  EXPECT_EQ(FormField("xpassword=1&password=2", "password"), "2");
  EXPECT_EQ(FormField("a=1", "password"), "");
  EXPECT_EQ(FormField("", "password"), "");
}

}  // namespace
}  // namespace lawsearch::admin
