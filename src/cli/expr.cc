// lawsearch expr [--settings FILE] [--fold] --lib L QUERY
// Prints the engine expression that a search form's query string (percent-encoded as a
// browser sends it) gives for library L; with --settings, a second line says whether the
// installation's engine accepts it ("ok" or the engine's error text). --fold folds the
// keywords as a query with fold=1 does.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "frame/query_params.h"
#include "query/form_expression.h"

namespace lawsearch::cli {
namespace {

// "ok" when the engine of the installation parses and runs `expression` on `library`,
// else the engine's error text (UTF-8).
std::string EngineVerdict(const std::string& settings_path, const std::string& library,
                          const std::string& expression) {
  EngineSession session;
  std::string error;
  if (!OpenEngineSession(settings_path, &session, &error)) return error;
  int count = 0;
  const engine::Handle result = session.engine->SearchCounted(session.connection, &count, library, expression);
  if (result == 0) return ToConsole(session.engine->EngineErrorText(1024));
  session.engine->FreeResult(result);
  return "ok";
}

}  // namespace

int RunExpr(int argc, char** argv) {
  CLI::App app{"Prints the engine expression of a search form's query string for one library"};
  std::string settings_path;
  std::string library;
  std::string query;
  app.add_option("--settings", settings_path, "settings file: also check the expression with its engine");
  bool fold = false;
  app.add_flag("--fold", fold, "also search the other forms of keywords (article numbers, brackets, widths), as fold=1 does");
  app.add_option("--lib", library, "library code (chl, lar, fnln, ...)")->required();
  app.add_option("QUERY", query, "the form's query string, percent-encoded as a browser sends it")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  // Characters typed on the command line arrive as UTF-8; escapes decode to GBK.
  std::string gbk_query;
  if (!FromConsole(query, &gbk_query)) {
    Say("expr: QUERY is not UTF-8 text that GBK can hold");
    return 2;
  }
  std::string gbk_library;
  FromConsole(library, &gbk_library);

  const std::string decoded = frame::DecodeQuery("?" + gbk_query);
  const query::KeywordFolding folding{fold || query::FoldRequested(decoded), nullptr};
  const std::string expression =
      query::AddLibraryCondition(query::BuildFormExpression(gbk_library, decoded, folding), gbk_library);
  std::printf("%s\n", ToConsole(expression).c_str());
  if (settings_path.empty()) return 0;

  const std::string verdict = EngineVerdict(settings_path, gbk_library, expression);
  std::printf("%s\n", verdict.c_str());
  return verdict == "ok" ? 0 : 1;
}

}  // namespace lawsearch::cli
