// The browsing pages over the real engine: the list page's script (first page, paging,
// reopening an earlier list, libraries without a Gid column or with their own), its Db
// and PreSearchWhere checks, the listed values, the failure script, the client address
// check, and the navigation frames with FindNavField.
#include "search/pages/browse_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "catalogue/library_list.h"
#include "engine/error_texts.h"
#include "query/form_echo.h"
#include "search/list_block.h"
#include "search/nav_field.h"
#include "search/result_engine.h"

namespace lawsearch::search {
namespace {

using Handler = void (*)(frame::SearchExtension&, frame::Context&, std::string_view);

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text after `head` up to `end`.
std::string After(const std::string& script, const std::string& head, char end = ';') {
  std::size_t at = script.find(head);
  if (at == std::string::npos) return "(no " + head + ")";
  at += head.size();
  return script.substr(at, script.find(end, at) - at);
}

std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

class ListPages : public testing::ResultEngine {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/weblaw");
    for (const char* name : {"ShowListLib.asp", "ShowNavField.asp", "ShowCaseNavName.asp"}) {
      std::ofstream(dir_.path() + "/weblaw/" + name, std::ios::binary) << "<!scriptcontent>";
    }
  }
  // 25 national laws, dated so that Gid 1 is the newest; every fifth one an
  // administrative regulation (Gids 5, 10, ..., 25), the others laws.
  void OpenWithLaws() {
    Open({"chl", "lar", "userword", "alf", "his", "newlaw"});
    for (int gid = 1; gid <= 25; ++gid) {
      const std::string day = std::to_string(10 + (25 - gid) % 20);
      const std::string year = std::to_string(1980 + 25 - gid);
      Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=法规" + std::to_string(gid) + "号\n发布日期=" +
                        year + ".01." + day + "\n效力级别=" + (gid % 5 == 0 ? "#XC02#" : "#XA01#XK06#") +
                        "\n时效性=01\n全文=第一条 合同");
    }
    Append("lar", "唯一标志=16777217\n法规标题=某省条例\n效力级别=#XM07#\n全文=条例");
  }

  std::string Page(Handler handler, std::string_view parameters, std::string_view address = "127.0.0.1") {
    return testing::PageScript(ext(), handler, parameters, address);
  }
  std::string List(std::string_view parameters) { return Page(ShowListLib, parameters); }

  std::string ListLibraries() {
    return catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter() + "#newlaw#");
  }
  // The Gids of the rows of a list script, in order.
  static std::vector<std::string> RowGids(const std::string& script) {
    std::vector<std::string> gids;
    const std::string row = "\nm_LibRecList[0][";
    for (std::size_t at = script.find(row); at != std::string::npos; at = script.find(row, at + 1)) {
      const std::size_t comma = script.find(',', at);
      gids.push_back(script.substr(comma + 1, script.find(',', comma + 1) - comma - 1));
    }
    return gids;
  }
  // Searches of the list's own tables (the library list makes some of its own).
  int ListSearches() { return engine_.searches_of("chl") + engine_.searches_of("lar"); }
};

TEST_F(ListPages, ChlAloneListsTheFirstTwentyInTheDefaultOrder) {
  OpenWithLaws();
  const std::string script = List("Db=chl");
  const std::string id = After(script, "var m_SelectId=");
  ASSERT_NE(id, "0") << script;
  const std::string head = ListLibraries() +
                           "var m_LibCount=1;\r\nvar m_LibInfoList=new Array(1);\r\nvar m_LibFldList=new Array(1);\r\n"
                           "var m_LibRecList=new Array(1);\r\n"
                           "m_CurLib=\"chl\";\r\n"
                           "var m_PreWhere=\"\";\r\n" +
                           query::EchoFormValues(ext(), "chl", "") +
                           "var m_SelectId=" + id + ";\r\n"
                           "m_LibInfoList[0] = {name:\"chl\", totalrec: 25, totalkey: 0, pagesize:20, pageno: 0, "
                           "reccount: 20};\r\n"
                           "m_LibFldList[0]=new Array(\"id\",\"gid\",\"name\",\"fwzh\",\"fdate\",\"sdate\","
                           "\"shixiao_id\",\"xiaoli_id\",\"hitcount\");\r\n"
                           "m_LibRecList[0] = new Array(20);\r\n"
                           // The newest first; a list field as its first code; no English version.
                           "m_LibRecList[0][0] = new Array(0,1,\"法规1号\",\"\",\"2004.01.14\",\"\",\"01\",\"XA01\",0,0);"
                           "\r\n";
  EXPECT_EQ(script.substr(0, head.size()), head) << script;
  // The echo over an empty query: every value empty, orderby 0 and PageSize "20".
  EXPECT_TRUE(Has(script, "{field: \"orderby\",fieldvalue: 0},\r\n{field: \"PageSize\",fieldvalue: \"20\"});"))
      << script;
  const std::vector<std::string> gids = RowGids(script);
  ASSERT_EQ(gids.size(), 20u) << script;
  EXPECT_EQ(gids[19], "20");
  EXPECT_EQ(engine_.open_results(), 1u);  // kept open for paging
}

TEST_F(ListPages, PagingIsKeptInRange) {
  OpenWithLaws();
  struct Case {
    const char* parameters;
    int pageno, reccount, pagesize;
    const char* first_gid;
  };
  for (const Case& c : std::vector<Case>{{"Db=chl&PageSize=0", 0, 20, 20, "1"},
                                         {"Db=chl&Page=1", 1, 5, 20, "21"},
                                         {"Db=chl&Page=2&PageSize=10", 2, 5, 10, "21"},
                                         {"Db=chl&Page=9", 0, 20, 20, "1"},
                                         {"Db=chl&Page=99999999999999&PageSize=99999999999", 0, 25, 500, "1"},
                                         {"Db=chl&PageSize=3&Page=2", 2, 3, 3, "7"}}) {
    const std::string script = List(c.parameters);
    EXPECT_TRUE(Has(script, "pagesize:" + std::to_string(c.pagesize) + ", pageno: " + std::to_string(c.pageno) +
                                ", reccount: " + std::to_string(c.reccount) + "}"))
        << c.parameters << "\n" << script;
    const std::vector<std::string> gids = RowGids(script);
    ASSERT_EQ(gids.size(), static_cast<std::size_t>(c.reccount)) << c.parameters;
    EXPECT_EQ(gids[0], c.first_gid) << c.parameters;
  }
}

TEST_F(ListPages, EarlierListPagesOnWithoutANewSearch) {
  OpenWithLaws();
  const std::string first = List("Db=chl&xiaoli_id=XA01&PageSize=5");
  EXPECT_TRUE(Has(first, "var m_PreWhere=\"效力级别=%#XA01%\";\r\n")) << first;
  EXPECT_TRUE(Has(first, "totalrec: 20,")) << first;
  const std::string id = After(first, "var m_SelectId=");
  const int searches = ListSearches();

  // The form fields of the new request do not count: the set's own expression does.
  const std::string next = List("Db=chl&Page=1&PageSize=5&PreSelectId=" + id);
  EXPECT_EQ(ListSearches(), searches);
  EXPECT_TRUE(Has(next, "var m_SelectId=" + id + ";\r\n")) << next;
  EXPECT_TRUE(Has(next, "var m_PreWhere=\"效力级别=%#XA01%\";\r\n")) << next;
  EXPECT_EQ(RowGids(next), (std::vector<std::string>{"7", "8", "9", "11", "12"}));
  EXPECT_EQ(engine_.open_results(), 1u);

  // With PreSearchWhere the list is searched anew, the outside conditions in brackets.
  const std::string narrowed = List("Db=chl&xiaoli_id=XA01&PreSearchWhere=法规标题=法规1*&PreSelectId=" + id);
  EXPECT_EQ(ListSearches(), searches + 1);
  EXPECT_TRUE(Has(narrowed, "var m_PreWhere=\"(效力级别=%#XA01%) and (法规标题=法规1*)\";\r\n")) << narrowed;
  EXPECT_NE(After(narrowed, "var m_SelectId="), id);
}

TEST_F(ListPages, GoneOrForeignSetsAreFailuresThatOpenNothing) {
  OpenWithLaws();
  const std::string lar = After(Page(ShowListLib, "Db=lar"), "var m_SelectId=");
  ASSERT_NE(lar, "0");
  const std::size_t open = engine_.open_results();
  const std::string failure = ListFailureScript("chl", engine::error_texts::kResultGone);
  for (const std::string& id : {lar, std::string("987654")}) {
    const std::string script = List("Db=chl&PreSelectId=" + id);
    EXPECT_EQ(script, ListLibraries() + failure) << id;
  }
  EXPECT_EQ(engine_.open_results(), open);
}

TEST_F(ListPages, FailureScriptNamesTheEngineErrorWithoutTheLibrary) {
  OpenWithLaws();
  // The page searches the update log first, then the list's library.
  const std::size_t before = engine_.searched.size();
  List("Db=chl");
  const auto chl = std::find(engine_.searched.begin() + before, engine_.searched.end(), "chl");
  ASSERT_NE(chl, engine_.searched.end());
  const std::size_t open = engine_.open_results();
  const std::string libraries = ListLibraries();
  engine_.fail_search = engine_.searches() + static_cast<int>(chl - engine_.searched.begin() - before) + 1;
  EXPECT_EQ(List("Db=chl"), libraries +
                                "\r\nvar m_CurLib = \"chl\";\r\nvar m_LibCount = 0;\r\n"
                                "m_ErrorInfo=\"查询失败.原因:scripted failure系统将退出\";\r\n");
  EXPECT_EQ(engine_.open_results(), open);
}

TEST_F(ListPages, BadDbAndOutsideExpressionsAreRefusedUnsearched) {
  OpenWithLaws();
  struct Case {
    const char* parameters;
    const char* db;  // as the failure script names it
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{
           {"Db=", "", "没有指定要检索的库。"},
           {"Page=1", "", "没有指定要检索的库。"},
           {"Db=nosuch", "nosuch", "Db中有不是本系统检索库的代码。"},
           {"Db=chl;lar", "chl;lar", "一次只能浏览一个库。"},
           {"Db=chl;", "chl;", "Db应是一个库的代码。"},
           {"SubDb=chl", "", "没有指定要检索的库。"},  // Db is read by its whole name
       }) {
    const std::string script = List(c.parameters);
    EXPECT_EQ(script, ListLibraries() + ListFailureScript(c.db, c.reason)) << c.parameters;
  }
  // An outside expression that would regroup the form's conditions.
  const std::string regroup = List("Db=chl&xiaoli_id=XC02&PreSearchWhere=法规标题=法规1号) or (效力级别=%#XA01");
  EXPECT_TRUE(Has(regroup, "m_ErrorInfo=\"查询失败.原因:PreSearchWhere不是完整的检索表达式：")) << regroup;
  EXPECT_FALSE(Has(regroup, "m_LibInfoList[0]"));
  EXPECT_EQ(ListSearches(), 0);

  // Nothing of the request reaches the page unescaped.
  const std::string hostile = List("Db=x\"</script><b>");
  EXPECT_TRUE(Has(hostile, "var m_CurLib = \"x\\\"<\\/script><b>\";\r\n")) << hostile;
  EXPECT_FALSE(Has(hostile, "</script>"));
}

TEST_F(ListPages, UserwordHasNoGidAlfAndNewlawReadTheirOwn) {
  OpenWithLaws();
  Append("userword", "ID=u7\nword=合同\nTRSWhere=法规标题=%合同%\nnum=3\nlib=chl\nsubmitdate=2024.05.01");
  Append("alf", "Gid=77\nHtmGid=88\nTiao=3\nKm=1\nPid=5\nName=中华人民共和国合同法\nFdate=1999.03.15");
  const std::string words = List("Db=userword");
  EXPECT_TRUE(Has(words, "m_LibFldList[0]=new Array(\"id\",\"ID\",\"word\",\"TRSWhere\",\"num\",\"lib\","
                         "\"submitdate\",\"hitcount\");\r\n"))
      << words;
  EXPECT_TRUE(Has(words, "m_LibRecList[0][0] = new Array(0,\"u7\",\"合同\",\"法规标题=%合同%\",\"3\",\"chl\","
                         "\"2024.05.01\",0,0);\r\n"))
      << words;
  // newlaw is listed although it is not a visible library, and keeps its Gid in "Gid".
  Append("newlaw", "ID=1\nGid=42\nName=新法\nFdate=2024.01.01\nLib=chl\nsubmitdate=2024.01.02");
  const std::string newest = List("Db=newlaw");
  EXPECT_TRUE(Has(newest, "\"newlaw\",\"newlaw\",")) << newest;
  EXPECT_TRUE(Has(newest, "m_LibRecList[0][0] = new Array(0,42,\"1\",\"42\",\"新法\",")) << newest;
  const std::string links = List("Db=alf");
  EXPECT_TRUE(Has(links, "m_LibFldList[0]=new Array(\"id\",\"gid\",\"Pid\",")) << links;
  EXPECT_TRUE(Has(links, "m_LibRecList[0][0] = new Array(0,77,\"5\",\"88\",\"77\",\"3\",")) << links;
}

TEST_F(ListPages, ListedValuesNeverEndInHalfACharacter) {
  OpenWithLaws();
  // A title of 1,024 bytes: its one 1,023-byte piece would end in a lead byte.
  const std::string title = "ab" + Repeat("合", 511);
  Append("lar", "唯一标志=16777218\n法规标题=" + title + "\n发布日期=2030.01.01\n全文=x");
  const std::string titles = List("Db=lar");
  EXPECT_TRUE(Has(titles, "new Array(0,16777218,\"ab" + Repeat("合", 510) + "\",")) << titles.substr(0, 2000);
  // A listed text is cut to one piece on a character boundary, then loses its line feeds.
  AppendFields("his", {{"ID", "1"}, {"GIDTIAOJOIN", "@1#1@"}, {"LINKCONTENT", "a\n" + Repeat("合", 600)}});
  const std::string history = List("Db=his");
  EXPECT_TRUE(Has(history, "\"a" + Repeat("合", 510) + "\",0,0);\r\n")) << history.substr(0, 600);
}

TEST_F(ListPages, RefusedClientGetsTheMessageAlone) {
  OpenWithLaws();
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  const std::string page = Page(ShowListLib, "Db=chl", "192.168.1.5");
  EXPECT_TRUE(page.starts_with("您的IP(192.168.1.5)")) << page;
  EXPECT_FALSE(Has(page, "<script>"));
  EXPECT_EQ(engine_.searches(), 0);
  EXPECT_TRUE(Has(Page(ShowListLib, "Db=chl", "10.0.0.5"), "m_LibInfoList[0] = "));
}

TEST(FindNavField, FirstFilledListFieldOfTheLibrarysTable) {
  struct Case {
    const char* library;
    const char* query;
    const char* field;  // empty: no navigation lines
  };
  for (const Case& c : std::vector<Case>{
           {"chl", "Db=chl&xiaoli_id=XA01&navfield=sort_id", "xiaoli_id"},
           // chl takes its display table, where fdep_id comes first and is listed.
           {"chl", "Db=chl&xiaoli_id=XA01&fdep_id=102", "fdep_id"},
           // lar's search table does not list fdep_id.
           {"lar", "Db=lar&fdep_id=102", ""},
           {"lar", "Db=lar&fdep_id=102&xiaoli_id=XM07", "xiaoli_id"},
           {"", "Db=chl&shixiao_id=01", "shixiao_id"},
           {"chl", "Db=chl&name=合同", ""},          // not a list field
           {"chl", "Db=chl&xiaoli_id=", ""},         // no value
           {"chl", "Db=chl&txt_xiaoli_id=XA01", ""}, // only as a whole name
           {"", "navfield=xiaoli_id&xiaoli_id=XA01", ""},
           {"nosuch", "xiaoli_id=XA01", ""},
       }) {
    const std::string lines = FindNavField(c.library, c.query);
    EXPECT_EQ(lines, *c.field ? NavFieldLines(c.field, "", true) : "") << c.library << " " << c.query;
  }
  EXPECT_EQ(NavFieldLines("xiaoli_id", "XA01", false),
            "var m_CurNavField = \"xiaoli_id\";\nvar m_CurNavFieldVal = \"XA01\";\nvar m_MatchNavField = false;\n");
}

TEST_F(ListPages, NavigationFramesWriteTheChosenField) {
  OpenWithLaws();
  const std::string libraries = catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter());
  struct Case {
    Handler handler;
    const char* parameters;
    std::string lines;
  };
  for (const Case& c : std::vector<Case>{
           {ShowNavField, "Db=chl&navfield=xiaoli_id&navfieldval=XA01&matchnavfield=yes",
            NavFieldLines("xiaoli_id", "XA01", true)},
           {ShowNavField, "Db=chl&navfield=xiaoli_id&navfieldval=XA01&matchnavfield=no",
            NavFieldLines("xiaoli_id", "XA01", false)},
           {ShowNavField, "Db=chl", NavFieldLines("", "", false)},
           // A filled list field of the search form wins over navfield.
           {ShowNavField, "Db=chl&navfield=sort_id&navfieldval=01&shixiao_id=01&matchnavfield=no",
            NavFieldLines("shixiao_id", "", true)},
           {ShowCaseNavName, "Db=chl&navfield=sort_id&navfieldval=01&shixiao_id=01&matchnavfield=yes",
            NavFieldLines("sort_id", "01", true)},
           {ShowNavField, "Db=chl&navfield=a\"b</script>", NavFieldLines("a\"b</script>", "", false)},
       }) {
    EXPECT_EQ(Page(c.handler, c.parameters), libraries + "m_CurLib=\"chl\";\r\n" + c.lines) << c.parameters;
  }
  EXPECT_FALSE(Has(Page(ShowNavField, "Db=chl&navfield=a\"b</script>"), "</script>"));
  EXPECT_EQ(ListSearches(), 0);
}

TEST_F(ListPages, NavigationFramesStopAtTheStartupGate) {
  OpenWithLaws();
  ext().m_strStartupError = "引擎错误";
  for (Handler handler : {ShowNavField, ShowCaseNavName}) {
    const std::string page = Page(handler, "Db=chl&navfield=xiaoli_id");
    EXPECT_TRUE(Has(page, "引擎错误")) << page;
    EXPECT_FALSE(Has(page, "m_CurNavField"));
  }
}

}  // namespace
}  // namespace lawsearch::search
