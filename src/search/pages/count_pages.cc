#include "search/pages/count_pages.h"

#include <string>

#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"
#include "frame/page_script.h"
#include "frame/query_params.h"
#include "query/form_echo.h"
#include "query/form_expression.h"
#include "search/db_libraries.h"
#include "search/expansion_scope.h"
#include "search/library_hits.h"
#include "search/pages/list_options.h"
#include "search/pages/simple_search_echo.h"
#include "search/result_variables.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

// The library's expression: the form over the query, narrowed by the form over the
// previous search, with the library's fixed condition as its result list has it; the
// keywords folded when the query asks for it, as on the result page the counts lead to.
std::string CountExpression(std::string_view library, std::string_view query, std::string_view previous) {
  const query::KeywordFolding folding{query::FoldRequested(query), nullptr};
  std::string expression = query::BuildFormExpression(library, query, folding);
  const std::string narrowing = query::BuildFormExpression(library, previous, folding);
  if (!narrowing.empty()) expression = expression.empty() ? narrowing : expression + " and " + narrowing;
  return query::AddLibraryCondition(expression, library);
}

void ShowCounts(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw,
                std::string_view template_name) {
  if (!ext.ReportStartupError(ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());

  std::string db = frame::GetQueryParam("Db", query);
  if (db.empty() && text::Find(frame::GetQueryParam("PreSearchWhere", query), "日期") == std::string::npos) db = "chl";
  const std::string previous = PreviousSimpleSearch(query);
  const EchoedKeywords keywords = EchoKeywords(query, previous);
  const ListOptions options = ReadListOptions(query);
  script += KeywordLines(keywords);
  script += query::EchoFormValues(ext, "SimpleSearch", query);

  // A Db that names no library (empty, or only empty items) counts nothing; one with a
  // work table or an unknown code gets the result page's failure line and no search.
  const auto libraries = DbLibraries(db);
  const std::size_t count = libraries ? libraries->size() : 0;
  std::string lines;
  if (libraries) {
    ExpansionScope expansion(ext.engine(), ext.m_engine.m_hConnection, options.extend > 0);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& library = (*libraries)[i];
      lines += "m_LibInfoList[" + std::to_string(i) + "]=" +
               CountLibraryHits(ext.m_engine, library, CountExpression(library, query, previous)) + ";\r\n";
    }
  } else if (db.find_first_not_of(';') != std::string::npos) {
    lines = SearchFailureLine(db, DbRefusalReason(db));
  }

  script += "var m_PreWhere=\"\";\r\n";
  script += "var m_SelectId=0;\r\n";
  script += "var m_LibCount=" + std::to_string(count) + ";\r\n";
  script += "m_PreLibList=\"" + frame::EscapeScriptString(db) + "\";\r\n";
  script += "var m_LibInfoList=new Array(" + std::to_string(count) + ");\r\n";
  script += lines;
  script += catalogue::CurrentLibraryLine(libraries ? libraries->front() : std::string());
  script += PrevSearchExpLine(keywords);
  script += "var m_ZaiYaoNum=" + std::to_string(options.snippets) + ";\r\n";
  script += "var m_Extend=" + std::to_string(options.extend) + ";\r\n";
  script += "var m_Orderby=" + std::to_string(options.orderby) + ";\r\n";
  catalogue::WritePage(ext, ctx, template_name, script);
}

}  // namespace

void LibInfoInMultiResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  ShowCounts(ext, ctx, raw, "LibInfoInMultiResult.asp");
}

void NavInComplex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  ShowCounts(ext, ctx, raw, "NavInComplex.asp");
}

}  // namespace lawsearch::search
