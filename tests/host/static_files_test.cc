#include "host/static_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resources/resources.h"

namespace lawsearch::host {
namespace {

namespace fs = std::filesystem;

class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("static_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    weblaw_ = root_ / "setup" / "weblaw";
    fs::create_directories(weblaw_ / "sub");
    fs::create_directories(root_ / "outside");
    Write(weblaw_ / "lexora.css", "body{}");
    Write(weblaw_ / "sub" / "a.js", "var a;");
    Write(weblaw_ / "ShowLibInfo.asp", "<!scriptcontent>");
    Write(weblaw_ / "filter.txt", "secret filter");
    Write(weblaw_ / ".hidden.css", "hidden");
    Write(root_ / "setup" / "settings.css", "outside weblaw");
    Write(root_ / "outside" / "secret.css", "secret");
    fs::create_symlink(root_ / "outside" / "secret.css", weblaw_ / "link.css");
    fs::create_symlink(root_ / "outside", weblaw_ / "out");
    fs::create_symlink("sub/a.js", weblaw_ / "inside.js");
    generated_["js/made.js"] = [] { return std::string("var made = 1;"); };
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  frame::Response Get(std::string_view path) { return ServeAsset(weblaw_.string(), generated_, path); }

  fs::path root_, weblaw_;
  GeneratedAssets generated_;
};

TEST_F(StaticFilesTest, ServesAssetsOfTheInstallation) {
  frame::Response r = Get("lexora.css");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "body{}");
  EXPECT_EQ(r.headers.at(0).second, "text/css; charset=GBK");
  r = Get("sub/a.js");
  EXPECT_EQ(r.body, "var a;");
  EXPECT_EQ(r.headers.at(0).second, "application/javascript; charset=GBK");
  EXPECT_EQ(Get("sub%2Fa.js").body, "var a;");  // an encoded slash inside the directory
  EXPECT_EQ(Get("inside.js").body, "var a;");   // a symlink that stays inside
  EXPECT_EQ(Get("js/made.js").body, "var made = 1;");
  EXPECT_EQ(Get("missing.css").status, 404);
}

TEST_F(StaticFilesTest, RefusesTraversalTemplatesAndOtherFiles) {
  struct Case {
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"../settings.css", 400},
      {"%2e%2e/settings.css", 400},
      {"%2E%2E%2Fsettings.css", 400},
      {"sub/..%2f..%2fsettings.css", 400},
      {"sub%2f%2e%2e%2f%2e%2e%2fsettings.css", 400},
      {"..%5csettings.css", 400},
      {"sub\\..\\..\\settings.css", 400},
      {"./lexora.css", 400},
      {"sub//a.js", 400},
      {".hidden.css", 400},
      {"lexora.css%00.js", 400},
      {"lexora%zz.css", 400},
      {"lexora.css%", 400},
      {"%252e%252e/settings.css", 404},  // decoded once: a name "%2e%2e" that is not there
      {"link.css", 403},                 // symlink out of the directory
      {"out/secret.css", 403},
      {"ShowLibInfo.asp", 403},
      {"SHOWLIBINFO.ASP", 403},
      {"filter.txt", 403},
      {"settings.ini", 403},
      {"sub", 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    frame::Response r = Get(c.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body.find("secret"), std::string::npos);
    EXPECT_EQ(r.body.find("outside weblaw"), std::string::npos);
  }
}

// Only regular files are served, and opening anything else never waits.
TEST_F(StaticFilesTest, FifosAndDirectoriesCountAsAbsent) {
  ASSERT_EQ(::mkfifo((weblaw_ / "stuck.css").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((weblaw_ / "lexora.js").c_str(), 0600), 0);  // shadows a built-in copy
  fs::create_directories(weblaw_ / "dir.css");
  EXPECT_EQ(Get("stuck.css").status, 404);
  EXPECT_EQ(Get("dir.css").status, 404);
  auto builtin = resources::Find("weblaw/lexora.js");
  ASSERT_TRUE(builtin.has_value());
  EXPECT_EQ(Get("lexora.js").body, *builtin);
}

// A large file is not read: the response carries it open, to be streamed.
TEST_F(StaticFilesTest, LargeFilesComeOpenInsteadOfRead) {
  std::string big(300 * 1024, 'b');
  big[12345] = 'x';
  Write(weblaw_ / "big.js", big);
  frame::Response r = Get("big.js");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.headers.at(0).second, "application/javascript; charset=GBK");
  EXPECT_TRUE(r.body.empty());
  ASSERT_NE(r.file, nullptr);
  ASSERT_EQ(r.file->size(), big.size());
  std::string read(big.size(), '\0');
  ASSERT_EQ(::pread(r.file->fd(), read.data(), read.size(), 0), static_cast<ssize_t>(big.size()));
  EXPECT_TRUE(read == big);
  // A small one is read whole.
  EXPECT_EQ(Get("lexora.css").file, nullptr);
}

TEST_F(StaticFilesTest, FallsBackToTheBuiltInCopy) {
  auto builtin = resources::Find("weblaw/lexora.js");
  ASSERT_TRUE(builtin.has_value());
  frame::Response r = Get("lexora.js");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, *builtin);
  // Without an installation directory, only built-in and generated assets.
  EXPECT_EQ(ServeAsset("", generated_, "lexora.js").body, *builtin);
  EXPECT_EQ(ServeAsset("", generated_, "sub/a.js").status, 404);
  // The installation's copy wins.
  EXPECT_EQ(Get("lexora.css").body, "body{}");
}

// File names are found without case, as the pages spell them; folders are taken as
// written, so a match never leaves the folder the path names.
TEST_F(StaticFilesTest, FileNamesMatchWithoutCaseInTheirOwnFolder) {
  auto list_fields = resources::Find("weblaw/js/ListFields.js");
  ASSERT_TRUE(list_fields.has_value());
  const struct {
    const char* path;
    int status;
    std::string body;
  } cases[] = {
      {"LEXORA.CSS", 200, "body{}"},                 // the installation's lexora.css
      {"sub/A.JS", 200, "var a;"},
      {"js/listfields.js", 200, std::string(*list_fields)},  // the built-in js/ListFields.js
      {"js/MADE.JS", 200, "var made = 1;"},          // a generated asset
      {"SUB/a.js", 404, ""},                         // folder names are not folded
      {"A.JS", 404, ""},                             // a.js lives in sub/, not here
      {"JS/listfields.js", 404, ""},
      {"LINK.CSS", 403, ""},                         // still a symlink out of the directory
      {"Out/secret.css", 404, ""},
      {"../LEXORA.CSS", 400, ""},
      {"sub/../LEXORA.CSS", 400, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    frame::Response r = Get(c.path);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 200) EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.body.find("secret"), std::string::npos);
  }
  EXPECT_EQ(ServeAsset("", generated_, "LEXORA.CSS").body, *resources::Find("weblaw/lexora.css"));
  // The name as written wins over one that differs in case.
  Write(weblaw_ / "LEXORA.CSS", "upper{}");
  EXPECT_EQ(Get("lexora.css").body, "body{}");
  EXPECT_EQ(Get("LEXORA.CSS").body, "upper{}");
  EXPECT_EQ(Get("Lexora.Css").body, "upper{}");  // the first in byte order
}

}  // namespace
}  // namespace lawsearch::host
