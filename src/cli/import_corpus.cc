// lawsearch import-corpus --settings FILE DIR: loads the law texts of DIR (the corpus
// layout) into the installation's libraries chl, lar and cas, with the link table.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/subcommands.h"
#include "frame/settings.h"
#include "update/corpus_import.h"

namespace lawsearch::cli {

int RunImportCorpus(int argc, char** argv) {
  CLI::App app{"Imports a directory of law texts (the corpus layout) into the libraries chl, lar and cas.",
               "lawsearch import-corpus"};
  std::string settings_option, corpus;
  app.add_option("--settings", settings_option, "settings file (else LAWSEARCH_SETTINGS)");
  app.add_option("DIR", corpus, "corpus directory")->required();
  CLI11_PARSE(app, argc, argv);

  std::string settings_path = frame::Settings::PathFrom(settings_option);
  if (settings_path.empty()) {
    Say("no settings file: give --settings FILE or set LAWSEARCH_SETTINGS");
    return 2;
  }
  frame::Settings settings(settings_path);
  update::ImportTarget target;
  target.setup_dir = settings.Read("setuppath");
  target.access = settings.Read("engineaccess");
  if (target.setup_dir.empty()) {
    Say(settings_path + " names no installation (edn15setuppath)");
    return 1;
  }
  target.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  update::ImportSummary summary;
  std::string error;
  bool ok = update::ImportCorpus(corpus, target, &summary, &error);
  std::fputs(update::FormatSummary(summary).c_str(), stderr);
  if (!ok) {
    Say("import failed: " + error);
    return 1;
  }
  return 0;
}

}  // namespace lawsearch::cli
