// The one extension object: installation paths, the shared engine connection, the
// start-up error and the state that handlers share. Command handlers receive it.
#pragma once

#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "frame/context.h"
#include "frame/login_sessions.h"
#include "frame/settings.h"

namespace lawsearch::frame {

// The single engine connection of the process.
class EngineConnection {
 public:
  explicit EngineConnection(engine::Engine& engine) : engine_(engine) {}
  // Closes the connection, whatever its handle, then sets it to 0.
  virtual ~EngineConnection();
  EngineConnection(const EngineConnection&) = delete;
  EngineConnection& operator=(const EngineConnection&) = delete;

  // EngineInit on `setup_path`, else on `setup_path` + "/lawfile"; then EngineConnect.
  // True when a non-zero connection handle was stored.
  bool Open(const std::string& setup_path, const std::string& access);

  engine::Engine& engine() const { return engine_; }

  engine::Handle m_hConnection = 0;

 private:
  engine::Engine& engine_;
};

// The shared routines' object; holds the remembered-query store.
class SearchToolkit {
 public:
  explicit SearchToolkit(const Settings& settings) : settings_(settings) {}
  virtual ~SearchToolkit() = default;

  // The setting "edn15" + `name`; empty when missing. Never fails.
  std::string ReadSetting(std::string_view name) const { return settings_.Read(name); }
  // Several settings from one version of the file.
  std::vector<std::string> ReadSettings(std::initializer_list<std::string_view> names) const {
    return settings_.ReadSeveral(names);
  }

  std::string m_strQueryMemory;

 private:
  const Settings& settings_;
};

class SearchExtension {
 public:
  // Reads the setup path, opens the engine (recording the start-up error text when
  // that fails) and builds the filter paths.
  SearchExtension(engine::Engine& engine, const Settings& settings);
  virtual ~SearchExtension() = default;
  SearchExtension(const SearchExtension&) = delete;
  SearchExtension& operator=(const SearchExtension&) = delete;

  // The extension's description, from the built-in string resource 102.
  static std::string GetExtensionVersion();
  // Does nothing; the engine connection stays open until the object is destroyed.
  bool TerminateExtension(int flags);

  // The start-up gate: true to go on; false after writing the start-up error.
  bool ReportStartupError(Context& ctx);
  // An error text (the start-up error, an engine's) as a page shows it: without the
  // setup path, which only the log shows, and escaped for HTML.
  std::string ErrorForPage(std::string_view error) const;
  // The same text without the setup path and unescaped, for a page script's string.
  std::string WithoutSetupPath(std::string_view error) const;

  std::string ReadSetting(std::string_view name) const { return m_toolkit.ReadSetting(name); }
  std::vector<std::string> ReadSettings(std::initializer_list<std::string_view> names) const {
    return m_toolkit.ReadSettings(names);
  }
  engine::Engine& engine() const { return m_engine.engine(); }

  // Members in the order they are constructed.
  std::string m_strFilterNewPath;
  std::string m_strFilterPath;
  std::string m_strSetupPath;
  EngineConnection m_engine;
  SearchToolkit m_toolkit;
  std::string m_strStartupError;
  std::string m_strSearchFormCache;
  std::time_t m_tSearchFormCache = 0;
  // The administrator's logins (guarded by their own lock).
  LoginSessions m_adminLogins;

  // Guards m_strStartupError, m_strSearchFormCache, m_tSearchFormCache and
  // m_toolkit.m_strQueryMemory, each for one read-and-rewrite.
  std::mutex m_lock;
};

// The setting that holds the engine access string.
inline constexpr std::string_view kEngineAccessSetting = "engineaccess";

}  // namespace lawsearch::frame
