// lawsearch demo DIR: makes DIR an installation that `lawsearch serve` starts on.
#include <sodium.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/console.h"
#include "cli/subcommands.h"
#include "engine/engine_admin.h"
#include "engine/files.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "update/corpus_import.h"

namespace lawsearch::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kAccessLength = 12;

// A fresh engine access string: 12 letters and digits from the system's random source.
std::string NewAccessString() {
  static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  std::string access;
  for (int i = 0; i < kAccessLength; ++i) {
    access += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  }
  return access;
}

// One "edn15<name>=<value>" line of the settings file.
std::string SettingLine(std::string_view name, const std::string& value) {
  return frame::SettingValueName(name) + "=" + value + "\r\n";
}

}  // namespace

int RunDemo(int argc, char** argv) {
  CLI::App app{"Writes a sample installation into DIR: settings.ini, weblaw, lawfile, allow list.",
               "lawsearch demo"};
  std::string dir_option, corpus;
  app.add_option("DIR", dir_option, "installation directory (made when missing)")->required();
  app.add_option("--corpus", corpus, "import this directory of law texts instead of the sample data");
  CLI11_PARSE(app, argc, argv);
  if (sodium_init() < 0) {
    Say("demo: the random source cannot be initialised");
    return 1;
  }

  std::error_code ec;
  fs::path dir = fs::weakly_canonical(fs::absolute(dir_option, ec), ec);
  if (ec) {
    Say("demo: not a usable directory: " + dir_option);
    return 1;
  }
  fs::path settings_path = dir / "settings.ini";
  if (fs::exists(settings_path)) {
    Say("demo: " + settings_path.string() + " exists already; remove " + dir.string() + " to make a fresh installation");
    return 1;
  }
  fs::create_directories(dir / "weblaw", ec);
  if (ec) {
    Say("demo: cannot create " + (dir / "weblaw").string() + ": " + ec.message());
    return 1;
  }

  std::string access = NewAccessString();
  std::string error;
  if (!engine::CreateEngineDirectory((dir / "lawfile").string(), access, &error)) {
    Say("demo: cannot create the engine directory: " + ToConsole(error));
    return 1;
  }
  // The allow list starts empty; the base allow list is the engine directory's.
  fs::path allow = dir / "IpAllowList.ini";
  if (!fs::exists(allow) && !engine::ReplaceFile(allow.string(), "", &error)) {
    Say("demo: " + error);
    return 1;
  }

  // The settings hold the engine access string: readable by the owner only.
  std::string settings = "[" + std::string(frame::kSettingsSection) + "]\r\n" +
                         SettingLine("setuppath", dir.string()) +
                         SettingLine(frame::kEngineAccessSetting, access) + SettingLine("updateauto", "0") +
                         SettingLine("listen", "127.0.0.1:8080");
  if (!engine::ReplaceFile(settings_path.string(), settings, &error, {.mode = 0600})) {
    Say("demo: " + error);
    return 1;
  }
  // The libraries: the sample data, or the given corpus, through the same import.
  update::ImportTarget target;
  target.setup_dir = dir.string();
  target.access = access;
  target.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  update::ImportSummary summary;
  bool imported = corpus.empty() ? update::ImportSample(target, &summary, &error)
                                 : update::ImportCorpus(corpus, target, &summary, &error);
  std::fputs(update::FormatSummary(summary).c_str(), stderr);
  if (!imported) {
    Say("demo: loading the libraries failed: " + error);
    return 1;
  }
  Say("installation written to " + dir.string() + "; serve it with: lawsearch serve --settings " +
      settings_path.string());
  return 0;
}

}  // namespace lawsearch::cli
