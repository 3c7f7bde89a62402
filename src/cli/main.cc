// lawsearch: one binary, one subcommand per job.
#include <cstdio>
#include <string_view>

#include "cli/subcommands.h"

namespace {

// The `run` pointer has the shape of `main` and its return value becomes the exit status of the
// process.
struct Subcommand {
  std::string_view name;
  int (*run)(int argc, char** argv);
  std::string_view summary;
};

// One row per subcommand.
constexpr Subcommand kSubcommands[] = {
    {"serve", lawsearch::cli::RunServe, "serve the search service over HTTP"},
    {"demo", lawsearch::cli::RunDemo, "write a sample installation into a directory"},
    {"import-corpus", lawsearch::cli::RunImportCorpus, "import a directory of law texts into the libraries"},
    {"admin-password", lawsearch::cli::RunAdminPassword, "set the administrator password in the settings file"},
    {"load", lawsearch::cli::RunLoad, "load engine data files into a table"},
    {"search", lawsearch::cli::RunSearch, "run one engine expression over a table"},
    {"compact", lawsearch::cli::RunCompact, "rewrite a table's record file without its dead records"},
    {"expr", lawsearch::cli::RunExpr, "print the engine expression of a search form's query string"},
    {"make-package", lawsearch::cli::RunMakePackage, "build an update package from changed and withdrawn law files"},
    {"update", lawsearch::cli::RunUpdate, "load the next update packages into a running server"},
};

void Usage(std::FILE* out) {
  std::fprintf(out, "usage: lawsearch <subcommand> [options]   (lawsearch <subcommand> --help)\n\n");
  for (const Subcommand& s : kSubcommands) {
    // A string_view need not end in a NUL, so each text is printed with an explicit length; printf
    // wants that length as an int. Names are padded to 16 columns.
    std::fprintf(out, "  %-16.*s %.*s\n", static_cast<int>(s.name.size()), s.name.data(),
                 static_cast<int>(s.summary.size()), s.summary.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A missing subcommand is a usage error: the help goes to stderr and the status is 2. Help that
  // was asked for goes to stdout with status 0.
  if (argc < 2) {
    Usage(stderr);
    return 2;
  }
  std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    Usage(stdout);
    return 0;
  }
  for (const Subcommand& s : kSubcommands) {
    // Drops the program name, so `lawsearch serve --threads 4` reaches RunServe with argc 3 and
    // "serve" as argv[0].
    if (s.name == name) return s.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "lawsearch: unknown subcommand '%s'\n\n", argv[1]);
  Usage(stderr);
  return 2;
}
