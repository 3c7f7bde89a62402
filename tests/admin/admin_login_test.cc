/*
 * Exercises the administrator's login from the raw header block down to the password and token
 * functions beneath it. The fixture writes settings that hold a marker, begins one login under
 * that same marker and keeps its token. LoggedIn then puts a header block into a fresh request's
 * ALL_HTTP variable and asks IsAdministrator about it. Between those calls the installation's
 * extension object holds the logins, so tests change the settings, the login options or the clock
 * there and ask again.
 */
#include "admin/admin_login.h"

#include <gtest/gtest.h>

#include "admin/admin_token.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::Installation;

// A line counts only if HTTP_COOKIE: opens it, so HTTP_X_HTTP_COOKIE adds nothing. Spaces before a
// name go but those after a value stay ("two words "), a piece without "=" is dropped, and an
// empty name or value is kept. The closing \r is not part of "v", and a second cookie line adds
// its pairs after the first's.
TEST(CookiesFromHeaders, ManyPairsAndSpaces) {
  std::string headers =
      "HTTP_HOST:example\n"
      "HTTP_X_HTTP_COOKIE:Kelvo=not-this-one\n"
      "HTTP_COOKIE:a=1;   b=two words ;c=;Kelvo=tok;=x;noequals; last=v\r\n"
      "HTTP_ACCEPT:*/*\n"
      "HTTP_COOKIE:second=line";
  std::vector<Cookie> cookies = CookiesFromHeaders(headers);
  std::vector<std::pair<std::string, std::string>> got;
  for (const Cookie& c : cookies) got.emplace_back(c.name, c.value);
  std::vector<std::pair<std::string, std::string>> want = {
      {"a", "1"}, {"b", "two words "}, {"c", ""}, {"Kelvo", "tok"}, {"", "x"}, {"last", "v"},
      {"second", "line"}};
  EXPECT_EQ(got, want);
}

TEST(CookiesFromHeaders, NoCookieLine) {
  EXPECT_TRUE(CookiesFromHeaders("").empty());
  // HTTP_COOKIES shares all its letters with the real name up to the colon, so the match has to
  // include the colon.
  EXPECT_TRUE(CookiesFromHeaders("HTTP_HOST:x\nHTTP_COOKIES:a=b\n").empty());
}

class AdministratorTest : public ::testing::Test {
 protected:
  // The marker given to BeginLogin must equal the one in the settings, or the login would not be
  // accepted later. EXPECT stands here because gtest's ASSERT macros return from the function and
  // cannot be used in a constructor.
  AdministratorTest() : inst_(Settings("marker-1")) {
    auto token = BeginLogin(inst_.ext(), "marker-1");
    EXPECT_TRUE(token);
    token_ = token.value_or("");
  }

  static std::string Settings(const std::string& marker) {
    return "edn15adminpasswordhash=$argon2id$not-checked-here\nedn15admintokenhash=" + marker + "\n";
  }

  bool LoggedIn(const std::string& all_http) {
    frame::Request request;
    request.server_variables["ALL_HTTP"] = all_http;
    frame::Context ctx(request);
    return IsAdministrator(inst_.ext(), ctx);
  }

  Installation inst_;
  std::string token_;
};

TEST_F(AdministratorTest, TokenCookieAmongOthersLogsIn) {
  EXPECT_TRUE(LoggedIn("HTTP_COOKIE:x=1; y=2;  Kelvo=" + token_ + "; z=3\n"));
  EXPECT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=" + token_));
  // An earlier cookie of the same name must not hide the valid one, so the search cannot stop at
  // the first Kelvo.
  EXPECT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=stale; Kelvo=" + token_));
}

TEST_F(AdministratorTest, ForgedOrAlteredCookiesDoNot) {
  std::string altered = token_;
  // The replacement always differs from the old character and is still a hex digit, so only the
  // value can be the ground for refusal.
  altered[0] = altered[0] == 'a' ? 'b' : 'a';
  for (const std::string& all_http : std::vector<std::string>{
           "",
           "HTTP_COOKIE:Kelvo=" + altered,
           "HTTP_COOKIE:Kelvo=" + token_ + "x",           // value compared whole
           "HTTP_COOKIE:Kelvo=" + token_.substr(1),
           "HTTP_COOKIE:kelvo=" + token_,                 // name compared exactly
           "HTTP_COOKIE:XKelvo=" + token_,
           "HTTP_COOKIE:Kelvo=marker-1",                  // the settings' marker is no token
           "HTTP_COOKIE:Kelvo=" + TokenDigest(token_),    // nor is what the server keeps
           "HTTP_COOKIE:Kelvo=",
           "HTTP_X_COOKIE:Kelvo=" + token_,
       }) {
    EXPECT_FALSE(LoggedIn(all_http)) << all_http;
  }
}

TEST_F(AdministratorTest, EachLoginHasItsOwnToken) {
  auto second = BeginLogin(inst_.ext(), "marker-1");
  ASSERT_TRUE(second);
  EXPECT_NE(*second, token_);
  EXPECT_EQ(second->size(), 64u);
  // EndLogins finds the login through the token in the header block, and the second login has to
  // survive it.
  EndLogins(inst_.ext(), "HTTP_COOKIE:Kelvo=" + token_ + "\n");
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + token_));
  EXPECT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=" + *second));
}

TEST_F(AdministratorTest, NoMarkerNoAdministrator) {
  inst_.WriteSettings("edn15adminpasswordhash=$argon2id$x\n");
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + token_));
  // With no marker in the settings, an empty cookie value must not pass as equal to an empty
  // marker.
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo="));
}

TEST_F(AdministratorTest, HeaderBlockOverTheLimitIsNotTheAdministrators) {
  std::string cookie = "HTTP_COOKIE:Kelvo=" + token_ + "\n";
  std::string padding = "HTTP_X_PAD:" + std::string(kHeaderBlockLimit, 'p') + "\n";
  // The cookie stands first and whole, so the refusal comes from the size of the block and not
  // from a cookie cut short.
  EXPECT_FALSE(LoggedIn(cookie + padding));
  // Cutting the padding to the limit less the cookie's length makes the block exactly
  // kHeaderBlockLimit bytes, which is still accepted.
  EXPECT_TRUE(LoggedIn(cookie + padding.substr(0, kHeaderBlockLimit - cookie.size())));
}

TEST_F(AdministratorTest, NewMarkerInTheSettingsEndsEveryLogin) {
  auto second = BeginLogin(inst_.ext(), "marker-1");
  ASSERT_TRUE(second);
  ASSERT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=" + token_));
  // As admin-password leaves the file: a new password hash and a new marker.
  inst_.WriteSettings(Settings("marker-2"));
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + token_));
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + *second));
  // The refused logins are also removed from the table, not merely passed over.
  EXPECT_EQ(inst_.ext().m_adminLogins.size(), 0u);
  // A login made under the new marker works.
  auto fresh = BeginLogin(inst_.ext(), "marker-2");
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=" + *fresh));
}

TEST_F(AdministratorTest, IdleAndOldLoginsEnd) {
  std::int64_t now = 0;
  frame::LoginSessions::Options options;
  options.idle_ms = 1000;
  options.lifetime_ms = 5000;
  // Time moves only when the test assigns to now. The options are set before BeginLogin, so the
  // login's start is taken from this clock, at 0.
  options.clock = [&now] { return now; };
  inst_.ext().m_adminLogins.SetOptions(options);
  auto token = BeginLogin(inst_.ext(), "marker-1");
  ASSERT_TRUE(token);
  // Checks fall at 900, 1800, 2700, 3600 and 4500, each 900 ms after the last and so inside the
  // 1000 ms idle limit. The loop leaves now at 5400, where only the 5000 ms lifetime can end the
  // login.
  for (now = 900; now < 5000; now += 900) {
    EXPECT_TRUE(LoggedIn("HTTP_COOKIE:Kelvo=" + *token)) << now;  // each use keeps it from going idle
  }
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + *token));  // 5400 ms after it began
  auto idle = BeginLogin(inst_.ext(), "marker-1");
  ASSERT_TRUE(idle);
  // The login began at 5400 and is next used at 6400, so an idle time of exactly idle_ms already
  // ends it.
  now += 1000;
  EXPECT_FALSE(LoggedIn("HTTP_COOKIE:Kelvo=" + *idle));
}

TEST(AdminToken, PasswordMarkerAndTokens) {
  auto c = MakeCredentials("right");
  ASSERT_TRUE(c);
  EXPECT_TRUE(VerifyPassword("right", c->password_hash));
  EXPECT_FALSE(VerifyPassword("wrong", c->password_hash));
  EXPECT_FALSE(VerifyPassword("right", ""));
  EXPECT_EQ(c->password_hash.find("right"), std::string::npos);
  // Each set of credentials has its own marker.
  auto again = MakeCredentials("right");
  ASSERT_TRUE(again);
  EXPECT_FALSE(c->login_marker.empty());
  // The password is the same both times, so the marker cannot be derived from the password alone.
  EXPECT_NE(again->login_marker, c->login_marker);

  auto a = NewLoginToken();
  auto b = NewLoginToken();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
  // The digest has to be repeatable, because a token that comes back in a cookie can only be
  // matched by digesting it again.
  EXPECT_EQ(TokenDigest(*a), TokenDigest(*a));
  EXPECT_NE(TokenDigest(*a), TokenDigest(*b));
  EXPECT_EQ(TokenDigest(*a).find(*a), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::admin
