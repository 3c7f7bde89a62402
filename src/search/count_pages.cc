/*
 * Counts the hits of each requested library and writes the numbers into a page as script
 * variables. Both entry points run ShowCounts and differ only in the template. ShowCounts decodes
 * the query, merges the keywords of the current and the previous search, and counts library by
 * library under one expansion scope. The count lines are gathered apart from the script because
 * the array they fill has to be declared before them.
 */
#include "search/count_pages.h"

#include <string>
#include <vector>

#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"
#include "frame/page_script.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "query/form_echo.h"
#include "query/form_expression.h"
#include "search/db_libraries.h"
#include "search/expansion_scope.h"
#include "search/library_hits.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

std::string Quoted(std::string_view text) { return "\"" + frame::EscapeScriptString(text) + "\""; }

// The ";"-separated items of `db`, empty ones skipped.
std::vector<std::string> DbItems(std::string_view db) {
  std::vector<std::string> items;
  while (!db.empty()) {
    std::size_t end = db.find(';');
    // A leading ";" gives end 0 and adds nothing; with no ";" left, end is npos and the rest is
    // one item.
    if (end != 0) items.emplace_back(db.substr(0, end));
    if (end == std::string_view::npos) break;
    db.remove_prefix(end + 1);
  }
  return items;
}

// The library's expression: the form over the query, narrowed by the form over the
// previous search, with the library's fixed condition as its result list has it.
std::string CountExpression(std::string_view library, std::string_view query, std::string_view search_exp) {
  std::string expression = query::BuildFormExpression(library, query);
  const std::string previous = query::BuildFormExpression(library, search_exp);
  // Form A with previous form B gives "A and B"; if one is empty the other stands alone, and if
  // both are, only the library's condition is left to add.
  if (!previous.empty()) expression = expression.empty() ? previous : expression + " and " + previous;
  return query::AddLibraryCondition(expression, library);
}

// The keyword of the current search followed by that of the previous one.
std::string WithPrevious(std::string current, const std::string& previous) {
  if (!previous.empty()) current += " " + previous;
  return current;
}

void ShowCounts(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw,
                std::string_view template_name) {
  if (!ext.ReportStartupError(ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());

  std::string db = frame::GetQueryParam("Db", query);
  // A missing Db means chl, unless PreSearchWhere mentions 日期; then the list stays empty, nothing
  // is searched and m_LibCount is 0.
  if (db.empty() && text::Find(frame::GetQueryParam("PreSearchWhere", query), "日期") == std::string::npos) db = "chl";
  // The previous query travels as one parameter value with "$$$$$" for "&", so
  // "name=a$$$$$fulltext=b" becomes a query string that GetQueryParam can read.
  const std::string search_exp = text::ReplaceAll(frame::GetQueryParam("SearchExp", query), "$$$$$", "&");
  const std::string name =
      WithPrevious(frame::GetQueryParam("name", query), frame::GetQueryParam("name", search_exp));
  const std::string fulltext =
      WithPrevious(frame::GetQueryParam("fulltext", query), frame::GetQueryParam("fulltext", search_exp));
  const int snippets =
      frame::GetQueryParam("zaiyao", query) == "on" ? frame::LeadingIntClamped(frame::GetQueryParam("zaiyaonum", query)) : 0;
  const std::string extend = frame::GetQueryParam("extend", query);
  const int orderby = frame::LeadingIntClamped(frame::GetQueryParam("orderby", query));

  script += "var m_PreName=" + Quoted(name) + ";\r\n";
  script += "var m_PreFulltext=" + Quoted(fulltext) + ";\r\n";
  script += query::EchoFormValues(ext, "SimpleSearch", query);

  const std::vector<std::string> libraries = DbItems(db);
  std::string lines;
  {
    // The inner block ends the scope as soon as the counting is done, so the engine's switch is
    // back before the page is written.
    ExpansionScope expansion(ext.engine(), ext.m_engine.m_hConnection, ExtendAsksExpansion(extend));
    // Each item is checked alone, so an unknown code costs only its own entry: in "chl;xx;lar"
    // with xx unknown, entry 1 holds zeros and lar keeps index 2.
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      const std::string& library = libraries[i];
      // Only a catalogue library is searched: a work table or an unknown code counts nothing.
      const std::string hits = DbLibraries(library) ? CountLibraryHits(ext.m_engine, library, CountExpression(library, query, search_exp))
                                                     : ZeroLibraryHits(library);
      lines += "m_LibInfoList[" + std::to_string(i) + "]=" + hits + ";\r\n";
    }
  }

  script += "var m_PreWhere=\"\";\r\n";
  script += "var m_SelectId=0;\r\n";
  script += "var m_LibCount=" + std::to_string(libraries.size()) + ";\r\n";
  // Db goes out with its empty items, while m_LibCount leaves them out: "chl;;lar" is written
  // whole beside a count of 2.
  script += "m_PreLibList=" + Quoted(db) + ";\r\n";
  script += "var m_LibInfoList=new Array(" + std::to_string(libraries.size()) + ");\r\n";
  script += lines;
  script += catalogue::CurrentLibraryLine(libraries.empty() ? std::string() : libraries.front());
  // Uses the separator that SearchExp is read with above, and carries the merged keywords, not
  // just the current ones.
  script += "var m_PrevSearchExp=\"name=" + frame::EscapeScriptString(name) +
            "$$$$$fulltext=" + frame::EscapeScriptString(fulltext) + "\";\r\n";
  script += "var m_ZaiYaoNum=" + std::to_string(snippets) + ";\r\n";
  script += "var m_Extend=" + std::to_string(frame::LeadingIntClamped(extend)) + ";\r\n";
  script += "var m_Orderby=" + std::to_string(orderby) + ";\r\n";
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
