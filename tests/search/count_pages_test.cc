// The count pages over the real engine: their exact lines, the counts equal to what the
// result page's search of the same library finds, the Db default, libraries that are not
// searched, expansion for this request only; over the fake engine: every set released.
#include "search/count_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "catalogue/library_list.h"
#include "catalogue/library_schema.h"
#include "frame/query_params.h"
#include "page_installation.h"
#include "query/form_echo.h"
#include "support/fake_engine.h"
#include "support/installation.h"

namespace lawsearch::search {
namespace {

class CountPages : public testing::PageInstallation {
 protected:
  void SetUp() override {
    Open({"chl", "lar", "ping", catalogue::kPackageLogTable});
    StartExtension();
  }

  std::string Count(std::string_view raw) { return Script(Run(LibInfoInMultiResult, raw)); }

  // What every count page starts with: the library list, the keyword echo and the form echo.
  std::string Head(std::string_view raw, std::string_view name, std::string_view fulltext) {
    return catalogue::BuildLibraryList(*ext_, catalogue::StandardLibraryFilter()) + "var m_PreName=\"" +
           std::string(name) + "\";\r\nvar m_PreFulltext=\"" + std::string(fulltext) + "\";\r\n" +
           query::EchoFormValues(*ext_, "SimpleSearch", frame::DecodeRawQuery(raw));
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

  // The records of `table` that `expression` finds.
  int Found(std::string_view table, std::string_view expression) {
    engine::ResultInfo info;
    engine::Handle set = engine_->Search(connection_.m_hConnection, &info, table, expression, "");
    EXPECT_GT(set, 0) << expression << ": " << engine_->EngineErrorText(256);
    engine_->FreeResult(set);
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

TEST_F(CountPages, ItemsThatAreNoLibraryAreNotSearched) {
  // The package log holds a record: a search of it would count one.
  Append(catalogue::kPackageLogTable, "PackId=1\nPackFileName=p1\nPackUpTime=2020");
  Append("chl", "唯一标志=1\n法规标题=合同法");
  std::string script = Count("Db=chl;PackUpIdLog;nosuch%22lib");
  EXPECT_NE(script.find("var m_LibCount=3;\r\nm_PreLibList=\"chl;PackUpIdLog;nosuch\\\"lib\";\r\n"
                        "var m_LibInfoList=new Array(3);\r\n" +
                        Line(0, "chl", 1, 0, 1) + Line(1, "PackUpIdLog", 0, 0, 0) + Line(2, "nosuch\\\"lib", 0, 0, 0)),
            std::string::npos)
      << script;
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
    EXPECT_FALSE(engine_->ExpansionOn(ext_->m_engine.m_hConnection)) << c.raw;
  }
}

TEST_F(CountPages, ScriptValuesAreEscaped) {
  std::string script = Count("Db=chl&name=a%22b%3C/script%3E");
  EXPECT_NE(script.find("var m_PreName=\"a\\\"b<\\/script>\";\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("var m_PrevSearchExp=\"name=a\\\"b<\\/script>$$$$$fulltext=\";\r\n"), std::string::npos);
}

TEST_F(CountPages, StopAtTheStartUpGate) {
  StartExtension("wrongaccess1");
  ASSERT_FALSE(ext_->m_strStartupError.empty());
  for (auto handler : {LibInfoInMultiResult, NavInComplex}) {
    std::string page = Run(handler, std::string_view("Db=chl"));
    EXPECT_TRUE(page.starts_with("<br>系统错误信息提示(check grant):")) << page;
    EXPECT_EQ(page.find("m_LibInfoList"), std::string::npos);
  }
}

TEST(CountPagesReleases, EveryCountSet) {
  lawsearch::testing::FakeEngine engine;
  engine.tables = {{"chl", 2, "", {"唯一标志"}, {{{"唯一标志", "1"}}, {{"唯一标志", "2"}}}}};
  test_support::TempDir dir;
  test_support::WriteBytes(dir.path() / "settings.ini", "[Software\\Velquist]\nedn15setuppath=" + dir.path().string() + "\n");
  test_support::WriteBytes(dir.path() / "weblaw" / "LibInfoInMultiResult.asp", "<!scriptcontent>");
  frame::Settings settings((dir.path() / "settings.ini").string());
  frame::SearchExtension ext(engine, settings);
  frame::Request request;
  frame::Context ctx(request);
  // No form values: the fake finds every record for the empty expression.
  LibInfoInMultiResult(ext, ctx, "Db=chl;chl");
  EXPECT_NE(ctx.TakeResponse().body.find("m_LibInfoList[1]={name:\"chl\", totalrec: 2,"), std::string::npos);
  EXPECT_EQ(engine.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::search
