/*
 * Opens an installation in stages, stopping at the first failure with a message in *error.
 * OpenEngineSession calls ReadInstallation, which calls FindSettingsFile; it then initialises the
 * engine and connects, in that order. Tools that need only the paths and the access string stop at
 * ReadInstallation.
 */
#include "cli/engine_session.h"

#include "cli/console.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"

namespace lawsearch::cli {

EngineSession::~EngineSession() {
  // Runs before the members are destroyed, so the engine still exists when its connection is
  // closed. A session that failed before connecting has a zero connection and skips this.
  if (engine && connection) engine->EngineClose(connection);
}

bool FindSettingsFile(const std::string& settings_option, std::string* path, std::string* error) {
  *path = frame::Settings::PathFrom(settings_option);
  if (path->empty()) {
    *error = "no settings file: give --settings FILE or set LAWSEARCH_SETTINGS";
    return false;
  }
  return true;
}

bool ReadInstallation(const std::string& settings_option, Installation* installation, std::string* error) {
  if (!FindSettingsFile(settings_option, &installation->settings_path, error)) return false;
  frame::Settings settings(installation->settings_path);
  std::vector<std::string> values = settings.ReadSeveral({"setuppath", frame::kEngineAccessSetting});
  // The values are taken by position, so these indexes must follow the order of the names in the
  // call above.
  installation->setup_dir = values[0];
  installation->access = values[1];
  if (installation->setup_dir.empty()) {
    *error = "the settings file " + installation->settings_path + " names no setup path (" +
             frame::SettingValueName("setuppath") + ")";
    return false;
  }
  return true;
}

bool OpenEngineSession(const std::string& settings_option, EngineSession* session, std::string* error) {
  if (!ReadInstallation(settings_option, &session->installation, error)) return false;
  session->engine = engine::NewEngine();
  const std::string engine_dir = session->installation.engine_dir();
  // EngineInit reports failure by a negative value, EngineConnect below by a zero handle.
  if (session->engine->EngineInit(engine_dir) < 0) {
    *error = "cannot open the engine directory " + engine_dir + ": " +
             ToConsole(session->engine->EngineErrorText(1024));
    return false;
  }
  session->connection = session->engine->EngineConnect(session->installation.access);
  if (session->connection == 0) {
    *error = "cannot connect to the engine of " + engine_dir + ": " +
             ToConsole(session->engine->EngineErrorText(1024));
    return false;
  }
  return true;
}

}  // namespace lawsearch::cli
