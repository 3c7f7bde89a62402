// The count pages over the real engine: their exact lines, the counts equal to what the
// result page's search of the same library finds, the Db default, libraries that are not
// searched, expansion for this request only, every count set released.
#include "search/pages/count_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/library_list.h"
#include "catalogue/library_schema.h"
#include "frame/query_params.h"
#include "page_installation.h"
#include "query/form_echo.h"
#include "support/installation.h"

namespace lawsearch::search {
namespace {

class CountPages : public testing::PageInstallation {
 protected:
  void SetUp() override {
    Open({"chl", "lar", "ping", catalogue::kPackageLogTable});
  }

  std::string Count(std::string_view raw) { return Script(Run(LibInfoInMultiResult, raw)); }

  // What every count page starts with: the library list, the keyword echo and the form echo.
  std::string Head(std::string_view raw, std::string_view name, std::string_view fulltext) {
    return catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter()) + "var m_PreName=\"" +
           std::string(name) + "\";\r\nvar m_PreFulltext=\"" + std::string(fulltext) + "\";\r\n" +
           query::EchoFormValues(ext(), "SimpleSearch", frame::DecodeRawQuery(raw));
  }

  // The lines after the count lines for `library` and the echoed keywords and numbers.
  static std::string Tail(std::string_view library, std::string_view name, std::string_view fulltext,
                          std::string_view numbers = "var m_ZaiYaoNum=0;\r\nvar m_Extend=0;\r\nvar m_Orderby=0;\r\n") {
    return "m_CurLib=\"" + std::string(library) + "\";\r\nvar m_PrevSearchExp=\"name=" + std::string(name) +
           "$$$$$fulltext=" + std::string(fulltext) + "\";\r\n" + std::string(numbers);
  }

  static std::string Line(int i, std::string_view library, int records, int keys, int reccount) {
    return "m_LibInfoList[" + std::to_string(i) + "]={name:\"" + std::string(library) + "\", totalrec: " +
           std::to_string(records) + ", totalkey: " + std::to_string(keys) +
           ", pagesize:20, pageno: 0, reccount: " + std::to_string(reccount) + "};\r\n";
  }

  // The searches a count page makes besides its counts (the library list's own).
  int SearchesOfAPageWithoutLibraries() {
    const int before = engine_.searches();
    Count("PreSearchWhere=日期");
    return engine_.searches() - before;
  }

  // The records of `table` that `expression` finds.
  int Found(std::string_view table, std::string_view expression) {
    engine::ResultInfo info;
    engine::Handle set = engine_.Search(ext().m_engine.m_hConnection, &info, table, expression, "");
    EXPECT_GT(set, 0) << expression << ": " << engine_.EngineErrorText(256);
    engine_.FreeResult(set);
    return info.records;
  }
};

TEST_F(CountPages, TwoLibrariesWithAFullTextWord) {
  Append("chl", "唯一标志=1\n法规标题=合同法\n全文=合同违约");
  Append("chl", "唯一标志=2\n法规标题=劳动法\n全文=劳动合同，合同期限");
  Append("chl", "唯一标志=3\n法规标题=婚姻法\n全文=婚姻");
  Append("lar", "唯一标志=4\n法规标题=条例\n全文=合同");
  const std::string raw = "Db=chl;lar&fulltext=合同&zaiyao=on&zaiyaonum=3&orderby=2";
  const std::string head = Head(raw, "", "合同");
  const std::string expected = head +
                               "var m_PreWhere=\"\";\r\nvar m_SelectId=0;\r\nvar m_LibCount=2;\r\n"
                               "m_PreLibList=\"chl;lar\";\r\nvar m_LibInfoList=new Array(2);\r\n" +
                               Line(0, "chl", 2, 3, 2) + Line(1, "lar", 1, 1, 1) +
                               Tail("chl", "", "合同", "var m_ZaiYaoNum=3;\r\nvar m_Extend=0;\r\nvar m_Orderby=2;\r\n");
  EXPECT_EQ(Count(raw), expected);
  // The advanced search's frame writes the same lines into its own template.
  EXPECT_EQ(Script(Run(NavInComplex, std::string_view(raw))), expected);
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(CountPages, PreviousSearchNarrowsAndEchoes) {
  Append("chl", "唯一标志=1\n法规标题=合同法\n全文=合同违约");
  Append("chl", "唯一标志=2\n法规标题=合同条例\n全文=合同期限");
  Append("chl", "唯一标志=3\n法规标题=劳动法\n全文=违约");
  // Titles with 合同 (the previous search) and text with 违约 (this one), empty items of Db skipped.
  const std::string raw = "Db=;chl;&name=&fulltext=违约&SearchExp=name=合同$$$$$fulltext=&zaiyaonum=4";
  EXPECT_EQ(Count(raw), Head(raw, " 合同", "违约") +
                            "var m_PreWhere=\"\";\r\nvar m_SelectId=0;\r\nvar m_LibCount=1;\r\n"
                            "m_PreLibList=\";chl;\";\r\nvar m_LibInfoList=new Array(1);\r\n" +
                            Line(0, "chl", 1, 2, 1) + Tail("chl", " 合同", "违约"));
}

TEST_F(CountPages, RecordCountCappedAtOnePage) {
  for (int gid = 1; gid <= 15; ++gid) Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=合同" + std::to_string(gid));
  for (int gid = 16; gid <= 40; ++gid) Append("lar", "唯一标志=" + std::to_string(gid) + "\n法规标题=合同" + std::to_string(gid));
  std::string script = Count("Db=chl;lar&name=合同");
  EXPECT_NE(script.find(Line(0, "chl", 15, 15, 15)), std::string::npos) << script;
  EXPECT_NE(script.find(Line(1, "lar", 25, 25, 20)), std::string::npos) << script;
}

TEST_F(CountPages, EmptyDbCountsChlUnlessTheConditionsHoldADate) {
  Append("chl", "唯一标志=1\n法规标题=合同法");
  Append("lar", "唯一标志=2\n法规标题=合同条例");
  std::string raw = "name=合同&PreSearchWhere=法规标题=%合同%";
  EXPECT_EQ(Count(raw), Head(raw, "合同", "") +
                            "var m_PreWhere=\"\";\r\nvar m_SelectId=0;\r\nvar m_LibCount=1;\r\n"
                            "m_PreLibList=\"chl\";\r\nvar m_LibInfoList=new Array(1);\r\n" +
                            Line(0, "chl", 1, 1, 1) + Tail("chl", "合同", ""));
  raw = "name=合同&PreSearchWhere=发布日期>2000";
  EXPECT_EQ(Count(raw), Head(raw, "合同", "") +
                            "var m_PreWhere=\"\";\r\nvar m_SelectId=0;\r\nvar m_LibCount=0;\r\n"
                            "m_PreLibList=\"\";\r\nvar m_LibInfoList=new Array(0);\r\n" +
                            Tail("", "合同", ""));
}

TEST_F(CountPages, CountsEqualTheResultListsSearch) {
  // ping's result list adds its fixed condition (评析 in the text, decided before 2002).
  Append("ping", "唯一标志=1\n案例标题=合同纠纷\n全文=评析：合同\n终审日期=2001.05.01");
  Append("ping", "唯一标志=2\n案例标题=合同纠纷二\n全文=合同\n终审日期=2001.05.01");
  Append("ping", "唯一标志=3\n案例标题=合同纠纷三\n全文=评析\n终审日期=2005.05.01");
  ASSERT_EQ(Found("ping", "案例标题=%合同% and (全文=%评析%) AND (终审日期<2002)"), 1);
  std::string script = Count("Db=ping&name=合同");
  EXPECT_NE(script.find(Line(0, "ping", 1, 2, 1)), std::string::npos) << script;
}

TEST_F(CountPages, DbWithACodeThatIsNoLibraryIsRefusedUnsearched) {
  // The package log holds a record: a search of it would count one.
  Append(catalogue::kPackageLogTable, "PackId=1\nPackFileName=p1\nPackUpTime=2020");
  Append("chl", "唯一标志=1\n法规标题=合同法");
  const int others = SearchesOfAPageWithoutLibraries();
  struct Case {
    const char* raw;
    const char* db;  // as echoed
  } cases[] = {
      {"Db=PackUpIdLog", "PackUpIdLog"},
      {"Db=chl;tempgidlist", "chl;tempgidlist"},
      {"Db=chl;;nosuch%22lib", "chl;;nosuch\\\"lib"},
  };
  for (const Case& c : cases) {
    const int before = engine_.searches();
    const std::string raw = std::string(c.raw) + "&name=合同";
    const std::string script = Count(raw);
    EXPECT_EQ(engine_.searches() - before, others) << c.raw;
    EXPECT_EQ(script, Head(raw, "合同", "") +
                              "var m_PreWhere=\"\";\r\nvar m_SelectId=0;\r\nvar m_LibCount=0;\r\n"
                              "m_PreLibList=\"" + std::string(c.db) + "\";\r\nvar m_LibInfoList=new Array(0);\r\n"
                              "m_ErrorInfo=\"查询失败" + c.db + ".原因:Db中有不是本系统检索库的代码。系统将退出\";\r\n" +
                              Tail("", "合同", ""));
  }
  // Only empty items: nothing to count, and nothing wrong either.
  EXPECT_EQ(Count("Db=;;").find("m_ErrorInfo"), std::string::npos);
}

TEST_F(CountPages, ExtendExpandsThisRequestsCountsOnly) {
  test_support::WriteBytes(dir_.path() + "/system/synonyms.txt", "合同,合约\n");
  Append("chl", "唯一标志=1\n全文=合同");
  Append("chl", "唯一标志=2\n全文=合约");
  struct Case {
    const char* raw;
    int records;
    const char* extend_line;
  } cases[] = {
      {"Db=chl&fulltext=合同", 1, "var m_Extend=0;\r\n"},
      {"Db=chl&fulltext=合同&extend=1", 2, "var m_Extend=1;\r\n"},
      {"Db=chl&fulltext=合同&extend=0", 1, "var m_Extend=0;\r\n"},
  };
  for (const Case& c : cases) {
    std::string script = Count(c.raw);
    EXPECT_NE(script.find("m_LibInfoList[0]={name:\"chl\", totalrec: " + std::to_string(c.records) + ","),
              std::string::npos)
        << c.raw << "\n" << script;
    EXPECT_NE(script.find(c.extend_line), std::string::npos) << c.raw;
    // Off again for whatever this thread runs next.
    EXPECT_FALSE(engine_.ExpansionOn(ext().m_engine.m_hConnection)) << c.raw;
  }
}

TEST_F(CountPages, ScriptValuesAreEscaped) {
  std::string script = Count("Db=chl&name=a%22b%3C/script%3E");
  EXPECT_NE(script.find("var m_PreName=\"a\\\"b<\\/script>\";\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("var m_PrevSearchExp=\"name=a\\\"b<\\/script>$$$$$fulltext=\";\r\n"), std::string::npos);
}

TEST_F(CountPages, StopAtTheStartUpGate) {
  ext().m_strStartupError = "引擎错误";
  for (auto handler : {LibInfoInMultiResult, NavInComplex}) {
    EXPECT_EQ(Run(handler, std::string_view("Db=chl")), "<br>系统错误信息提示(check grant):引擎错误");
  }
  EXPECT_EQ(engine_.searches(), 0);
}

TEST_F(CountPages, FailedCountIsZeroAndLeavesNothingOpen) {
  Append("chl", "唯一标志=1\n法规标题=合同法");
  Append("lar", "唯一标志=2\n法规标题=合同条例");
  // The page's first count search fails.
  const int others = SearchesOfAPageWithoutLibraries();
  engine_.fail_search = engine_.searches() + others + 1;
  std::string script = Count("Db=chl;lar&name=合同");
  EXPECT_NE(script.find(Line(0, "chl", 0, 0, 0) + Line(1, "lar", 1, 1, 1)), std::string::npos) << script;
  EXPECT_EQ(engine_.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::search
