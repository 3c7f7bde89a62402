/*
 * Runs the page handlers on a temporary installation and compares the script block each page
 * carries. WriteSettings prepares the settings file and chooses whether the engine start succeeds;
 * the first call of Ext then builds the extension, which the rest of the test shares. Run passes a
 * handler that extension and a fresh request context and returns the body, from which ScriptBlock
 * cuts the script. Expected blocks are put together from the list built by the same extension plus
 * the lines a page adds. The last tests let the start fail and check the error texts shown
 * instead.
 */
#include "catalogue/pages/library_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/library_list.h"
#include "frame/page_template.h"
#include "support/fake_engine.h"

namespace lawsearch::catalogue {
namespace {

namespace fs = std::filesystem;

using frame::Context;
using frame::LoadBuiltinTemplate;
using frame::Request;
using frame::SearchExtension;
using frame::Settings;

// An installation in a temporary directory: settings file, an engine holding the tables
// chl and jin and a view of lar and an unknown table, and no templates of its own (the
// built-in copies serve).
class Installation : public ::testing::Test {
 protected:
  // The weblaw directory is made but left empty, so pages use the built-in templates until a test
  // writes a file there.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("library_pages_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "weblaw");
    WriteSettings("");
  }
  // The extension is released first, while the directory and the settings it was built on still
  // exist.
  void TearDown() override {
    ext_.reset();
    fs::remove_all(dir_);
  }

  // Must be called before the first Ext, which builds the extension once and keeps it. The choice
  // in with_engine is not written to the file but kept in failing_ for Ext to read. The date
  // 2999.01.01 lies after today's, so the blocks do not change from day to day.
  void WriteSettings(const std::string& update_auto, bool with_engine = true) {
    std::ofstream out(dir_ / "settings.ini", std::ios::binary);
    out << "[Software\\Velquist]\n";
    out << "edn15setuppath=" << dir_.string() << "\n";
    failing_ = !with_engine;
    out << "edn15lastupdate=2999.01.01\n";
    out << "edn15updateauto=" << update_auto << "\n";
  }

  // Built on first use so that a test can call WriteSettings again after SetUp. The tables or the
  // error texts are set before the extension is constructed, because its start already uses the
  // engine.
  SearchExtension& Ext() {
    if (!ext_) {
      settings_ = std::make_unique<Settings>((dir_ / "settings.ini").string());
      if (failing_) {
        // The start fails, with an error text that changes from one reading to the next.
        engine_.init_everywhere = false;
        engine_.error_texts = {"引擎错误1", "引擎错误2", "引擎错误3"};
      } else {
        engine_.tables = {{"chl", 5, "", {}, {}}, {"jin", 3, "", {}, {}}, {"lawview", 0, "lar,,xyz", {}, {}}};
      }
      ext_ = std::make_unique<SearchExtension>(engine_, *settings_);
    }
    return *ext_;
  }

  template <typename Handler, typename... Args>
  std::string Run(Handler handler, Args&&... args) {
    Request request;
    request.method = "GET";
    Context ctx(request);
    handler(Ext(), ctx, std::forward<Args>(args)...);
    return ctx.TakeResponse().body;
  }

  // The script block the page carries at its marker.
  static std::string ScriptBlock(const std::string& page) {
    // The opening tag and its newline take 9 characters, which are skipped so that the block
    // starts at var. A missing block gives a text that equals no expected block. A closing tag
    // inside a value is written as <\/script> and so does not end the search early.
    std::size_t at = page.find("<script>\nvar m_ShowLibList");
    if (at == std::string::npos) return "(no block)";
    at += 9;
    return page.substr(at, page.find("</script>\n", at) - at);
  }

  std::string List(std::string_view filter) { return catalogue::BuildLibraryList(Ext(), filter); }
  std::string Standard() { return List(catalogue::StandardLibraryFilter()); }

  fs::path dir_;
  bool failing_ = false;
  std::unique_ptr<Settings> settings_;
  lawsearch::testing::FakeEngine engine_;
  std::unique_ptr<SearchExtension> ext_;
};

// The view lawview has the members lar, an empty entry and xyz; only lar is listed. The setting 1
// appears in the script as a bare number.
TEST_F(Installation, LibInfoWritesListAndVersionBlock) {
  WriteSettings("1");
  std::string page = Run(ShowLibInfo);
  EXPECT_EQ(Standard(),
            "var m_ShowLibList = new Array(\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",5,"
            "\"jin\",\"jin\",\"实务指南\",3,\"lar\",\"lawview\",\"中国地方法规规章库\",0);\r\n"
            "var m_UpdateTime =\"29990101\";\r\n");
  EXPECT_EQ(ScriptBlock(page), Standard() + "var m_sPubVer = \"2009_3\";\r\nvar m_UpdateAuto = 1;\r\n");
  EXPECT_NE(page.find("<!--Read from resource-->"), std::string::npos);
}

TEST_F(Installation, EmptyUpdateAutoIsWrittenAsZero) {
  std::string page = Run(ShowLibInfo);
  EXPECT_EQ(ScriptBlock(page), Standard() + "var m_sPubVer = \"2009_3\";\r\nvar m_UpdateAuto = 0;\r\n");
}

TEST_F(Installation, WebNavBuiltinCarriesNoScriptBlock) {
  std::string page = Run(ShowWebNav);
  // The installation has no such file, so the built-in copy is loaded for the path; the page must
  // equal it unchanged.
  EXPECT_EQ(page, LoadBuiltinTemplate((dir_ / "weblaw" / "webnav.asp").string()));
  EXPECT_EQ(page.find("m_ShowLibList"), std::string::npos);
}

TEST_F(Installation, InstallationTemplateIsUsed) {
  std::ofstream(dir_ / "weblaw" / "webnav.asp", std::ios::binary) << "<p>\r\n<!scriptcontent></p>\r\n";
  std::string page = Run(ShowWebNav);
  // The line ends of the template become plain newlines, while those inside the inserted block
  // stay as \r\n. The script element takes the place of the marker.
  EXPECT_EQ(page, "<p>\n<script>\n" + Standard() + "var m_sPubVer = \"2009_3\";\r\nvar m_UpdateAuto = 0;\r\n</script>\n</p>\n");
}

// The library comes from the request, so quotes and </ are escaped for the script. The lone byte
// D6 is not valid UTF-8 and becomes a question mark.
TEST_F(Installation, ComplexFormAndItsFrameCarryTheLibrary) {
  struct Case {
    std::string lib;
    std::string line;
  };
  const Case cases[] = {
      {"", "m_CurLib=\"\";\r\n"},
      {"chl", "m_CurLib=\"chl\";\r\n"},
      {"x\"</script>", "m_CurLib=\"x\\\"<\\/script>\";\r\n"},
      {"\xD6\"", "m_CurLib=\"?\\\"\";\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptBlock(Run(ShowComplexSearchForm, c.lib)), Standard() + c.line) << c.lib;
    EXPECT_EQ(ScriptBlock(Run(LibNavInComplex, c.lib)), Standard() + c.line) << c.lib;
  }
  EXPECT_NE(Run(ShowComplexSearchForm, std::string("chl")).find("js/catalogue.js"), std::string::npos);
}

// A missing Db means fnln. A sort_id_type that is missing, 0 or negative becomes 1, while 3x is
// kept with its tail. Escapes such as %22 are decoded before the value is escaped for the script.
TEST_F(Installation, CaseFormDefaultsAndShowType) {
  struct Case {
    const char* raw;
    const char* lib;
    const char* show_type;
  };
  const Case cases[] = {
      {"", "fnln", "1"},
      {"Db=fnln&sort_id_type=0", "fnln", "1"},
      {"Db=fnln&sort_id_type=3x", "fnln", "3x"},
      {"Db=cas&sort_id_type=2", "cas", "2"},
      {"sort_id_type=-4", "fnln", "1"},
      {"Db=%D6%22;x&sort_id_type=2%22", "?\\\";x", "2\\\""},
  };
  for (const Case& c : cases) {
    std::string expected = Standard() + "m_CurLib=\"" + c.lib + "\";\r\nm_LibCount=1;\r\nm_ShowType=\"" +
                           c.show_type + "\";\r\n";
    EXPECT_EQ(ScriptBlock(Run(ShowCaseSearchForm, std::string_view(c.raw))), expected) << c.raw;
  }
}

TEST_F(Installation, JinPagesAdmitTheRequestedLibrary) {
  // The expected filter is the standard one followed by a hash and the Db value; with an empty Db
  // the hash alone is added.
  std::string filter = catalogue::StandardLibraryFilter() + "#jin";
  EXPECT_EQ(ScriptBlock(Run(ShowJinIndex, std::string_view("Db=jin"))), List(filter) + "m_CurLib=\"jin\";\r\n");
  EXPECT_EQ(ScriptBlock(Run(ShowJinList, std::string_view("Db=jin&sort_id=002"))),
            List(filter) + "m_CurLib=\"jin\";\r\nvar m_Sort_id=\"002\";\r\n");
  EXPECT_EQ(ScriptBlock(Run(ShowJinList, std::string_view(""))),
            List(catalogue::StandardLibraryFilter() + "#") + "m_CurLib=\"\";\r\nvar m_Sort_id=\"\";\r\n");
}

TEST_F(Installation, NavInListFilterAdmitsNoLibrary) {
  std::string block = ScriptBlock(Run(NavInList, std::string_view("Db=chl")));
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The filter #newlaw# has its only match at the first byte, which does not count, so
  // even the requested chl is not listed, though m_CurLib still names it.
  EXPECT_EQ(block.rfind("var m_ShowLibList = new Array();\r\nvar m_UpdateTime =\"29990101\";\r\n", 0), 0u) << block;
  EXPECT_EQ(block, List("#newlaw#") + "m_CurLib=\"chl\";\r\n");
}

TEST_F(Installation, FailedStartUpStoresAndShowsTheEngineError) {
  WriteSettings("", /*with_engine=*/false);
  SearchExtension& ext = Ext();
  const std::string gate = "<br>系统错误信息提示(check grant):";
  // The stored text ends with the setup path (the log shows it); pages leave it out.
  EXPECT_EQ(ext.m_strStartupError, "引擎错误1连接数据库出错!(Net)" + dir_.string());
  // An engine text with markup that names a directory of the installation.
  const std::string engine_text = "<b>" + dir_.string() + "/lawfile</b>";
  // The start has already read the text at index 0, so this is the one the next page reads. Each
  // of the two pages shows the stored error, then reads the engine's next text, shows that and
  // stores it for the page after.
  engine_.error_texts[1] = engine_text;
  const std::string engine_text_shown = "&lt;b&gt;[安装目录]/lawfile&lt;/b&gt;";
  EXPECT_EQ(Run(ShowLibInfo), gate + "引擎错误1连接数据库出错!(Net)" +
                                  " ShowLibInfo Error<br> m_sErrorString=" + engine_text_shown);
  EXPECT_EQ(ext.m_strStartupError, engine_text);
  // ShowWebNav writes the same words.
  EXPECT_EQ(Run(ShowWebNav), gate + engine_text_shown + " ShowLibInfo Error<br> m_sErrorString=引擎错误3");
  EXPECT_EQ(ext.m_strStartupError, "引擎错误3");
}

// These four pages return the gate text alone. It is the same each time because, unlike
// ShowLibInfo, they do not replace the stored error with a newly read one.
TEST_F(Installation, GatedPagesStopOnFailedStartUp) {
  WriteSettings("", /*with_engine=*/false);
  std::string gate = "<br>系统错误信息提示(check grant):引擎错误1连接数据库出错!(Net)";
  EXPECT_EQ(Run(ShowComplexSearchForm, std::string("chl")), gate);
  EXPECT_EQ(Run(LibNavInComplex, std::string("chl")), gate);
  EXPECT_EQ(Run(NavInList, std::string_view("Db=chl")), gate);
  EXPECT_EQ(Run(ShowCaseSearchForm, std::string_view("")), gate);
  // No gate: the page is built with the empty list of an unconnected engine.
  EXPECT_EQ(ScriptBlock(Run(ShowJinIndex, std::string_view("Db=jin"))),
            "var m_ShowLibList = new Array();\r\nvar m_UpdateTime=\"20030101\";\r\nm_CurLib=\"jin\";\r\n");
}

}  // namespace
}  // namespace lawsearch::catalogue
