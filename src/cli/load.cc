// lawsearch load --settings FILE --table T [--schema SCHEMA] FILE...
// Loads engine data files into table T, creating it when it does not exist: from SCHEMA
// (a UTF-8 schema file) when given, else from the catalogue for library and auxiliary
// tables. Each file is loaded whole or not at all; when one fails, a table this load
// created is removed again, and an existing table keeps what it had before that file.
#include <CLI/CLI.hpp>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/key_migration.h"
#include "catalogue/library_schema.h"
#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "engine/engine_admin.h"
#include "engine/schema.h"

namespace lawsearch::cli {
namespace {

double Now() {
  struct timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int RunLoad(int argc, char** argv) {
  CLI::App app{"Loads engine data files (GBK) into a table of the installation's engine"};
  std::string settings_path, table_utf8, schema_path;
  std::vector<std::string> files;
  app.add_option("--settings", settings_path, "settings file (else LAWSEARCH_SETTINGS)");
  app.add_option("--table", table_utf8, "engine table to load into")->required();
  app.add_option("--schema", schema_path, "schema file (NAME:TYPE[:key] lines) for a new table");
  app.add_option("FILE", files, "data files")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  std::string table;
  if (!FromConsole(table_utf8, &table)) {
    Say("load: the table name is not UTF-8 text that GBK can hold");
    return 2;
  }
  EngineSession session;
  std::string error;
  if (!OpenEngineSession(settings_path, &session, &error)) {
    Say("load: " + error);
    return 1;
  }
  const std::string& engine_dir = session.installation.engine_dir();
  bool created = false;
  if (!engine::TableExists(engine_dir, table)) {
    if (!schema_path.empty()) {
      engine::Schema schema;
      if (!engine::ReadSchemaFile(schema_path, &schema, &error) ||
          !engine::CreateTable(engine_dir, table, schema, &error)) {
        Say("load: cannot create table " + table_utf8 + ": " + ToConsole(error));
        return 1;
      }
      created = true;
    } else if (!catalogue::EnsureLibraryTable(engine_dir, table, &error, &created)) {
      Say("load: table " + table_utf8 + " does not exist and no --schema was given: " + ToConsole(error));
      return 1;
    }
    if (created) std::fprintf(stderr, "created table %s\n", table_utf8.c_str());
  } else {
    // A table made with an earlier key of the catalogue gets the present one first.
    std::vector<catalogue::KeyMigration> migrated;
    if (!catalogue::MigrateTableKey(engine_dir, table, &migrated, &error)) {
      Say("load: " + error);
      return 1;
    }
    for (const catalogue::KeyMigration& migration : migrated) Say(catalogue::DescribeKeyMigration(migration));
  }
  long long total = 0;
  double start = Now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    double file_start = Now();
    engine::ResultInfo info;
    int loaded = session.engine->ImportFile(session.connection, &info, table, files[i]);
    if (loaded < 0) {
      Say("load: " + files[i] + ": " + ToConsole(session.engine->EngineErrorText(1024)));
      if (!created && i == 0) {
        std::fprintf(stderr, "nothing of %s was loaded; %s is as it was\n", files[i].c_str(), table_utf8.c_str());
      } else if (!created) {
        std::fprintf(stderr, "nothing of %s was loaded; the %lld records of the %zu files before it stay in %s\n",
                     files[i].c_str(), total, i, table_utf8.c_str());
      } else if (engine::RemoveTable(engine_dir, table, &error)) {
        // The table holds only part of what was asked for: better none than a part.
        std::fprintf(stderr, "removed table %s again, which this load had created\n", table_utf8.c_str());
      } else {
        Say("load: cannot remove table " + table_utf8 + ", which this load had created: " + ToConsole(error));
      }
      return 1;
    }
    total += loaded;
    double seconds = Now() - file_start;
    std::fprintf(stderr, "[%zu/%zu] %s: %d records in %.1f s (%.0f records/s)\n", i + 1, files.size(),
                 files[i].c_str(), loaded, seconds, seconds > 0 ? loaded / seconds : 0.0);
  }
  std::fprintf(stderr, "loaded %lld records into %s from %zu files in %.1f s\n", total, table_utf8.c_str(),
               files.size(), Now() - start);
  return 0;
}

}  // namespace lawsearch::cli
