// lawsearch make-package --settings FILE --number N --from DIR [--withdrawn FILE] OUT:
// builds update package N for the installation from the changed and new law files of DIR
// (the corpus layout) and the withdrawn corpus paths listed in FILE, into OUT/N/LawFile.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "update/package_maker.h"

namespace lawsearch::cli {

int RunMakePackage(int argc, char** argv) {
  CLI::App app{"Builds an update package from changed, new and withdrawn law files (the corpus layout).",
               "lawsearch make-package"};
  std::string settings_option, from, withdrawn_file, out, name;
  long long number = 0;
  app.add_option("--settings", settings_option, "settings file of the installation (else LAWSEARCH_SETTINGS)");
  app.add_option("--number", number, "package number (1 and up)")->required();
  app.add_option("--from", from, "directory of changed and new law files, in the corpus layout")->required();
  app.add_option("--withdrawn", withdrawn_file, "file of withdrawn corpus paths, one a line");
  app.add_option("--name", name, "the package's file name in the package log (default package<N>)");
  app.add_option("OUT", out, "directory the package is written to, as OUT/<N>/LawFile")->required();
  CLI11_PARSE(app, argc, argv);

  Installation installation;
  std::string error;
  if (!ReadInstallation(settings_option, &installation, &error)) {
    Say("make-package: " + error);
    return 2;
  }
  update::PackageRequest request;
  request.setup_dir = installation.setup_dir;
  request.access = installation.access;
  request.number = number;
  request.from_dir = from;
  request.out_dir = out;
  request.name = name;
  request.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  if (!withdrawn_file.empty() && !update::ReadWithdrawnList(withdrawn_file, &request.withdrawn, &error)) {
    Say("make-package: " + error);
    return 2;
  }
  update::PackageSummary summary;
  if (!update::MakePackage(request, &summary, &error)) {
    Say("make-package: " + error);
    return 1;
  }
  std::fputs(update::FormatPackageSummary(summary).c_str(), stdout);
  return 0;
}

}  // namespace lawsearch::cli
