/*
 * Opens the engine while the extension object is built and keeps any failure as a text instead of
 * throwing. ReportStartupError later reads that text under m_lock and shows it in place of the
 * page. Error texts bound for a page first lose the setup path and are then escaped.
 */
#include "frame/extension.h"

#include "frame/html_escape.h"
#include "resources/resources.h"
#include "text/find.h"

namespace lawsearch::frame {

namespace {
constexpr std::string_view kConnectFailed = "连接数据库出错!(Net)";
constexpr std::string_view kGateHeading = "<br>系统错误信息提示(check grant):";
constexpr int kErrorBufferSize = 256;
// Stands for the setup path in the error texts that pages show.
constexpr std::string_view kSetupPathShown = "[安装目录]";
}  // namespace

EngineConnection::~EngineConnection() {
  engine_.EngineClose(m_hConnection);
  m_hConnection = 0;
}

bool EngineConnection::Open(const std::string& setup_path, const std::string& access) {
  // The second EngineInit runs only when the first returns a negative value; if both do, no
  // connection is tried and the handle stays 0.
  if (engine_.EngineInit(setup_path) < 0 && engine_.EngineInit(setup_path + "/lawfile") < 0) {
    return false;
  }
  m_hConnection = engine_.EngineConnect(access);
  return m_hConnection != 0;
}

SearchExtension::SearchExtension(engine::Engine& engine, const Settings& settings)
    : m_engine(engine), m_toolkit(settings) {
  // Read in the body, not in the initializer list: m_strSetupPath is declared before m_toolkit,
  // which ReadSetting needs.
  m_strSetupPath = ReadSetting("setuppath");
  if (!m_engine.Open(m_strSetupPath, ReadSetting(kEngineAccessSetting))) {
    m_strStartupError = engine.EngineErrorText(kErrorBufferSize);
    // WithoutSetupPath recognises this text by its ending, so the path must directly follow
    // kConnectFailed.
    m_strStartupError += kConnectFailed;
    m_strStartupError += m_strSetupPath;
  }
  m_strFilterPath = m_strSetupPath + "/weblaw/filter.txt";
  m_strFilterNewPath = m_strSetupPath + "/weblaw/filter_new.txt";
  m_tSearchFormCache = std::time(nullptr);
}

std::string SearchExtension::GetExtensionVersion() {
  auto text = resources::Find("strings/102.txt");
  // The description field is a 256-byte buffer with its terminator.
  return text ? std::string(text->substr(0, 255)) : std::string();
}

bool SearchExtension::TerminateExtension(int) { return true; }

bool SearchExtension::ReportStartupError(Context& ctx) {
  std::string error;
  {
    // The text is copied under the lock, so the lock is not held while the page is written.
    std::lock_guard<std::mutex> lock(m_lock);
    error = m_strStartupError;
  }
  // A text of one byte counts as no error; a recorded failure is longer, as it contains
  // kConnectFailed.
  if (error.size() <= 1) return true;
  ctx.Write(kGateHeading);
  ctx.Write(ErrorForPage(error));
  return false;
}

// The path is removed before escaping, since escaping could alter characters in it and the search
// would then miss it.
std::string SearchExtension::ErrorForPage(std::string_view error) const { return EscapeHtml(WithoutSetupPath(error)); }

std::string SearchExtension::WithoutSetupPath(std::string_view error) const {
  std::string_view path = m_strSetupPath;
  // The start-up error ends with the path: that copy goes.
  if (!path.empty() && error.ends_with(std::string(kConnectFailed) + m_strSetupPath)) error.remove_suffix(path.size());
  // Engine texts name directories inside it.
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // Only an absolute path longer than "/" is replaced, as a bare "/" would match every slash. With
  // "/opt/law/" trimmed to "/opt/law", the text "/opt/law/lawfile" becomes "[安装目录]/lawfile".
  return path.size() > 1 && path.front() == '/' ? text::ReplaceAll(error, path, kSetupPathShown) : std::string(error);
}

}  // namespace lawsearch::frame
