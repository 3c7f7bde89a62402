/*
 * Sends queries and form bodies through Dispatch against a small table of handlers that echo their
 * arguments, so the response body shows which command was picked and how its parameters were
 * decoded. The fixture keeps one extension object over a fake engine, and Run builds a request and
 * dispatches it. Further tests cover the error pages, the fallback to Default, the table used when
 * none is passed, generated queries, and SplitCommand on its own.
 */
#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "commands/command_table.h"
#include "commands/default_page.h"
#include "support/fake_engine.h"

namespace lawsearch::commands {
namespace {

using frame::Context;
using frame::Request;
using frame::Response;
using frame::SearchExtension;
using frame::Settings;

// Handlers that write what they were given.
void ShowRaw(SearchExtension&, Context& ctx, std::string_view raw) { ctx.Write("raw[" + std::string(raw) + "]"); }
// The bar and brackets make empty arguments visible: Pair without parameters answers pair[|].
void Pair(SearchExtension&, Context& ctx, const std::string& action, const std::string& ip) {
  ctx.Write("pair[" + action + "|" + ip + "]");
}
// Both numbers are 32-bit, so made=2147483647 reaches the handler while gid=2147483648 is answered
// with 400 before it runs.
void Export(SearchExtension&, Context& ctx, std::int32_t gid, std::int32_t made) {
  ctx.Write("export[" + std::to_string(gid) + "|" + std::to_string(made) + "]");
}
void Opt(SearchExtension&, Context& ctx, std::int32_t n) { ctx.Write("opt[" + std::to_string(n) + "]"); }
// Stands for a handler that fails midway; Dispatch has to turn the exception into a 500 page that
// names the command.
void Boom(SearchExtension&, Context&) { throw std::runtime_error("boom"); }

// The table is a function-local static, so it is built on first use and outlives each request
// dispatched against it.
const std::vector<Command>& TestTable() {
  static const std::vector<Command> table = {
      NoArgs<&Default>("Default"),
      Raw<&ShowRaw>("ShowRaw"),
      Typed<&Pair>("Pair", Arg("action", ""), Arg("ip", "")),
      Typed<&Export>("Export", Required("gid"), Required("made")),
      Typed<&Opt>("Opt", Arg("n", "5")),
      NoArgs<&Boom>("Boom"),
  };
  return table;
}

struct Case {
  const char* method;
  const char* query;
  const char* body;
  const char* content_type;
  int status;
  std::string expected;  // the whole body for 200, a part of it otherwise
};

constexpr const char* kForm = "application/x-www-form-urlencoded";

class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() : settings_(""), ext_(engine_, settings_) {}
  Response Run(const char* method, const char* query, const char* body = "", const char* type = "") {
    Request request;
    request.method = method;
    request.query = query;
    request.body = body;
    request.content_type = type;
    return Dispatch(ext_, request, TestTable());
  }
  // Declaration order matters: ext_ is constructed from engine_ and settings_, so it must come
  // after them. Members are destroyed in reverse, which lets ext_ go while the engine it uses
  // still exists.
  testing::FakeEngine engine_;
  Settings settings_;
  SearchExtension ext_;
};

TEST_F(DispatchTest, CommandsArgumentsAndErrors) {
  // Two rows are worth tracing. In a+b%20c%u4E2D%D6%D0 the plus and %20 become spaces, while
  // %u4E2D (a Unicode value) and %D6%D0 (GBK bytes) both become 中. And gid=%2B7 decodes to "+7",
  // which parses as 7, whereas a bare +7 decodes to a space and 7 and is refused.
  const Case cases[] = {
      // Command from the first item or MfcISAPICommand, without regard to case.
      {"GET", "showraw&Db=chl&x=1", "", "", 200, "raw[Db=chl&x=1]"},
      {"GET", "SHOWRAW", "", "", 200, "raw[]"},
      {"GET", "ShowRaw&", "", "", 200, "raw[]"},
      {"GET", "Db=chl&MfcISAPICommand=ShowRaw&x=1", "", "", 200, "raw[Db=chl&x=1]"},
      {"GET", "mfcisapicommand=showraw", "", "", 200, "raw[]"},
      // Typed arguments: names without regard to case, defaults, decoding.
      {"GET", "Pair&Action=add&Ip=1.2.3.4", "", "", 200, "pair[add|1.2.3.4]"},
      {"GET", "Pair", "", "", 200, "pair[|]"},
      {"GET", "Pair&ip=a+b%20c%u4E2D%D6%D0", "", "", 200, "pair[|a b c中中]"},
      {"GET", "Pair&ip=1&ip=2", "", "", 200, "pair[|1]"},
      {"GET", "Export&GID=12&MADE=-3&extra=1", "", "", 200, "export[12|-3]"},
      {"GET", "Export&gid=%2B7&made=0", "", "", 200, "export[7|0]"},
      {"GET", "Export&gid=-2147483648&made=2147483647", "", "", 200, "export[-2147483648|2147483647]"},
      {"GET", "Opt", "", "", 200, "opt[5]"},
      // Missing and malformed arguments, unknown commands.
      {"GET", "Export&gid=12", "", "", 400, "made"},
      {"GET", "Export&gid=1x&made=1", "", "", 400, "gid"},
      {"GET", "Export&gid=2147483648&made=1", "", "", 400, "gid"},
      {"GET", "Export&gid=&made=1", "", "", 400, "gid"},
      {"GET", "Export&gid=+-1&made=1", "", "", 400, "gid"},
      {"GET", "Export&gid=+7&made=1", "", "", 400, "gid"},  // "+" is a space
      {"GET", "Nope&x=1", "", "", 400, "Nope"},
      {"GET", "%3Cscript%3E", "", "", 400, "&lt;script&gt;"},
      // POST form bodies: parameters from the body, the command from the query or body.
      {"POST", "ShowRaw", "Db=chl&k=v", kForm, 200, "raw[Db=chl&k=v]"},
      {"POST", "", "MfcISAPICommand=ShowRaw&Db=chl", kForm, 200, "raw[Db=chl]"},
      {"POST", "Pair", "action=del&ip=9", "Application/X-WWW-Form-Urlencoded; charset=GBK", 200, "pair[del|9]"},
      {"POST", "ShowRaw&a=1", "zzz", "text/plain", 200, "raw[a=1]"},
      // A handler's exception is an answer too.
      {"GET", "Boom", "", "", 500, "Boom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.query + " body " + c.body);
    Response r = Run(c.method, c.query, c.body, c.content_type);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(r.body, c.expected);
    } else {
      // Error pages carry a whole site frame, so only the telling part is looked for: the argument
      // or command name.
      EXPECT_NE(r.body.find(c.expected), std::string::npos) << r.body;
    }
    // Guards the index below, as an empty header list would be read out of bounds.
    ASSERT_FALSE(r.headers.empty());
    EXPECT_EQ(r.headers[0].first, "Content-Type");
    EXPECT_EQ(r.headers[0].second, "text/html; charset=GBK");
  }
}

TEST_F(DispatchTest, ErrorPageEscapesWhatItEchoes) {
  Response r = Run("GET", "%3Cscript%3Ealert(1)%3C/script%3E");
  // Both checks are needed: the first alone would also pass if the page left the name out
  // altogether.
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body.find("<script>alert"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << r.body;
}

// The error pages are pages of the site: language, phone viewport, favicon, styles,
// the message, and a way home (the search form once the table has one).
TEST_F(DispatchTest, ErrorPagesAreDrawnInTheSiteFrame) {
  // One query for each way to fail: an unknown command, a malformed argument and a throwing
  // handler.
  for (const char* query : {"Nope", "Export&gid=1x&made=1", "Boom"}) {
    SCOPED_TRACE(query);
    Response r = Run("GET", query);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.body.rfind("<!DOCTYPE html>", 0), 0u) << r.body;
    for (const char* part : {"<html lang=\"zh-CN\">", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
                             "<link rel=\"icon\"", "<link rel=\"stylesheet\" href=\"lexora.css\">",
                             "role=\"alert\"", "href=\"?ShowLibInfo\">回到首页</a>", "lexora.js"}) {
      EXPECT_NE(r.body.find(part), std::string::npos) << part;
    }
  }
  EXPECT_NE(Run("GET", "Boom").body.find("<h1>服务出错</h1>"), std::string::npos);
  EXPECT_NE(Run("GET", "Nope").body.find("<h1>请求有误</h1>"), std::string::npos);

  // The link home depends on the table handed to Dispatch. TestTable has no ShowSearchForm, so its
  // pages point to ShowLibInfo; an entry of that name is enough to change the link, whatever its
  // handler does.
  static const std::vector<Command> with_form = {NoArgs<&Default>("Default"), NoArgs<&Default>("ShowSearchForm")};
  Request request;
  request.method = "GET";
  request.query = "Nope";
  Response r = Dispatch(ext_, request, with_form);
  EXPECT_EQ(r.status, 400);
  EXPECT_NE(r.body.find("href=\"?ShowSearchForm\">回到首页</a>"), std::string::npos) << r.body;
}

TEST_F(DispatchTest, NoCommandRunsDefault) {
  // The first item counts as a command only if it is a bare name: Db=chl has an equals sign, and
  // in "&x" the first item is empty, so x is not taken instead.
  for (const char* query : {"", "Db=chl&x=1", "&x"}) {
    SCOPED_TRACE(query);
    Response r = Run("GET", query);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.rfind("<html><head><title>Default MFC Web Server Extension</title></head><body>", 0), 0u)
        << r.body;
  }
}

TEST_F(DispatchTest, TheTableNamesDefault) {
  Request request;
  request.method = "GET";
  request.query = "default";
  EXPECT_EQ(Dispatch(ext_, request).status, 200);
  request.query = "NoSuchCommand";
  EXPECT_EQ(Dispatch(ext_, request).status, 400);
  for (const Command& c : Commands()) {
    // Comparing addresses finds duplicates: two entries sharing a name would both look up to one
    // of them, and the other would fail here.
    EXPECT_EQ(FindCommand(Commands(), c.name), &c) << "names are unique: " << c.name;
  }
}

TEST_F(DispatchTest, AnyQueryGetsAnAnswer) {
  // The fragments include cut-off escapes such as %u12, a GBK lead byte without its second byte,
  // and a number too large for 32 bits.
  const char* pieces[] = {"ShowRaw", "pair", "Export", "Opt", "&", "=", "%", "%u", "%u12", "%zz", "+",
                          "MfcISAPICommand", "gid", "made", "ip", "-", "9", "99999999999", "\xD6"};
  // A fixed seed makes each run produce the same queries, so a failure can be repeated. The first
  // query has 7 % 12 = 7 pieces; later ones have 0 to 11.
  std::uint32_t state = 7;
  for (int i = 0; i < 2000; ++i) {
    std::string query;
    int n = static_cast<int>(state % 12);
    for (int k = 0; k < n; ++k) {
      state = state * 1103515245u + 12345u;
      // The low bits of this kind of generator repeat after a short period, so the index is taken
      // from higher ones.
      query += pieces[(state >> 8) % (sizeof pieces / sizeof pieces[0])];
    }
    state = state * 1103515245u + 12345u;
    Response r = Run(state % 2 ? "GET" : "POST", query.c_str(), query.c_str(), kForm);
    // Boom is not among the pieces, so a 500 here would mean that parsing or a simple echo handler
    // threw.
    EXPECT_TRUE(r.status == 200 || r.status == 400) << query << " -> " << r.status;
  }
}

TEST(SplitCommandTest, BodyCommandYieldsToTheQuery) {
  Request request;
  request.method = "POST";
  request.content_type = kForm;
  request.query = "ShowRaw";
  // The body names a command too. The query wins, and the body's MfcISAPICommand item is dropped
  // rather than passed on as a parameter.
  request.body = "a=1&MfcISAPICommand=Pair&b=2";
  CommandCall call = SplitCommand(request);
  EXPECT_EQ(call.name, "ShowRaw");
  EXPECT_EQ(call.params, "a=1&b=2");
}

}  // namespace
}  // namespace lawsearch::commands
