// A temporary installation directory for tests, with a settings
// file pointing at it and an extension object over the fake engine.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "frame/extension.h"
#include "frame/settings.h"
#include "support/fake_engine.h"

namespace lawsearch::test_support {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh directory, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("lawsearch-admin-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// <dir>/setup is the installation; <dir>/settings.ini names it.
class Installation {
 public:
  explicit Installation(const std::string& extra_settings = "") {
    std::filesystem::create_directories(setup());
    WriteSettings(extra_settings);
    settings_ = std::make_unique<frame::Settings>(settings_path().string());
    ext_ = std::make_unique<frame::SearchExtension>(engine_, *settings_);
  }

  std::filesystem::path setup() const { return dir_.path() / "setup"; }
  std::filesystem::path settings_path() const { return dir_.path() / "settings.ini"; }
  std::filesystem::path allow_list() const { return setup() / "IpAllowList.ini"; }
  std::filesystem::path base_list() const { return setup() / "lawfile" / "system" / "BASEADD.DIC"; }

  // Rewrites the settings file: the setup path plus `extra` lines.
  void WriteSettings(const std::string& extra) {
    WriteBytes(settings_path(),
               "[Software\\Velquist]\nedn15setuppath=" + setup().string() + "\n" + extra);
  }

  frame::SearchExtension& ext() { return *ext_; }
  const frame::Settings& settings() { return *settings_; }

 private:
  TempDir dir_;
  lawsearch::testing::FakeEngine engine_;  // the administration never reaches the engine
  std::unique_ptr<frame::Settings> settings_;
  std::unique_ptr<frame::SearchExtension> ext_;
};

// One 32-byte record as the list files hold it.
inline std::string Record(const std::string& start, const std::string& end) {
  std::string r(32, '\0');
  r.replace(0, start.size(), start);
  r.replace(16, end.size(), end);
  return r;
}

}  // namespace lawsearch::test_support
