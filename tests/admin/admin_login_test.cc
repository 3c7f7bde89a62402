#include "admin/admin_login.h"

#include <gtest/gtest.h>

#include "admin/admin_token.h"
#include "admin/installation.h"

namespace lawsearch::admin {
namespace {

using testing::Installation;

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
  EXPECT_TRUE(CookiesFromHeaders("HTTP_HOST:x\nHTTP_COOKIES:a=b\n").empty());
}

class AdministratorTest : public ::testing::Test {
 protected:
  // One hashing for the suite: it is slow by design.
  static void SetUpTestSuite() {
    auto c = MakeCredentials("s3cret 密码");
    ASSERT_TRUE(c);
    credentials_ = *c;
    auto t = DeriveToken("s3cret 密码", c->token_hash);
    ASSERT_TRUE(t);
    token_ = *t;
  }

  bool LoggedIn(Installation& inst, const std::string& all_http) {
    frame::Request request;
    request.server_variables["ALL_HTTP"] = all_http;
    frame::Context ctx(request);
    return IsAdministrator(inst.ext(), ctx);
  }

  static std::string Settings() {
    return "edn15adminpasswordhash=" + credentials_.password_hash + "\nedn15admintokenhash=" +
           credentials_.token_hash + "\n";
  }

  static inline Credentials credentials_;
  static inline std::string token_;
};

TEST_F(AdministratorTest, TokenCookieAmongOthersLogsIn) {
  Installation inst(Settings());
  EXPECT_TRUE(LoggedIn(inst, "HTTP_COOKIE:x=1; y=2;  Kelvo=" + token_ + "; z=3\n"));
  EXPECT_TRUE(LoggedIn(inst, "HTTP_COOKIE:Kelvo=" + token_));
}

TEST_F(AdministratorTest, ForgedOrAlteredCookiesDoNot) {
  Installation inst(Settings());
  std::string altered = token_;
  altered[0] = altered[0] == 'a' ? 'b' : 'a';
  for (const std::string& all_http : std::vector<std::string>{
           "",
           "HTTP_COOKIE:Kelvo=" + altered,
           "HTTP_COOKIE:Kelvo=" + token_ + "x",           // value compared whole
           "HTTP_COOKIE:Kelvo=" + token_.substr(1),
           "HTTP_COOKIE:kelvo=" + token_,                 // name compared exactly
           "HTTP_COOKIE:XKelvo=" + token_,
           "HTTP_COOKIE:Kelvo=" + credentials_.token_hash,  // the stored hash is no token
           "HTTP_COOKIE:Kelvo=",
           "HTTP_X_COOKIE:Kelvo=" + token_,
       }) {
    EXPECT_FALSE(LoggedIn(inst, all_http)) << all_http;
  }
}

TEST_F(AdministratorTest, NoTokenHashNoAdministrator) {
  Installation inst("edn15adminpasswordhash=" + credentials_.password_hash + "\n");
  EXPECT_FALSE(LoggedIn(inst, "HTTP_COOKIE:Kelvo=" + token_));
  EXPECT_FALSE(LoggedIn(inst, "HTTP_COOKIE:Kelvo="));
}

TEST_F(AdministratorTest, HeaderBlockOverTheLimitIsNotTheAdministrators) {
  Installation inst(Settings());
  std::string cookie = "HTTP_COOKIE:Kelvo=" + token_ + "\n";
  std::string padding = "HTTP_X_PAD:" + std::string(kHeaderBlockLimit, 'p') + "\n";
  EXPECT_FALSE(LoggedIn(inst, cookie + padding));
  EXPECT_TRUE(LoggedIn(inst, cookie + padding.substr(0, kHeaderBlockLimit - cookie.size())));
}

TEST_F(AdministratorTest, NewCredentialsVoidTheOldToken) {
  Installation inst(Settings());
  auto fresh = MakeCredentials("s3cret 密码");
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->token_hash, credentials_.token_hash);
  inst.WriteSettings("edn15admintokenhash=" + fresh->token_hash + "\n");
  EXPECT_FALSE(LoggedIn(inst, "HTTP_COOKIE:Kelvo=" + token_));
}

TEST(AdminToken, PasswordAndTokenDerivation) {
  auto c = MakeCredentials("right");
  ASSERT_TRUE(c);
  EXPECT_TRUE(VerifyPassword("right", c->password_hash));
  EXPECT_FALSE(VerifyPassword("wrong", c->password_hash));
  EXPECT_FALSE(VerifyPassword("right", ""));
  EXPECT_FALSE(DeriveToken("wrong", c->token_hash));      // derived token does not match
  EXPECT_FALSE(DeriveToken("right", "not a token hash"));
  auto token = DeriveToken("right", c->token_hash);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->size(), 64u);
  EXPECT_TRUE(TokenMatches(*token, c->token_hash));
  EXPECT_FALSE(TokenMatches(*token, ""));
  // The settings hold neither the password nor the token.
  EXPECT_EQ(c->password_hash.find("right"), std::string::npos);
  EXPECT_EQ(c->token_hash.find(*token), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::admin
