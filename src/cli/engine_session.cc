#include "cli/engine_session.h"

#include "cli/console.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"

namespace lawsearch::cli {

EngineSession::~EngineSession() {
  if (engine && connection) engine->EngineClose(connection);
}

bool OpenEngineSession(const std::string& settings_path, EngineSession* session, std::string* error) {
  frame::Settings settings(frame::Settings::PathFrom(settings_path));
  if (settings.path().empty()) {
    *error = "no settings file: give --settings FILE or set LAWSEARCH_SETTINGS";
    return false;
  }
  std::string setup = settings.Read("setuppath");
  if (setup.empty()) {
    *error = "the settings file " + settings.path() + " names no setup path (edn15setuppath)";
    return false;
  }
  session->engine = engine::NewEngine();
  session->engine_dir = setup + "/lawfile";
  if (session->engine->EngineInit(session->engine_dir) < 0) {
    *error = ToConsole(session->engine->EngineErrorText(1024));
    return false;
  }
  session->connection = session->engine->EngineConnect(settings.Read(frame::kEngineAccessSetting));
  if (session->connection == 0) {
    *error = ToConsole(session->engine->EngineErrorText(1024));
    return false;
  }
  return true;
}

}  // namespace lawsearch::cli
