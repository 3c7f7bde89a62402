// Opening the engine of an installation for the command-line tools: the settings file
// names the setup path (its engine directory is <setup>/lawfile) and the access string.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

namespace lawsearch::cli {

struct EngineSession {
  std::unique_ptr<engine::Engine> engine;
  engine::Handle connection = 0;
  std::string engine_dir;
  ~EngineSession();
};

// Opens and connects; false with a UTF-8 message in *error.
bool OpenEngineSession(const std::string& settings_path, EngineSession* session, std::string* error);

}  // namespace lawsearch::cli
