// lawsearch search --settings FILE --table T [--sort S] EXPR
// Runs one engine expression; prints "totalrec=N totalkey=M", then one line per record:
// its key and its title (the first short-text column after the key).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "catalogue/field_descriptor.h"
#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"

namespace lawsearch::cli {
namespace {

// The key column and the title column of `table`: 唯一标志 (else the first column) and
// the first other short-text column.
void RecordColumns(engine::Engine& engine, engine::Handle connection, const std::string& table, std::string* key,
                   std::string* title) {
  engine::Handle list = 0;
  int n = engine.ListObjects(connection, &list, engine::ObjectKind::kFields, table, "");
  std::string first;
  for (int i = 0; i < n; ++i) {
    engine::ListEntry entry;
    if (engine.GetListEntry(list, &entry, i) < 0) continue;
    if (i == 0) first = entry.name;
    if (entry.name == catalogue::kGidColumn) *key = entry.name;
  }
  if (key->empty()) *key = first;
  for (int i = 0; i < n && title->empty(); ++i) {
    engine::ListEntry entry;
    if (engine.GetListEntry(list, &entry, i) < 0) continue;
    if (entry.name != *key && entry.number == 0) *title = entry.name;  // 0: short text
  }
  if (n >= 0) engine.FreeList(list);
}

}  // namespace

int RunSearch(int argc, char** argv) {
  CLI::App app{"Runs one engine expression over a table and prints the records found"};
  std::string settings_path, table_utf8, sort_utf8, expression_utf8;
  app.add_option("--settings", settings_path, "settings file (else LAWSEARCH_SETTINGS)");
  app.add_option("--table", table_utf8, "engine table or view to search")->required();
  app.add_option("--sort", sort_utf8, "sort order: -col,+col or RELEVANCE");
  app.add_option("EXPR", expression_utf8, "the engine expression (empty: every record)")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  std::string table, sort, expression;
  if (!FromConsole(table_utf8, &table) || !FromConsole(sort_utf8, &sort) ||
      !FromConsole(expression_utf8, &expression)) {
    Say("search: the arguments are not UTF-8 text that GBK can hold");
    return 2;
  }
  EngineSession session;
  std::string error;
  if (!OpenEngineSession(settings_path, &session, &error)) {
    Say("search: " + error);
    return 1;
  }
  engine::Engine& engine = *session.engine;
  engine::ResultInfo info;
  engine::Handle result = engine.Search(session.connection, &info, table, expression, sort);
  if (result == 0) {
    Say("search: " + ToConsole(engine.EngineErrorText(1024)));
    return 1;
  }
  std::printf("totalrec=%d totalkey=%d\n", info.records, info.keys);
  std::string key_column, title_column;
  RecordColumns(engine, session.connection, table, &key_column, &title_column);
  for (int i = 0; i < info.records; ++i) {
    std::string key, title;
    engine.ReadField(result, &key, i, key_column, 1023);
    if (!title_column.empty()) engine.ReadField(result, &title, i, title_column, 1023);
    std::printf("%s\t%s\n", ToConsole(key).c_str(), ToConsole(title).c_str());
  }
  engine.FreeResult(result);
  return 0;
}

}  // namespace lawsearch::cli
