// lawsearch import-corpus --settings FILE DIR: loads the law texts of DIR (the corpus
// layout) into the installation's libraries chl, lar and cas, with the link table
// and the revision history (his) of the laws it holds in several versions.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "update/corpus_import.h"

namespace lawsearch::cli {

int RunImportCorpus(int argc, char** argv) {
  CLI::App app{"Imports a directory of law texts (the corpus layout) into the libraries chl, lar and cas, with the revision history (his).",
               "lawsearch import-corpus"};
  std::string settings_option, corpus;
  app.add_option("--settings", settings_option, "settings file (else LAWSEARCH_SETTINGS)");
  app.add_option("DIR", corpus, "corpus directory")->required();
  CLI11_PARSE(app, argc, argv);

  Installation installation;
  std::string error;
  if (!ReadInstallation(settings_option, &installation, &error)) {
    Say("import-corpus: " + error);
    return 2;
  }
  update::ImportTarget target;
  target.setup_dir = installation.setup_dir;
  target.access = installation.access;
  target.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  update::ImportSummary summary;
  bool ok = update::ImportCorpus(corpus, target, &summary, &error);
  std::fputs(update::FormatSummary(summary).c_str(), stderr);
  if (!ok) {
    Say("import-corpus: import failed: " + error);
    return 1;
  }
  return 0;
}

}  // namespace lawsearch::cli
