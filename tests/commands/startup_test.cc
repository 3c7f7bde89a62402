// The extension object's start-up, its gate, Default and shutdown, over a fake engine.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands/default_page.h"
#include "frame/extension.h"
#include "support/fake_engine.h"

namespace lawsearch::frame {
namespace {

namespace fs = std::filesystem;

using commands::Default;

constexpr const char* kAccess = "Ab3dEf6hIj9k";
// Start of the page that the gate writes; the error text follows it directly.
constexpr std::string_view kGate = "<br>系统错误信息提示(check grant):";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("startup_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces the whole file and supplies the section line, so callers pass only key=value lines.
  // Settings objects are made after this call.
  void WriteSettings(const std::string& values) {
    std::ofstream(path_, std::ios::binary) << "[Software\\Velquist]\r\n" << values;
  }
  // Runs the gate on a fresh context and returns what it wrote. A passing gate writes nothing and
  // sets go_on to true; a closed one leaves its message as the body and sets go_on to false.
  std::string Gate(SearchExtension& ext, bool* go_on) {
    Request request;
    Context ctx(request);
    *go_on = ext.ReportStartupError(ctx);
    return ctx.TakeResponse().body;
  }
  fs::path dir_;
  std::string path_;
  testing::FakeEngine engine_;
};

TEST_F(StartupTest, OpensOnTheSetupPathOrItsLawfile) {
  WriteSettings("edn15setuppath=/srv/law\r\nedn15engineaccess=" + std::string(kAccess) + "\r\n");
  // With init_everywhere off, the fake opens only the listed directories, so /srv/law has to fail
  // before /srv/law/lawfile is tried.
  engine_.init_everywhere = false;
  engine_.good_directories = {"/srv/law/lawfile"};
  engine_.access = kAccess;
  Settings settings(path_);
  {
    SearchExtension ext(engine_, settings);
    EXPECT_EQ(ext.m_strStartupError, "");
    // The setup path itself does not open; its lawfile folder does, with the access string.
    EXPECT_EQ(ext.m_engine.m_hConnection, engine_.connection);
    EXPECT_EQ(ext.m_strSetupPath, "/srv/law");
    EXPECT_EQ(ext.m_strFilterPath, "/srv/law/weblaw/filter.txt");
    EXPECT_EQ(ext.m_strFilterNewPath, "/srv/law/weblaw/filter_new.txt");
    bool go_on = false;
    EXPECT_EQ(Gate(ext, &go_on), "");
    EXPECT_TRUE(go_on);
    // TerminateExtension leaves the connection usable.
    EXPECT_TRUE(ext.TerminateExtension(0));
    EXPECT_EQ(ext.m_engine.m_hConnection, engine_.connection);
    // Exactly one connection is open, so the failed first try left none behind.
    EXPECT_EQ(engine_.open_connections(), 1);
  }
  // The extension object closes it when it goes.
  EXPECT_EQ(engine_.open_connections(), 0);

  // The setup path itself may be the engine directory.
  testing::FakeEngine direct;
  // A separate fake gives this case its own connection count and directory list, while the
  // settings file stays the same.
  direct.init_everywhere = false;
  direct.good_directories = {"/srv/law"};
  direct.access = kAccess;
  SearchExtension ext(direct, settings);
  EXPECT_EQ(ext.m_strStartupError, "");
  EXPECT_EQ(ext.m_engine.m_hConnection, direct.connection);
}

TEST_F(StartupTest, FailedInitRecordsTheErrorAndGatesCommands) {
  WriteSettings("edn15setuppath=/srv/law\r\nedn15engineaccess=" + std::string(kAccess) + "\r\n");
  // No good directory is listed either, so both the setup path and its lawfile folder fail.
  engine_.init_everywhere = false;
  Settings settings(path_);
  {
    SearchExtension ext(engine_, settings);
    // The stored text has three parts: the engine's last error, a fixed message and the setup
    // path.
    std::string expected = engine_.error_texts.back() + "连接数据库出错!(Net)" + "/srv/law";
    EXPECT_EQ(ext.m_strStartupError, expected);
    // The stored text ends up in the log, so the access string must not be part of it.
    EXPECT_EQ(ext.m_strStartupError.find(kAccess), std::string::npos);
    EXPECT_EQ(ext.m_engine.m_hConnection, 0);
    EXPECT_EQ(engine_.open_connections(), 0);
    // The filter paths come from the setup path alone and are set even when the engine does not
    // open.
    EXPECT_EQ(ext.m_strFilterPath, "/srv/law/weblaw/filter.txt");
    bool go_on = true;
    // The page leaves the setup path out; the log shows the stored text.
    EXPECT_EQ(Gate(ext, &go_on), std::string(kGate) + engine_.error_texts.back() + "连接数据库出错!(Net)");
    EXPECT_FALSE(go_on);
    // Default is not gated.
    Request request;
    Context ctx(request);
    Default(ext, ctx);
    EXPECT_EQ(ctx.TakeResponse().body.find("系统错误"), std::string::npos);
  }
  EXPECT_EQ(engine_.open_connections(), 0);
}

TEST_F(StartupTest, RefusedConnectAndMissingSettings) {
  // Here the connect is refused over the access string, yet the stored text takes the same form as
  // after a failed init.
  WriteSettings("edn15setuppath=/srv/law\r\nedn15engineaccess=wrongwrong12\r\n");
  engine_.access = kAccess;
  Settings settings(path_);
  SearchExtension refused(engine_, settings);
  EXPECT_EQ(refused.m_strStartupError, engine_.error_texts.back() + "连接数据库出错!(Net)/srv/law");
  EXPECT_EQ(refused.m_strStartupError.find("wrongwrong12"), std::string::npos);
  EXPECT_EQ(refused.m_engine.m_hConnection, 0);

  // Without settings the setup path is empty: the engine opens on "/lawfile" or not at all.
  Settings none((dir_ / "absent.ini").string());
  testing::FakeEngine nothing;
  nothing.init_everywhere = false;
  SearchExtension missing(nothing, none);
  // The setup path is empty, so nothing follows the fixed message.
  EXPECT_EQ(missing.m_strStartupError, nothing.error_texts.back() + "连接数据库出错!(Net)");
  EXPECT_EQ(missing.m_engine.m_hConnection, 0);
  EXPECT_EQ(missing.m_strFilterPath, "/weblaw/filter.txt");
  testing::FakeEngine root;
  root.init_everywhere = false;
  // An empty setup path plus /lawfile gives the absolute path /lawfile.
  root.good_directories = {"/lawfile"};
  SearchExtension rooted(root, none);
  EXPECT_EQ(rooted.m_strStartupError, "");
  EXPECT_EQ(rooted.m_engine.m_hConnection, root.connection);
}

TEST_F(StartupTest, PagesShowErrorTextsWithoutTheSetupPathAndEscaped) {
  struct Case {
    std::string setup_path;
    std::string error;
    std::string shown;
  };
  // A setup path directly after the fixed message is cut off, and elsewhere it becomes [安装目录]. A
  // trailing slash in the setting does not hinder the match: /srv/law/ still turns
  // /srv/law/lawfile into [安装目录]/lawfile. The settings "" and "/" replace nothing, or each slash
  // in a text would be rewritten. Markup characters come out escaped.
  const Case cases[] = {
      {"/srv/law", "引擎目录不存在: /srv/law/lawfile连接数据库出错!(Net)/srv/law",
       "引擎目录不存在: [安装目录]/lawfile连接数据库出错!(Net)"},
      {"/srv/law/", "引擎目录不存在: /srv/law/lawfile连接数据库出错!(Net)/srv/law/",
       "引擎目录不存在: [安装目录]/lawfile连接数据库出错!(Net)"},
      {"/srv/law", "<script>alert(\"/srv/law\")</script>&",
       "&lt;script&gt;alert(&quot;[安装目录]&quot;)&lt;/script&gt;&amp;"},
      {"", "无效的引擎连接连接数据库出错!(Net)", "无效的引擎连接连接数据库出错!(Net)"},
      {"/", "引擎目录不存在: /lawfile", "引擎目录不存在: /lawfile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup_path + " " + c.error);
    // The file is rewritten for each case, so that the extension built below sees this case's
    // setup path.
    WriteSettings("edn15setuppath=" + c.setup_path + "\r\n");
    Settings settings(path_);
    SearchExtension ext(engine_, settings);
    EXPECT_EQ(ext.ErrorForPage(c.error), c.shown);
    {
      // The text is planted by hand under m_lock. The inner block ends before Gate runs, because a
      // std::mutex cannot be locked again by the thread that holds it.
      std::lock_guard<std::mutex> lock(ext.m_lock);
      ext.m_strStartupError = c.error;
    }
    bool go_on = true;
    EXPECT_EQ(Gate(ext, &go_on), std::string(kGate) + c.shown);
  }
}

TEST_F(StartupTest, ErrorTextOfOneCharacterPassesTheGate) {
  engine_.init_everywhere = false;
  // No settings file was written in this test, so path_ names a file that does not exist.
  Settings settings(path_);
  SearchExtension ext(engine_, settings);
  {
    std::lock_guard<std::mutex> lock(ext.m_lock);
    // A single character is treated like an empty text: the gate writes nothing and lets the
    // command run.
    ext.m_strStartupError = "x";
  }
  bool go_on = false;
  EXPECT_EQ(Gate(ext, &go_on), "");
  EXPECT_TRUE(go_on);
}

TEST_F(StartupTest, DescriptionAndDefaultPage) {
  EXPECT_EQ(SearchExtension::GetExtensionVersion(), "TrsLexoraNet Extension");
  // The URL holds an ampersand and quotes because it is printed twice, in the href attribute and
  // as link text, and must be escaped in both.
  WriteSettings("edn15banner1=Law Search\r\nedn15banner2=Build 7\r\nedn15contact=Help:\r\n"
                "edn15supporturl=https://help.example/?a=1&b=\"2\"\r\n");
  Settings settings(path_);
  SearchExtension ext(engine_, settings);
  Request request;
  Context ctx(request);
  Default(ext, ctx);
  Response r = ctx.TakeResponse();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body,
            "<html><head><title>Default MFC Web Server Extension</title></head><body>"
            "Law Search<br>Build 7<br>Help: <a href=\"https://help.example/?a=1&amp;b=&quot;2&quot;\">"
            "https://help.example/?a=1&amp;b=&quot;2&quot;</a></body></html>");
}

}  // namespace
}  // namespace lawsearch::frame
