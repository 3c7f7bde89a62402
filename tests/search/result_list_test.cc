// One library's result list over the real engine: its lines exactly, plain and
// classified, paging, reopening, failures and the result sets it leaves open.
#include "search/result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/error_texts.h"
#include "query/query_memory.h"
#include "search/result_engine.h"

namespace lawsearch::search {
namespace {

// Checks the script lines that BuildResultList writes for one library, running real searches over
// small tables filled by each test. The fixture appends laws, prepares an input with a fixed sort,
// builds the list, and reads set ids, stored expressions and remembered queries back from what the
// build left behind. Tests share the extension and the counting engine, whose search counter,
// open-set count and scripted failure show what a build did besides writing text. Open must come
// before anything else, because the tables and the connection exist only after it; counters run on
// within a test, so later checks compare with a value taken beforehand.
class ResultList : public testing::ResultEngine {
 protected:
  // A chl law: Gid, title, level code and text (the title when empty).
  void Law(int gid, std::string_view title, std::string_view level, std::string_view text = "") {
    // Fields are split at line feeds, as Open set the record format, so a title or text passed
    // here must not contain one. The level is stored between "#" signs: XA01 becomes "#XA01#",
    // which is what a condition such as 效力级别=%#XA01% matches.
    Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=" + std::string(title) + "\n效力级别=#" +
                      std::string(level) + "#\n全文=" + std::string(text.empty() ? title : text));
  }
  static ResultListInput Input(std::string_view library, std::string_view expression) {
    ResultListInput input;
    input.library = library;
    input.expression = expression;
    // Sorting by Gid makes row order predictable: when laws are appended with Gids 1, 2, 3...,
    // record n of the full list has Gid n+1.
    input.sort = "+唯一标志";
    return input;
  }
  search::ResultList Build(const ResultListInput& input) { return BuildResultList(ext(), input); }

  // The text the query memory holds for `id`, as a request naming it reads it back.
  std::string Remembered(engine::Handle id) {
    // The request names nothing but the set, so whatever RememberQuery adds comes from the memory.
    // The text after the request and one joining character is returned; an answer that is no
    // longer than the request means nothing was held.
    const std::string request = "PreSelectId=" + std::to_string(id);
    const std::string extended = query::RememberQuery(ext(), request, "");
    return extended.size() > request.size() ? extended.substr(request.size() + 1) : "(nothing)";
  }
  // Reopening is not counted as a search and does not change the open-set count, so this can be
  // called between counter checks. A negative return means the set no longer exists.
  std::string StoredExpression(engine::Handle id) {
    engine::ResultInfo info;
    std::string expression;
    return engine_.ReopenResult(id, &info, &expression) < 0 ? "(gone)" : expression;
  }
  // The ids of "m_SubSelectId[0]=new Array(a,b,...);".
  static std::vector<engine::Handle> CategoryIds(const std::string& script) {
    const std::string head = "m_SubSelectId[0]=new Array(";
    std::size_t at = script.find(head);
    std::vector<engine::Handle> ids;
    if (at == std::string::npos) return ids;
    at += head.size();
    // Each turn takes the digits up to the next comma or closing bracket: "(5,6)" gives 5 at the
    // comma and 6 at the bracket, which ends the loop.
    for (std::size_t end; (end = script.find_first_of(",)", at)) != std::string::npos; at = end + 1) {
      // A plain list writes "new Array()", where the bracket follows at once; std::stoi would
      // throw on that empty piece.
      if (end > at) ids.push_back(std::stoi(script.substr(at, end - at)));
      if (script[end] == ')') break;
    }
    return ids;
  }
};

// An unclassified list is still written as one group at index 0, so the m_SortInfoList line
// repeats the library's figures and the rows carry three indexes.
TEST_F(ResultList, PlainListLines) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  Law(2, "合同法实施条例", "XC02");
  Law(3, "物权法", "XA01");
  search::ResultList list = Build(Input("chl", "法规标题=%合同%"));
  ASSERT_NE(list.select_id, 0);
  const std::string id = std::to_string(list.select_id);
  EXPECT_EQ(list.script,
            "m_PreWhereList[0]=\"法规标题=%合同%\";\r\n"
            "m_LibInfoList[0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n"
            "m_LibFldList[0]=new Array(\"id\",\"gid\",\"name\",\"fwzh\",\"fdate\",\"sdate\",\"shixiao_id\","
            "\"xiaoli_id\",\"hitcount\");\r\n"
            "m_SelectIdList[0] = " + id + ";\r\n"
            "m_SubSelectId[0]=new Array();\r\n"
            "m_SortRecNum[0]=1;\r\n"
            "m_SortField[0]=\"\";\r\n"
            "m_SortFieldMark[0]=0;\r\n"
            "m_SortList[0]=new Array();\r\n"
            "m_SortNameList[0]=new Array();\r\n"
            "m_SortInfoList[0]=new Array(1);\r\n"
            "m_LibRecList[0] = new Array(1);\r\n"
            "m_SortInfoList[0][0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n"
            "m_LibRecList[0][0] = new Array(2);\r\n"
            "m_LibRecList[0][0][0] = new Array(0,1,\"合同法\",\"\",\"\",\"\",\"\",\"XA01\",0,0);\r\n"
            "m_LibRecList[0][0][1] = new Array(1,2,\"合同法实施条例\",\"\",\"\",\"\",\"\",\"XC02\",0,0);\r\n");
  EXPECT_EQ(list.statistics_line,
            "m_LibInfoList[0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n");
  EXPECT_EQ(list.expression, "法规标题=%合同%");
  // The library's own set also supplies the rows, so a plain list leaves one set open and not two.
  EXPECT_EQ(engine_.open_results(), 1u);
}

// chl by level of authority over an empty expression, page 1 of 2 records per category:
// each category pages on its own, and one past its end shows its first page.
TEST_F(ResultList, ClassifiedListSearchesEachCategory) {
  Open({"chl"});
  Law(1, "法一", "XA01");
  Law(2, "法二", "XA01");
  Law(3, "法三", "XA01");
  Law(4, "条例", "XC02");
  Law(5, "规章", "XE03");
  Law(6, "团体规定", "XI05");
  Law(7, "军事规章", "XT11");
  // This level belongs to none of the five categories: their totals are 3+1+0+1+2 = 7, while the
  // library line counts 8.
  Law(8, "地方性法规", "XM07");
  ResultListInput input = Input("chl", "");
  input.mark = 1;
  // With 2 records a page, page 1 starts at record 2. The first category has 3 records and shows
  // its last one; the second has 1, so it falls back to page 0. The fifth has exactly 2: a start
  // equal to the total is not past the end, so it stays on page 1 with no rows.
  input.page = 1;
  input.page_size = 2;
  input.query = "Db=chl&orderby=1";
  search::ResultList list = Build(input);
  ASSERT_NE(list.select_id, 0);
  const std::vector<engine::Handle> ids = CategoryIds(list.script);
  // Must stop the test on a wrong count, since ids[0] to ids[4] are indexed below.
  ASSERT_EQ(ids.size(), 5u) << list.script;
  // Set ids are given out by the engine at run time, so the expected line is put together from the
  // ids just read.
  std::string joined;
  for (engine::Handle id : ids) joined += (joined.empty() ? "" : ",") + std::to_string(id);

  // The uneven double spaces matter: this text is compared byte for byte, both in the script and
  // as the expression stored with the fifth set.
  const std::string fifth =
      "(效力级别=%#XI05% OR 效力级别=%#XK06%  OR 效力级别=%#XQ09%  OR 效力级别=%#XS10% OR 效力级别=%#XT11%)";
  EXPECT_EQ(list.script,
            "m_PreWhereList[0]=\"\";\r\n"
            "m_LibInfoList[0] = {name:\"chl\", totalrec: 8, totalkey: 0, pagesize:2, pageno: 1, reccount: 2};\r\n"
            "m_LibFldList[0]=new Array(\"id\",\"gid\",\"name\",\"fwzh\",\"fdate\",\"sdate\",\"shixiao_id\","
            "\"xiaoli_id\",\"hitcount\");\r\n"
            "m_SelectIdList[0] = " + std::to_string(list.select_id) + ";\r\n"
            "m_SubSelectId[0]=new Array(" + joined + ");\r\n"
            "m_SortRecNum[0]=5;\r\n"
            "m_SortField[0]=\"xiaoli_id\";\r\n"
            "m_SortFieldMark[0]=1;\r\n"
            "m_SortList[0]=new Array(\"效力级别=%#XA01%\",\"效力级别=%#XC02%\",\"效力级别=%#XG04%\","
            "\"效力级别=%#XE03%\",\"" + fifth + "\");\r\n"
            "m_SortNameList[0]=new Array(\"法律\",\"行政法规\",\"司法解释\",\"部门规章\","
            "\"团体规定、行业规定、军事法规、军事规章及其他\");\r\n"
            "m_SortInfoList[0]=new Array(5);\r\n"
            "m_LibRecList[0] = new Array(5);\r\n"
            "m_SortInfoList[0][0] = {name:\"chl\", totalrec: 3, totalkey: 3, pagesize:2, pageno: 1, reccount: 1};\r\n"
            "m_LibRecList[0][0] = new Array(1);\r\n"
            "m_LibRecList[0][0][0] = new Array(2,3,\"法三\",\"\",\"\",\"\",\"\",\"XA01\",0,0);\r\n"
            "m_SortInfoList[0][1] = {name:\"chl\", totalrec: 1, totalkey: 1, pagesize:2, pageno: 0, reccount: 1};\r\n"
            "m_LibRecList[0][1] = new Array(1);\r\n"
            "m_LibRecList[0][1][0] = new Array(0,4,\"条例\",\"\",\"\",\"\",\"\",\"XC02\",0,0);\r\n"
            "m_SortInfoList[0][2] = {name:\"chl\", totalrec: 0, totalkey: 0, pagesize:2, pageno: 0, reccount: 0};\r\n"
            "m_LibRecList[0][2] = new Array(0);\r\n"
            "m_SortInfoList[0][3] = {name:\"chl\", totalrec: 1, totalkey: 1, pagesize:2, pageno: 0, reccount: 1};\r\n"
            "m_LibRecList[0][3] = new Array(1);\r\n"
            "m_LibRecList[0][3][0] = new Array(0,5,\"规章\",\"\",\"\",\"\",\"\",\"XE03\",0,0);\r\n"
            "m_SortInfoList[0][4] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:2, pageno: 1, reccount: 0};\r\n"
            "m_LibRecList[0][4] = new Array(0);\r\n");

  // With an empty expression each category searches its condition alone, and its query
  // is remembered with the form preset that selects it (none for the fifth).
  EXPECT_EQ(StoredExpression(ids[0]), "效力级别=%#XA01%");
  EXPECT_EQ(StoredExpression(ids[4]), fifth);
  EXPECT_EQ(Remembered(ids[0]), "Db=chl&orderby=1&xiaoli_id=XA01&txt_xiaoli_id=法律");
  EXPECT_EQ(Remembered(ids[3]), "Db=chl&orderby=1&xiaoli_id=XE03&txt_xiaoli_id=部门规章");
  // The fifth category adds no form fields, yet the joining "&" is still appended to the query.
  EXPECT_EQ(Remembered(ids[4]), "Db=chl&orderby=1&");
  EXPECT_EQ(engine_.open_results(), 6u);  // the library's set and the five categories'
}

// Both laws have level XA01, so a total of 1 in the first category can come only from the title
// condition being joined to the category's own with "and".
TEST_F(ResultList, CategoryExpressionNarrowsTheLibrarys) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  Law(2, "物权法", "XA01");
  ResultListInput input = Input("chl", "法规标题=%合同%");
  input.mark = 1;
  search::ResultList list = Build(input);
  const std::vector<engine::Handle> ids = CategoryIds(list.script);
  ASSERT_EQ(ids.size(), 5u) << list.script;
  EXPECT_EQ(StoredExpression(ids[0]), "法规标题=%合同% and 效力级别=%#XA01%");
  EXPECT_NE(list.script.find("m_SortInfoList[0][0] = {name:\"chl\", totalrec: 1,"), std::string::npos) << list.script;
}

// A mark that has no categories for its library falls back to the plain layout, but
// m_SortFieldMark still carries the mark that was asked for.
TEST_F(ResultList, MarksWithoutPresetsGivePlainLists) {
  Open({"chl", "lar", "cas"});
  struct Case {
    const char* library;
    int mark;
  } cases[] = {{"lar", 3}, {"cas", 1}, {"chl", 2}, {"chl", 3}, {"lar", 0}};
  for (const Case& c : cases) {
    ResultListInput input = Input(c.library, "");
    input.mark = c.mark;
    // Taken anew for each case, because the counter covers all searches of the test. Exactly one
    // more means that no category was searched.
    const int searches = engine_.searches();
    search::ResultList list = Build(input);
    EXPECT_EQ(engine_.searches(), searches + 1) << c.library << c.mark;
    const std::vector<std::string> lines = {
        "m_SubSelectId[0]=new Array();", "m_SortRecNum[0]=1;", "m_SortField[0]=\"\";",
        "m_SortFieldMark[0]=" + std::to_string(c.mark) + ";", "m_SortList[0]=new Array();",
        "m_SortNameList[0]=new Array();", "m_SortInfoList[0]=new Array(1);", "m_LibRecList[0] = new Array(1);"};
    // The eight lines are joined before the search, so the check also covers their order and that
    // nothing stands between them.
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_NE(list.script.find(expected), std::string::npos) << c.library << c.mark << "\n" << list.script;
  }
}

TEST_F(ResultList, PagesOfAPlainList) {
  Open({"chl"});
  for (int gid = 1; gid <= 45; ++gid) Law(gid, "法" + std::to_string(gid), "XA01");
  struct Case {
    const char* expression;  // 45 or 40 records
    std::int32_t page, page_size;
    // The library line repeats the requested page as it came, and its reccount is the smaller of
    // page size and total, whatever the page: 20 on page 2 although 5 rows follow, 45 for size
    // 500, 0 for size 0.
    const char* info;        // pageno and reccount of m_LibInfoList
    // The group's line tells what is really shown. Page 2 of 20 starts at 40, leaving 5 of 45
    // records; page 3 starts at 60, past the end, and becomes page 0. The largest page number
    // times 500 does not fit in 32 bits and must also end up on page 0.
    const char* category;    // pageno and reccount of m_SortInfoList
    int first_record;        // record number of row 0; -1: no rows
  } cases[] = {
      {"", 2, 20, "pageno: 2, reccount: 20", "pageno: 2, reccount: 5", 40},
      {"唯一标志<41", 2, 20, "pageno: 2, reccount: 20", "pageno: 2, reccount: 0", -1},  // start = totalrec
      {"", 3, 20, "pageno: 3, reccount: 20", "pageno: 0, reccount: 20", 0},            // beyond the last page
      {"", 2147483647, 500, "pageno: 2147483647, reccount: 45", "pageno: 0, reccount: 45", 0},
      {"", 0, 0, "pageno: 0, reccount: 0", "pageno: 0, reccount: 20", 0},              // 0 counts as 20 rows
  };
  for (const Case& c : cases) {
    ResultListInput input = Input("chl", c.expression);
    input.page = c.page;
    input.page_size = c.page_size;
    search::ResultList list = Build(input);
    const std::string trace = std::string(c.expression) + " page " + std::to_string(c.page);
    EXPECT_NE(list.statistics_line.find(std::string(c.info) + "};"), std::string::npos) << trace << list.statistics_line;
    // Including the start of the m_LibRecList line ties the match to the m_SortInfoList line; the
    // library's own line is followed by m_LibFldList.
    EXPECT_NE(list.script.find(std::string(c.category) + "};\r\nm_LibRecList[0][0] = new Array("), std::string::npos)
        << trace << "\n" << list.script.substr(0, 1200);
    const std::string row0 = "m_LibRecList[0][0][0] = new Array(";
    if (c.first_record < 0) {
      EXPECT_EQ(list.script.find(row0), std::string::npos) << trace;
    } else {
      // Record numbers count from 0 over the whole set, not the page, so the row for record 40
      // begins "40,41" and has the title 法41.
      const std::string gid = std::to_string(c.first_record + 1);
      EXPECT_NE(list.script.find(row0 + std::to_string(c.first_record) + "," + gid + ",\"法" + gid + "\""),
                std::string::npos)
          << trace;
    }
  }
}

TEST_F(ResultList, ReopenShowsTheStoredSetAndExpression) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  Law(2, "物权法", "XA01");
  const engine::Handle earlier = Build(Input("chl", "法规标题=%物权%")).select_id;
  ASSERT_NE(earlier, 0);
  const int searches = engine_.searches_of("chl");

  // The new request asks for other laws than the earlier set holds, so the result shows whether
  // the stored expression or the request's own was used.
  ResultListInput input = Input("chl", "法规标题=%合同%");
  input.previous_select_id = earlier;
  search::ResultList list = Build(input);
  EXPECT_EQ(engine_.searches_of("chl"), searches) << "reopening searches nothing";
  EXPECT_EQ(list.select_id, earlier);
  EXPECT_EQ(list.expression, "法规标题=%物权%");
  EXPECT_TRUE(list.script.starts_with("m_PreWhereList[0]=\"法规标题=%物权%\";\r\n")) << list.script;
  EXPECT_NE(list.script.find("m_LibRecList[0][0][0] = new Array(0,2,\"物权法\""), std::string::npos) << list.script;

  // Earlier conditions make it a new search within the earlier one.
  input.pre_expression = "法规标题=%法%";
  list = Build(input);
  EXPECT_EQ(engine_.searches_of("chl"), searches + 1);
  EXPECT_NE(list.select_id, earlier);
  EXPECT_EQ(list.expression, "法规标题=%合同%");
}

TEST_F(ResultList, SetsGoneOrOfAnotherLibraryDoNotReopen) {
  Open({"chl", "lar"});
  Law(1, "合同法", "XA01");
  Append("lar", "唯一标志=16777217\n法规标题=某省合同条例");
  const engine::Handle lar_set = Build(Input("lar", "")).select_id;
  const engine::Handle freed = Build(Input("chl", "")).select_id;
  engine_.FreeResult(freed);
  // An unchanged count at the end shows that a set which cannot be reopened is reported, not
  // quietly replaced by a new search.
  const int searches = engine_.searches_of("chl");
  // Three ways to fail: a set that is open but belongs to lar, one that was released, and a number
  // that stands for no set here. All give the same message.
  for (engine::Handle id : {lar_set, freed, engine::Handle{123456789}}) {
    ResultListInput input = Input("chl", "");
    input.previous_select_id = id;
    search::ResultList list = Build(input);
    EXPECT_EQ(list.select_id, 0) << id;
    EXPECT_EQ(list.script, "m_ErrorInfo=\"查询失败chl.原因:" + std::string(engine::error_texts::kResultGone) +
                               "系统将退出\";\r\n")
        << id;
    EXPECT_TRUE(list.statistics_line.empty());
  }
  EXPECT_EQ(engine_.searches_of("chl"), searches);
}

TEST_F(ResultList, FailedSearchIsOneLineWithTheEnginesReason) {
  Open({"chl"});
  // The bracket is never closed, so the engine itself refuses the expression; no failure is
  // scripted here.
  search::ResultList list = Build(Input("chl", "(法规标题=%合同%"));
  EXPECT_EQ(list.select_id, 0);
  EXPECT_TRUE(list.script.starts_with("m_ErrorInfo=\"查询失败chl.原因:")) << list.script;
  EXPECT_TRUE(list.script.ends_with("系统将退出\";\r\n")) << list.script;
  EXPECT_NE(list.script.find("括号"), std::string::npos) << list.script;
  // The first line break found is the one that ends the script, so an engine text with breaks of
  // its own would fail here.
  EXPECT_EQ(list.script.find("\r\n"), list.script.size() - 2) << "one line";
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ResultList, ErrorTextLosesTheSetupPathAndIsEscapedForScript) {
  Open({"chl"});
  engine_.fail_search = 1;
  // Puts the setup path, quotes and a tag in one text. The path is replaced by a fixed label and
  // the quotes get backslashes, while "<b>" passes unchanged.
  engine_.scripted_error = "打不开 " + dir_.path() + "/chl/\"x\"<b>";
  search::ResultList list = Build(Input("chl", ""));
  EXPECT_EQ(list.script, "m_ErrorInfo=\"查询失败chl.原因:打不开 [安装目录]/chl/\\\"x\\\"<b>系统将退出\";\r\n");
}

TEST_F(ResultList, FailedCategorySearchReleasesTheCategoriesBeforeIt) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  engine_.fail_search = 4;  // the library's search, two categories, then the third fails
  ResultListInput input = Input("chl", "");
  input.mark = 1;
  input.query = "Db=chl&orderby=1";
  search::ResultList list = Build(input);
  // The id is filled in although the script ends in an error, because the library's own search
  // succeeded; a caller cannot take a non-zero id as proof of a complete list.
  ASSERT_NE(list.select_id, 0);
  // Everything before the error line. It must end with m_SelectIdList, so no category line is
  // written before all category searches have succeeded. Releasing the earlier sets overwrites the
  // engine's error text, so the reason has to be copied first.
  const std::string lines_one_to_four = list.script.substr(0, list.script.find("m_ErrorInfo="));
  EXPECT_TRUE(lines_one_to_four.ends_with("m_SelectIdList[0] = " + std::to_string(list.select_id) + ";\r\n"))
      << list.script;
  // The reason is the failed search's, not what a later call left behind.
  EXPECT_EQ(list.script.substr(lines_one_to_four.size()),
            "m_ErrorInfo=\"查询失败chl.原因:scripted failure系统将退出\";\r\n");
  EXPECT_EQ(engine_.open_results(), 1u) << "only the library's own set stays";
}

TEST_F(ResultList, ListThatKeepsNoSetsReleasesThemAndWritesZeroIds) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  for (int mark : {0, 1}) {
    ResultListInput input = Input("chl", "");
    input.keep_results = false;
    input.mark = mark;
    input.page_size = 5;
    // A value other than 0 shows that the first index of the script arrays follows the input.
    input.index = 2;
    search::ResultList list = Build(input);
    // Here the id is only a sign of success: its set is already released, which is why the script
    // gets 0 and the page cannot reopen it.
    EXPECT_NE(list.select_id, 0) << "the search succeeded";
    EXPECT_NE(list.script.find("m_SelectIdList[2] = 0;\r\n"), std::string::npos) << list.script;
    EXPECT_NE(list.script.find(mark ? "m_SubSelectId[2]=new Array(0,0,0,0,0);\r\n" : "m_SubSelectId[2]=new Array();\r\n"),
              std::string::npos)
        << list.script;
    // Rows are still complete, so they must be read before the sets are released.
    EXPECT_NE(list.script.find("m_LibRecList[2][0][0] = new Array(0,1,\"合同法\""), std::string::npos) << list.script;
    EXPECT_EQ(engine_.open_results(), 0u) << mark;
  }
  // Counted from now: the library's search, the first category's, then the second category's
  // fails. Unlike a list that keeps its sets, this one must release the library's set on failure
  // too.
  engine_.fail_search = engine_.searches() + 3;  // a category search fails
  ResultListInput input = Input("chl", "");
  input.keep_results = false;
  input.mark = 1;
  EXPECT_NE(Build(input).script.find("m_ErrorInfo="), std::string::npos);
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ResultList, PassagesOfEachRow) {
  Open({"chl"}, "edn15fontcolor=00FF00\n");
  Law(1, "合同法", "XA01", "第一条　为了保护合同当事人的合法权益，制定本法。第二条 合同是\"协议\"。");
  Law(2, "物权法", "XA01", "没有那个词。");
  ResultListInput input = Input("chl", "全文=合同");
  // Allows two passages per row. Both hits of the first law end up in one string, each led by
  // "..."; the second law lacks the word and is not in the result at all.
  input.snippets = 2;
  search::ResultList list = Build(input);
  // Runs to the end of the script, so the comparison also shows that the passages come last. If
  // the line were absent, substr would throw and fail the test.
  const std::string passages = list.script.substr(list.script.find("m_ZaiYaoContent[0] = "));
  EXPECT_EQ(passages,
            "m_ZaiYaoContent[0] = new Array(1);\r\n"
            "m_ZaiYaoContent[0][0] = new Array(1);\r\n"
            // The record text's own anchors stay; the passage ends with the full stop.
            "m_ZaiYaoContent[0][0][0] = new Array(\" ...为了保护<a name=m_font_0><\\/a><a href=#m_font_1>"
            "<font class=font_key>合同<\\/font><\\/a>当事人的合法权益，制定本法。 "
            "...<font class=font_key>合同<\\/font>是\\\"协议\\\"。  \");\r\n");

  // Without a full-text condition no text is read, and the lines stay.
  input.expression = "法规标题=%法%";
  list = Build(input);
  EXPECT_TRUE(list.script.ends_with("m_ZaiYaoContent[0][0] = new Array(2);\r\n"
                                    "m_ZaiYaoContent[0][0][0] = new Array(\"  \");\r\n"
                                    "m_ZaiYaoContent[0][0][1] = new Array(\"  \");\r\n"))
      << list.script;
}

}  // namespace
}  // namespace lawsearch::search
