// The result pages over the real engine: the page variables of the single-library, the
// multi-library and the case page, the Db check, paging limits, expansion, bad input
// and the client address check.
#include "search/pages/result_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "catalogue/library_list.h"
#include "catalogue/library_schema.h"
#include "query/form_echo.h"
#include "query/query_memory.h"
#include "search/result_engine.h"
#include "search/result_variables.h"

namespace lawsearch::search {
namespace {

using Handler = void (*)(frame::SearchExtension&, frame::Context&, std::string_view);

// Fixture for rendering a page against an engine that really searches. A test first opens
// libraries with Open or OpenWithLaws, then calls Page or Single and looks for exact pieces of the
// returned script. The counters and logs in engine_ build up over the whole test, so a test that
// asks whether a request searched either compares counts taken before and after it or clears the
// logs first.
class ResultPages : public testing::ResultEngine {
 protected:
  void SetUp() override {
    // The installation's own templates: the page is the script block alone.
    std::filesystem::create_directories(dir_.path() + "/weblaw");
    for (const char* name : {"ShowSearchResult.asp", "ShowCaseSearchResult.asp"}) {
      // The stream is a temporary, so it is closed at the end of the statement and the template is
      // complete on disk before a handler can read it.
      std::ofstream(dir_.path() + "/weblaw/" + name, std::ios::binary) << "<!scriptcontent>";
    }
  }
  // The totals expected below depend on these records. The title word 合同 matches records 1 and 2
  // of chl but not 3, and adding 条例 leaves only record 2. The one lar title holds both words. The
  // two case libraries keep their title in 案例标题 instead of 法规标题, so expressions for them differ.
  // Changing a title or adding a record shifts these counts.
  void OpenWithLaws() {
    Open({"chl", "lar", "fnln", "cas"});
    Append("chl", "唯一标志=1\n法规标题=中华人民共和国合同法\n效力级别=#XA01#\n全文=合同当事人");
    Append("chl", "唯一标志=2\n法规标题=合同法实施条例\n效力级别=#XC02#\n全文=合同条例");
    Append("chl", "唯一标志=3\n法规标题=物权法\n效力级别=#XA01#\n全文=物权");
    Append("lar", "唯一标志=16777217\n法规标题=某省合同条例\n效力级别=#XM07#\n全文=合同");
    Append("fnln", "唯一标志=5\n案例标题=合同纠纷案\n全文=合同纠纷");
    Append("cas", "唯一标志=33554433\n案例标题=公报合同案\n全文=合同");
  }

  // The script block of the page `handler` answers for the (GBK) parameter text.
  std::string Page(Handler handler, std::string_view parameters, std::string_view address = "127.0.0.1") {
    return testing::PageScript(ext(), handler, parameters, address);
  }
  // Also used with lists such as "Db=chl;lar": the handler itself picks the single or the
  // multi-library page, and a semicolon in Db is enough to get the latter.
  std::string Single(std::string_view parameters) { return Page(ShowSearchResult, parameters); }

  // Built by the same function the page uses, so the tests pin where the list stands in the
  // script, not what it contains.
  std::string LibraryList() { return catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter()); }

  // The number after `head` in `script`, up to `end`.
  static std::string After(const std::string& script, const std::string& head, char end = ';') {
    // Takes the first occurrence of `head`. A missing head yields a "(no ...)" text, which then
    // shows up in the failed comparison. If `end` is missing, the count passed to substr is huge
    // and the rest of the script is returned. Spacing matters: the single-library page writes "var
    // m_SelectId= " with a blank, the multi-library page writes it without.
    std::size_t at = script.find(head);
    if (at == std::string::npos) return "(no " + head + ")";
    at += head.size();
    return script.substr(at, script.find(end, at) - at);
  }
  static bool Has(const std::string& script, const std::string& line) {
    return script.find(line) != std::string::npos;
  }
};

TEST_F(ResultPages, SingleLibraryPageVariablesInOrder) {
  OpenWithLaws();
  const std::string parameters = "Db=chl&name=合同&zaiyao=on&zaiyaonum=2&extend=1&orderby=2";
  const std::string script = Single(parameters);
  // The engine picks the id at run time, so it is read back from the page and spliced into the
  // expected text. The comparison then still proves where the line stands, and the checks at the
  // end prove that the id is usable.
  const std::string id = After(script, "var m_SelectId= ");
  const std::string query = parameters;  // decoded
  const std::string head = LibraryList() + "\r\n" +
                           "var m_LibCount=1;\r\n"
                           "var m_PreWhere = \"法规标题=%合同%\";\r\n" +
                           query::EchoFormValues(ext(), "chl", query) + PageDeclarations(1) +
                           "m_PreLibList=\"\";\r\n"
                           "m_CurLib = \"chl\";\r\n"
                           "var m_ZaiYaoNum=2;\r\n"
                           "var m_ZaiYaoContent = new Array(1);\r\n"
                           "var m_Extend=1;\r\n"
                           "var m_Orderby=2;\r\n"
                           "var m_SelectId= " + id + ";\r\n"
                           "m_PreWhereList[0]=\"法规标题=%合同%\";\r\n";
  // Only the beginning is compared byte for byte, which fixes the order of the declarations. The
  // result lines after it are checked by substring.
  EXPECT_EQ(script.substr(0, head.size()), head);
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 2,")) << script;
  EXPECT_TRUE(Has(script, "m_SelectIdList[0] = " + id + ";\r\n"));
  // The query is remembered under the select id, for refinement.
  EXPECT_EQ(query::RememberQuery(ext(), "PreSelectId=" + id, ""), "PreSelectId=" + id + "&" + query);
}

TEST_F(ResultPages, NoFormValuesSearchesTheWholeLibrary) {
  OpenWithLaws();
  const std::string script = Single("Db=chl");
  // Without form values the expression is empty, and an empty expression selects all 3 records of
  // chl instead of failing or finding none.
  EXPECT_TRUE(Has(script, "var m_PreWhere = \"\";\r\n")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 3,")) << script;
}

TEST_F(ResultPages, MultiLibraryPageVariables) {
  OpenWithLaws();
  // SearchExp carries the words of a further search, with $$$$$ between its name and fulltext
  // parts. Its 条例 is appended to the form's 合同, giving "合同 条例", and each word becomes a title
  // condition of its own, joined with "and".
  const std::string parameters = "Db=chl;lar;&name=合同&SearchExp=name=条例$$$$$fulltext=";
  const std::string script = Page(ShowSearchResult, parameters);
  // With two libraries the page-wide m_PreWhere stays empty, m_SelectId stays 0 and m_CurLib is
  // "all". The real expressions and ids are given per library, in m_PreWhereList and
  // m_SelectIdList.
  const std::string head = LibraryList() +
                           "var m_PreName=\"合同 条例\";\r\n"
                           "var m_PreFulltext=\"\";\r\n"
                           "var m_PrevSearchExp=\"name=合同 条例$$$$$fulltext=\";\r\n" +
                           query::EchoFormValues(ext(), "SimpleSearch", parameters) +
                           "var m_PreWhere=\"\";\r\n"
                           "var m_SelectId=0;\r\n"
                           "var m_LibCount=2;\r\n"
                           "m_PreLibList=\"chl;lar;\";\r\n" +
                           PageDeclarations(2) +
                           "m_CurLib = \"all\";\r\n"
                           "m_PreWhereList[0]=\"法规标题=%合同% and 法规标题=%条例%\";\r\n";
  EXPECT_EQ(script.substr(0, head.size()), head);
  // Only record 2 of chl has both words in its title, hence totalrec 1. The page size is the
  // multi-library default of 5.
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 1, totalkey: 2, pagesize:5,")) << script;
  EXPECT_TRUE(Has(script, "m_PreWhereList[1]=\"法规标题=%合同% and 法规标题=%条例%\";\r\n"
                          "m_LibInfoList[1] = {name:\"lar\", totalrec: 1,"))
      << script;
  // Each library has a result set of its own, so the query has to be found again under either id.
  for (int i : {0, 1}) {
    const std::string id = After(script, "m_SelectIdList[" + std::to_string(i) + "] = ");
    EXPECT_TRUE(query::RememberQuery(ext(), "PreSelectId=" + id, "")
                    .starts_with("PreSelectId=" + id + "&Db=chl;lar;&name=合同&SearchExp=name=条例"));
  }
}

// The trailing semicolon selects the multi-library page although only one library is named. In
// that case the page-wide expression, select id and m_CurLib do take the values of that library,
// unlike the page of two libraries.
TEST_F(ResultPages, MultiLibraryPageOfOneLibrary) {
  OpenWithLaws();
  const std::string script = Page(ShowSearchResult, "Db=chl;&name=合同");
  const std::string id = After(script, "m_SelectIdList[0] = ");
  EXPECT_TRUE(Has(script, "var m_PreWhere=\"法规标题=%合同%\";\r\n"
                          "var m_SelectId=" + id + ";\r\n"
                          "var m_LibCount=1;\r\n"
                          "m_PreLibList=\"chl;\";\r\n"))
      << script;
  EXPECT_TRUE(Has(script, "m_CurLib = \"chl\";\r\n"));
  EXPECT_FALSE(Has(script, "m_PreWhereList[1]"));
}

// "chl;;lar" splits into three items. The empty one must neither count in m_LibCount nor leave a
// gap in the indexes, so lar is entry 1, and each library is searched exactly once.
TEST_F(ResultPages, EmptyDbItemsAreSkipped) {
  OpenWithLaws();
  const std::string script = Page(ShowSearchResult, "Db=chl;;lar&name=合同");
  EXPECT_TRUE(Has(script, "var m_LibCount=2;\r\n")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\"")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[1] = {name:\"lar\"")) << script;
  EXPECT_EQ(engine_.searches_of("chl"), 1);
  EXPECT_EQ(engine_.searches_of("lar"), 1);
}

TEST_F(ResultPages, KeywordsEchoedEscaped) {
  OpenWithLaws();
  // An unescaped quote in the keyword would end the script's string literal early, so the page has
  // to write a backslash before it.
  const std::string script = Page(ShowSearchResult, "Db=chl;lar&name=合\"同");
  EXPECT_TRUE(Has(script, "var m_PreName=\"合\\\"同\";\r\n")) << script;
}

// One bad item refuses the whole request, even when a valid library such as chl stands before it.
// An empty Db and a Db of separators alone get a different message from an unknown code.
TEST_F(ResultPages, DbThatNamesNoCatalogueLibraryIsNeverSearched) {
  OpenWithLaws();
  const std::string none = "没有指定要检索的库。";
  const std::string unknown = "Db中有不是本系统检索库的代码。";
  struct Case {
    Handler handler;
    const char* db;
    // Refers to one of the two messages above, which must therefore be declared before the table
    // and outlive it.
    const std::string& reason;
  } cases[] = {
      {ShowSearchResult, "", none},
      {ShowSearchResult, ";", none},
      {ShowSearchResult, "PackUpIdLog", unknown},
      {ShowSearchResult, "tempgidlist", unknown},
      {ShowSearchResult, "nosuchlib", unknown},
      {ShowSearchResult, "chl;nosuchlib", unknown},
      {ShowSearchResult, "chl;;PackUpIdLog", unknown},
      {ShowCaseSearchResult, "PackUpIdLog", unknown},
      {ShowCaseSearchResult, "fnln;tempgidlist", unknown},
      {ShowCaseSearchResult, "", none},
  };
  for (const Case& c : cases) {
    const std::string script = Page(c.handler, std::string("Db=") + c.db + "&name=合同");
    // The error must be the last thing in the script, so no result lines can follow it. It repeats
    // Db as it was given, not just the item at fault.
    EXPECT_TRUE(script.ends_with("m_ErrorInfo=\"查询失败" + std::string(c.db) + ".原因:" + c.reason +
                                 "系统将退出\";\r\n"))
        << c.db << "\n" << script;
    // Both spellings are accepted because the table mixes pages: the single-library and the case
    // page write a blank before the id, the multi-library page does not.
    EXPECT_TRUE(Has(script, "m_SelectId= 0;") || Has(script, "m_SelectId=0;")) << c.db;
  }
  // The library list reads the date of the last update; nothing else is searched.
  EXPECT_EQ(engine_.searches(), engine_.searches_of(catalogue::kUpdateTimeTable))
      << ::testing::PrintToString(engine_.searched);
}

// Chl gets 30 records, so the row count shows which page was cut: page 1 of 20 leaves 10 rows. A
// page far past the end still reports the capped page number but shows the 20 rows of the first
// page. With orderby=1 the single-library page defaults to 8 rows and takes PageSortListSize over
// PageSize, while the multi-library page keeps to 5 even when 12 are asked for.
TEST_F(ResultPages, PageAndPageSizeLimits) {
  Open({"chl", "lar"});
  for (int gid = 1; gid <= 30; ++gid) Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=法\n效力级别=#XA01#");
  struct Case {
    const char* parameters;
    const char* info;  // m_LibInfoList[0]: pagesize and pageno
    const char* rows;  // m_LibRecList[0][0] = new Array(rows)
  } cases[] = {
      {"Db=chl&PageSize=0", "pagesize:20, pageno: 0", "20"},
      {"Db=chl&PageSize=100000", "pagesize:500, pageno: 0", "30"},
      {"Db=chl&PageSize=99999999999999999999", "pagesize:500, pageno: 0", "30"},
      {"Db=chl&Page=99999999999999", "pagesize:20, pageno: 2147483647", "20"},
      {"Db=chl&Page=1", "pagesize:20, pageno: 1", "10"},
      {"Db=chl&Page=-1", "pagesize:20, pageno: 1", "10"},  // every character a digit: "-1" reads 1
      {"Db=chl;lar&PageSize=0", "pagesize:5, pageno: 0", "5"},
      {"Db=chl;lar&PageSize=100000", "pagesize:500, pageno: 0", "30"},
      {"Db=chl;lar&PageSize=12&orderby=1", "pagesize:5, pageno: 0", "5"},
      {"Db=chl&orderby=1", "pagesize:8, pageno: 0", "8"},
      {"Db=chl&orderby=1&PageSortListSize=3&PageSize=2", "pagesize:3, pageno: 0", "3"},
      {"Db=chl&orderby=1&PageSortListSize=9999", "pagesize:500, pageno: 0", "30"},
      {"Db=lar&orderby=3&PageSize=4", "pagesize:4, pageno: 0", "0"},
  };
  for (const Case& c : cases) {
    const std::string script = Single(c.parameters);
    // The text is cut at the carriage return, so a match can only come from the first library's
    // own line.
    EXPECT_TRUE(Has(After(script, "m_LibInfoList[0] = ", '\r'), c.info)) << c.parameters << "\n" << script;
    EXPECT_EQ(After(script, "m_LibRecList[0][0] = new Array(", ')'), c.rows) << c.parameters;
  }
}

TEST_F(ResultPages, PreSelectIdPagesThroughTheEarlierSet) {
  OpenWithLaws();
  const std::string first = Single("Db=chl&name=合同");
  const std::string id = After(first, "var m_SelectId= ");
  // Counted after the first page, so the comparisons below measure only what the later requests
  // add.
  const int searches = engine_.searches_of("chl");
  // The next page: the earlier set and its expression, whatever the form now says.
  const std::string next = Single("Db=chl&name=物权&Page=1&PageSize=1&PreSelectId=" + id);
  EXPECT_EQ(engine_.searches_of("chl"), searches);
  // The form now says 物权, but the expression shown is the 合同 one that belongs to the reopened set.
  EXPECT_TRUE(Has(next, "var m_PreWhere = \"法规标题=%合同%\";\r\n")) << next;
  EXPECT_TRUE(Has(next, "var m_SelectId= " + id + ";\r\n"));
  // The earlier set has 2 hits. With one row per page and pages counted from 0, page 1 is the last
  // that still holds a row.
  EXPECT_TRUE(Has(next, "m_LibRecList[0][0][0] = new Array(1,")) << next;
  // A search within it is a new search.
  const std::string within = Single("Db=chl&name=条例&PreSearchWhere=法规标题=%合同%&PreSelectId=" + id);
  // PreSearchWhere turns the request into a search although PreSelectId is also present. The new
  // condition is placed in front of the earlier expression.
  EXPECT_EQ(engine_.searches_of("chl"), searches + 1);
  EXPECT_TRUE(Has(within, "var m_PreWhere = \"法规标题=%条例% and 法规标题=%合同%\";\r\n")) << within;
}

TEST_F(ResultPages, PreSelectIdOfAnotherLibraryExpiredOrNeverIssued) {
  OpenWithLaws();
  // This set is still open, but it was made from lar. A request for chl must not show it, so an id
  // being alive is not enough: its library has to match too.
  const std::string lar_id = After(Single("Db=lar"), "var m_SelectId= ");
  const std::string freed = After(Single("Db=chl"), "var m_SelectId= ");
  engine_.FreeResult(std::stoi(freed));
  // The last id does not fit in 32 bits. It has to be refused like an unknown one, not cut down to
  // a number that might belong to an open set.
  for (const std::string& id : {lar_id, freed, std::string("987654321"), std::string("99999999999999")}) {
    const std::string script = Single("Db=chl&PreSelectId=" + id);
    EXPECT_TRUE(script.ends_with("var m_SelectId= 0;\r\nm_ErrorInfo=\"查询失败chl.原因:检索结果已失效，请重新检索系统将退出\";\r\n"))
        << id << "\n" << script;
  }
}

// The multi-library page searches afresh from the form even when a usable PreSelectId of the same
// library comes with the request, so the count rises by one and the old id does not reappear as
// m_SelectId.
TEST_F(ResultPages, MultiLibraryPageReopensNothing) {
  OpenWithLaws();
  const std::string id = After(Single("Db=chl&name=合同"), "var m_SelectId= ");
  const int searches = engine_.searches_of("chl");
  const std::string script = Page(ShowSearchResult, "Db=chl;&name=物权&PreSelectId=" + id);
  EXPECT_EQ(engine_.searches_of("chl"), searches + 1);
  EXPECT_TRUE(Has(script, "var m_PreWhere=\"法规标题=%物权%\";\r\n")) << script;
  EXPECT_FALSE(Has(script, "var m_SelectId=" + id + ";"));
}

TEST_F(ResultPages, BadKeywordsGetTheEnginesErrorNeverACrash) {
  OpenWithLaws();
  // The parenthesis is never closed, and the engine's message, which mentions 括号, has to reach the
  // page.
  std::string script = Single("Db=chl&fulltext=(合同 and 违约");
  EXPECT_TRUE(Has(script, "m_ErrorInfo=\"查询失败chl.原因:")) << script;
  EXPECT_TRUE(Has(script, "括号")) << script;

  // A 32 KiB query is searched like any other.
  std::string words;
  while (words.size() < 32 * 1024) words += "合同 and ";
  // The closing 违约 gives the last "and" its right-hand side. No record contains that word, so a
  // search that ran properly finds 0 records.
  script = Single("Db=chl&fulltext=" + words + "违约");
  // The page can be very long with such a query, so only its first 500 characters are printed on
  // failure.
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 0,")) << script.substr(0, 500);
  // As title words, each its own condition: past the engine's limit, a clear error for
  // each library.
  script = Page(ShowSearchResult, "Db=chl;lar&name=" + words);
  // An error in the first library must not stop the page from going on to the second.
  for (const char* library : {"chl", "lar"}) {
    EXPECT_TRUE(Has(script, std::string("m_ErrorInfo=\"查询失败") + library + ".原因:检索表达式过长")) << library;
  }
}

// Expansion is a switch on the connection, not an argument of a search. It has to be on while the
// request's own searches run and off again afterwards, or later searches on the same connection
// would be expanded too.
TEST_F(ResultPages, ExpansionOnlyForTheRequestsSearches) {
  OpenWithLaws();
  const engine::Handle connection = ext().m_engine.m_hConnection;
  for (const char* parameters : {"Db=chl&name=合同&extend=1&orderby=1", "Db=chl;lar&name=合同&extend=2"}) {
    // Entry n of both logs describes the same search, so they are cleared together to keep the
    // indexes in step.
    engine_.expansion_at_search.clear();
    engine_.searched.clear();
    const std::string script = Single(parameters);
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(engine_.expansion_at_search.empty());
    for (std::size_t n = 0; n < engine_.searched.size(); ++n) {
      // The read of the update time is made for the library list, so its expansion state is left
      // open here.
      if (engine_.searched[n] != catalogue::kUpdateTimeTable) {
        EXPECT_TRUE(engine_.expansion_at_search[n]) << parameters << " search " << n << " of " << engine_.searched[n];
      }
    }
    EXPECT_FALSE(engine_.ExpansionOn(connection)) << parameters << ": switched off after the page";
    EXPECT_TRUE(Has(script, "var m_Extend=")) << parameters;
  }
  engine_.expansion_at_search.clear();
  const std::string script = Single("Db=chl&name=合同&extend=0");
  for (bool on : engine_.expansion_at_search) EXPECT_FALSE(on);
  // With extend=0 the variable is left out altogether, not written as 0.
  EXPECT_FALSE(Has(script, "m_Extend"));
}

TEST_F(ResultPages, SummaryLinesOnlyWithZaiyaoAndACount) {
  OpenWithLaws();
  struct Case {
    const char* parameters;
    bool lines;
  } cases[] = {
      {"Db=chl&fulltext=合同&zaiyao=on&zaiyaonum=1", true},
      {"Db=chl&fulltext=合同&zaiyao=on&zaiyaonum=0", false},
      {"Db=chl&fulltext=合同&zaiyaonum=3", false},
      {"Db=chl;lar&fulltext=合同&zaiyao=on&zaiyaonum=1", true},
  };
  for (const Case& c : cases) {
    const std::string script = Single(c.parameters);
    // Comparing with c.lines also demands that the lines be absent in the false cases, where
    // either the count is 0 or zaiyao is not switched on. The array size is left out of the match
    // because it differs between one library and two.
    EXPECT_EQ(Has(script, "var m_ZaiYaoNum=1;\r\nvar m_ZaiYaoContent = new Array("), c.lines) << c.parameters;
    EXPECT_EQ(Has(script, "m_ZaiYaoContent[0][0][0] = new Array(\" ..."), c.lines) << c.parameters << script;
  }
}

TEST_F(ResultPages, CasePageShowTypeAndSources) {
  OpenWithLaws();
  // ALBD is given twice, and the values are joined in request order to "1,3", both in m_ALBD and
  // in the echoed form field.
  std::string script = Page(ShowCaseSearchResult, "Db=fnln&ALBD=1&ALBD=3&sort_id_type=2&name=合同");
  EXPECT_TRUE(script.starts_with(LibraryList() + "\r\nm_ShowType=\"2\";\r\nm_ALBD=\"1,3\";\r\nvar m_LibCount=1;\r\n"))
      << script;
  EXPECT_TRUE(Has(script, "{field: \"ALBD\",fieldvalue: \"1,3\"}")) << script;

  script = Page(ShowCaseSearchResult, "Db=fnln&name=合同");
  // Missing parameters still produce both declarations, with empty strings. The title condition
  // uses 案例标题, the title field of this library.
  EXPECT_TRUE(script.starts_with(LibraryList() + "\r\nm_ShowType=\"\";\r\nm_ALBD=\"\";\r\nvar m_LibCount=1;\r\n"
                                                 "var m_PreWhere = \"案例标题=%合同%\";\r\n"))
      << script;
  EXPECT_TRUE(Has(script, "m_CurLib = \"fnln\";\r\n"));
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"fnln\", totalrec: 1,")) << script;
}

// Where the multi-library page splits Db and searches each item, this page hands "fnln;cas" to the
// engine as one table list: one search, one entry, and a total of 2 made up of one record from
// each.
TEST_F(ResultPages, CasePageTakesDbWhole) {
  OpenWithLaws();
  const std::string script = Page(ShowCaseSearchResult, "Db=fnln;cas");
  EXPECT_EQ(engine_.searches_of("fnln;cas"), 1);
  EXPECT_TRUE(Has(script, "var m_LibCount=1;\r\n"));
  EXPECT_TRUE(Has(script, "m_CurLib = \"fnln;cas\";\r\n"));
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"fnln;cas\", totalrec: 2,")) << script;
  // Its set pages on as the same table list.
  const std::string id = After(script, "var m_SelectId= ");
  const std::string next = Page(ShowCaseSearchResult, "Db=fnln;cas&Page=1&PageSize=1&PreSelectId=" + id);
  EXPECT_TRUE(Has(next, "var m_SelectId= " + id + ";\r\n")) << next;
}

TEST_F(ResultPages, RefusedClientGetsTheMessageAlone) {
  OpenWithLaws();
  // An allowed range is what makes other addresses be refused. The first address tried lies
  // outside it, the one at the end of the test inside.
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  for (Handler handler : {ShowSearchResult, ShowCaseSearchResult}) {
    const std::string page = Page(handler, "Db=chl&name=合同", "192.168.1.5");
    EXPECT_TRUE(page.starts_with("您的IP(192.168.1.5)")) << page;
    EXPECT_FALSE(Has(page, "<script>"));
  }
  // Not even the update time was read, so the address is checked before the library list is built.
  // This has to stand before the allowed request below, which does search.
  EXPECT_EQ(engine_.searches(), 0);
  EXPECT_TRUE(Has(Page(ShowSearchResult, "Db=chl", "10.0.0.5"), "m_LibInfoList[0] = "));
}

}  // namespace
}  // namespace lawsearch::search
