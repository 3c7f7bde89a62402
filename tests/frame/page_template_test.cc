#include "frame/page_template.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lawsearch::frame {
namespace {

namespace fs = std::filesystem;

class TemplateDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("page_template_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir_;
};

std::string Resource(int number) {
  std::string text;
  LoadHtmlResource(&text, number);
  return text;
}

TEST_F(TemplateDir, FileIsUsedAsTextWithoutResourceComment) {
  std::string path = Write("ShowLibInfo.asp", "<p>a\r\nb\rc\r\r\n</p>\r\n");
  EXPECT_EQ(LoadTemplate(path), "<p>a\nb\rc\r\n</p>\n");
}

TEST_F(TemplateDir, EmptyFileGivesEmptyTemplate) {
  EXPECT_EQ(LoadTemplate(Write("ShowLibInfo.asp", "")), "");
}

TEST_F(TemplateDir, MissingFileOrDirectoryFallsBackToBuiltinCopy) {
  std::string missing = (dir_ / "ShowLibInfo.asp").string();
  EXPECT_EQ(LoadTemplate(missing), Resource(103) + "<!--Read from resource-->");
  fs::create_directories(dir_ / "ShowJinList.asp");
  EXPECT_EQ(LoadTemplate((dir_ / "ShowJinList.asp").string()), Resource(141) + "<!--Read from resource-->");
}

// A template saved under another case of its name is the installation's copy; only
// its own folder is looked in, and the name as written wins.
TEST_F(TemplateDir, FileNameIsMatchedWithoutCaseInItsFolder) {
  Write("showlibinfo.asp", "lower");
  EXPECT_EQ(LoadTemplate((dir_ / "ShowLibInfo.asp").string()), "lower");
  Write("ShowLibInfo.asp", "exact");
  EXPECT_EQ(LoadTemplate((dir_ / "ShowLibInfo.asp").string()), "exact");
  // Neither a same-named file in a folder below nor one above is taken.
  fs::create_directories(dir_ / "weblaw");
  Write("showsearchform.asp", "parent");
  Write("weblaw/sub.asp", "");
  fs::create_directories(dir_ / "weblaw" / "x");
  Write("weblaw/x/SHOWSEARCHFORM.ASP", "below");
  EXPECT_EQ(LoadTemplate((dir_ / "weblaw" / "ShowSearchForm.asp").string()), Resource(105) + "<!--Read from resource-->");
  // A path that climbs out keeps its meaning: the folder is taken as written.
  EXPECT_EQ(LoadTemplate((dir_ / "weblaw" / ".." / "SHOWSEARCHFORM.ASP").string()), "parent");
}

TEST_F(TemplateDir, EveryMarkerIsReplacedAndWrapped) {
  std::string path = Write("t.asp", "A<!scriptcontent>B<!scriptcontent>C<!recordtext>");
  EXPECT_EQ(BuildPage(path, "x=1;\r\n", kScriptMarker, true),
            "A<script>\nx=1;\r\n</script>\nB<script>\nx=1;\r\n</script>\nC<!recordtext>");
  EXPECT_EQ(BuildPage(path, "", kScriptMarker, true),
            "A<script>\n</script>\nB<script>\n</script>\nC<!recordtext>");
  EXPECT_EQ(BuildPage(path, "R", kRecordMarker, false),
            "A<!scriptcontent>B<!scriptcontent>CR");
}

// Neither inserted text is searched for the other marker.
TEST_F(TemplateDir, RecordPageFillsBothMarkersInOnePass) {
  std::string path = Write("r.asp", "A<!recordtext>B<!scriptcontent>C<!recordtext>");
  EXPECT_EQ(BuildRecordPage(path, "t=\"<!recordtext>\";", "R<!scriptcontent>"),
            "AR<!scriptcontent>B<script>\nt=\"<!recordtext>\";</script>\nCR<!scriptcontent>");
  EXPECT_EQ(BuildRecordPage(Write("plain.asp", "<html></html>"), "s", "r"), "<html></html>");
}

TEST_F(TemplateDir, TemplateWithoutMarkerIgnoresTheScript) {
  std::string path = Write("webnav.asp", "<html></html>");
  EXPECT_EQ(BuildPage(path, "var a=1;\r\n", kScriptMarker, true), "<html></html>");
}

TEST(LoadBuiltinTemplate, NameTableLastMatchWins) {
  const std::string comment = "<!--Read from resource-->";
  struct Case {
    const char* path;
    int resource;  // 0: no resource
  };
  const Case cases[] = {
      {"/srv/weblaw/ShowSearchForm.asp", 105},
      {"/srv/weblaw/LibNavInComplex.asp", 114},  // also holds NavInComplex.asp
      {"/srv/weblaw/NavInComplex.asp", 113},
      {"/srv/weblaw/ShowLibInfo.asp", 103},
      {"/srv/weblaw/webnav.asp", 133},
      {"/srv/weblaw/ShowCaseSearchForm.asp", 143},
      {"/srv/weblaw/NavInMultiResult.asp", 0},   // its number has no resource
      {"/srv/weblaw/Unknown.asp", 0},
      {"ShowLibInfo.asp", 0},                    // a name must come after the first byte
  };
  for (const Case& c : cases) {
    std::string expected = (c.resource ? Resource(c.resource) : std::string()) + comment;
    EXPECT_EQ(LoadBuiltinTemplate(c.path), expected) << c.path;
  }
}

TEST(LoadHtmlResource, AbsentNumberLeavesOutputUnchanged) {
  std::string out = "kept";
  EXPECT_FALSE(LoadHtmlResource(&out, 110));
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(LoadHtmlResource(&out, 1));
}

TEST(LoadHtmlResource, PagesOfTheLibraryAndFormCommandsAreBuiltIn) {
  for (int number : {103, 106, 114, 133, 136, 141, 143, 146}) {
    std::string out;
    EXPECT_TRUE(LoadHtmlResource(&out, number)) << number;
    EXPECT_NE(out.find("lexora.css"), std::string::npos) << number;
  }
}

// The pages no command renders are whole pages of their own: no marker to fill, the
// site's styles and scripts, and the module's URL named for their links.
TEST(LoadBuiltinTemplate, PagesWithoutACommandAreWholePages) {
  for (const char* name : {"lexora.asp", "ShowMultiLibResult.asp", "ShowComplex.asp"}) {
    SCOPED_TRACE(name);
    const std::string page = LoadBuiltinTemplate(std::string("/srv/weblaw/") + name);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_NE(page.find("lexora.css"), std::string::npos);
    EXPECT_NE(page.find("m_ModuleUrl = \"lexora.dll\""), std::string::npos);
    EXPECT_EQ(page.find(kScriptMarker), std::string::npos);
    EXPECT_EQ(page.find(kRecordMarker), std::string::npos);
    EXPECT_TRUE(page.ends_with(kBuiltinComment));
  }
}

}  // namespace
}  // namespace lawsearch::frame
