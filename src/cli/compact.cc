// lawsearch compact --settings FILE --table T
// Rewrites table T's record file without the records that writes replaced or removed,
// while the server may go on searching it; prints the progress and what it gained.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "engine/compaction.h"

namespace lawsearch::cli {

// Turns the command line into one CompactTable call on the installation's engine directory,
// without opening an engine session here. Progress and errors go to stderr, the result to stdout.
// A table name or settings that cannot be used return 2, a failed compaction 1, and success,
// including nothing to compact, 0.
int RunCompact(int argc, char** argv) {
  CLI::App app{"Rewrites a table's record file without its dead records"};
  std::string settings_path, table_utf8;
  app.add_option("--settings", settings_path, "settings file (else LAWSEARCH_SETTINGS)");
  app.add_option("--table", table_utf8, "engine table to compact")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help; exit prints the matching text and gives the status to return,
    // 0 for help.
    return app.exit(e);
  }
  std::string table;
  if (!FromConsole(table_utf8, &table)) {
    Say("compact: the table name is not UTF-8 text that GBK can hold");
    return 2;
  }
  Installation installation;
  std::string error;
  if (!ReadInstallation(settings_path, &installation, &error)) {
    Say("compact: " + error);
    return 2;
  }
  // Indexed by the numeric value of CompactionStep, so the texts must keep the order of that enum.
  const char* steps[] = {"copying records", "record file written", "updating the index", "committed"};
  int last_percent = -1;
  engine::CompactionStep last_step = engine::CompactionStep::kCommitted;
  auto progress = [&](engine::CompactionStep step, std::uint64_t done, std::uint64_t total) {
    // The product is taken in 64 bits before the narrowing to int; a total of 0 counts as
    // complete, which avoids a division by zero.
    int percent = total ? static_cast<int>(done * 100 / total) : 100;
    // Prints on a new step or a new tenth: 37 to 39 is silent, 39 to 40 prints.
    if (step != last_step || percent / 10 != last_percent / 10) {
      std::fprintf(stderr, "compact: %s %d%%\n", steps[static_cast<int>(step)], percent);
      last_step = step;
      last_percent = percent;
    }
    return true;
  };
  engine::CompactionReport report;
  if (!engine::CompactTable(installation.engine_dir(), table, progress, &report, &error)) {
    Say("compact: " + ToConsole(error));
    return 1;
  }
  if (!report.done) {
    std::printf("%s: nothing to compact (%llu records, %llu bytes)\n", table_utf8.c_str(),
                static_cast<unsigned long long>(report.records), static_cast<unsigned long long>(report.bytes_before));
  } else {
    std::printf("%s: %llu records, record file %llu -> %llu bytes\n", table_utf8.c_str(),
                static_cast<unsigned long long>(report.records), static_cast<unsigned long long>(report.bytes_before),
                static_cast<unsigned long long>(report.bytes_after));
  }
  // Damaged records are reported whether or not the file was rewritten, and do not change the exit
  // status.
  if (report.unreadable > 0) {
    std::printf("%s: %llu records of the index cannot be read (their stored form is damaged)\n", table_utf8.c_str(),
                static_cast<unsigned long long>(report.unreadable));
  }
  return 0;
}

}  // namespace lawsearch::cli
