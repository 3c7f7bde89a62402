// Opening an installation for the command-line tools: the settings file (--settings,
// else LAWSEARCH_SETTINGS) names the setup path, whose engine directory is
// <setup>/lawfile, and the engine access string.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

namespace lawsearch::cli {

struct Installation {
  std::string settings_path;
  std::string setup_dir;
  std::string access;  // the engine access string (a secret: never shown)
  std::string engine_dir() const { return setup_dir + "/lawfile"; }
};

// The settings file named by `settings_option`, else by LAWSEARCH_SETTINGS; false with a
// message in *error when neither names one.
bool FindSettingsFile(const std::string& settings_option, std::string* path, std::string* error);

// The installation of that settings file; false with a message in *error when there is no
// settings file or it names no setup path.
bool ReadInstallation(const std::string& settings_option, Installation* installation, std::string* error);

struct EngineSession {
  Installation installation;
  std::unique_ptr<engine::Engine> engine;
  engine::Handle connection = 0;
  ~EngineSession();
};

// Reads the installation, then opens and connects to its engine; false with a message
// in *error (UTF-8; the engine's own text quoted as it is).
bool OpenEngineSession(const std::string& settings_option, EngineSession* session, std::string* error);

}  // namespace lawsearch::cli
