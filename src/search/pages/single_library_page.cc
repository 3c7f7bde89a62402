/*
 * Builds the whole script of a one-library result page. The query is first turned into a search
 * expression, paging and options; then the list is built, and only afterwards are the page
 * variables written, because several of them take their values from the finished list. The list's
 * own lines go last, since they assign into arrays that the page declarations create. A library
 * that is refused still gets the full set of page variables, with select id 0 and a failure line
 * as its list.
 */
#include "search/pages/single_library_page.h"

#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "query/form_echo.h"
#include "query/form_expression.h"
#include "query/query_memory.h"
#include "search/db_libraries.h"
#include "search/expansion_scope.h"
#include "search/expression_join.h"
#include "search/fold_info.h"
#include "search/pages/list_options.h"
#include "search/result_list.h"
#include "search/result_paging.h"
#include "search/result_variables.h"

namespace lawsearch::search {
namespace {

constexpr std::int32_t kCategoryPageSize = 8;

// Whether `db` under `orderby` is a classified list, whose page size is the number of
// records per category.
bool IsClassifiedList(std::string_view db, std::int32_t orderby) {
  return (orderby == 1 && (db == "chl" || db == "lar")) || (orderby == 3 && db == "lfbj");
}

}  // namespace

std::string SingleLibraryScript(frame::SearchExtension& ext, std::string_view query, const std::string& db,
                                std::string_view extra_lines) {
  const std::string pre_where = frame::GetQueryParam("PreSearchWhere", query);
  const PageRequest paging = SingleLibraryPageRequest(query);
  const engine::Handle previous = frame::DigitsToIntClamped(frame::GetQueryParam("PreSelectId", query));
  const ListOptions options = ReadListOptions(query);

  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter()) + "\r\n";
  script += extra_lines;

  std::vector<query::FoldedKeyword> folded;
  // Holds a pointer to the vector above, which both BuildFormExpression calls fill and
  // FoldInfoLine reads at the end.
  const query::KeywordFolding folding{query::FoldRequested(query), &folded};
  ResultListInput input;
  input.library = db;
  input.expression = AndExpressions(query::BuildFormExpression(db, query, folding), pre_where);
  // A page of this set or a new order of it names the earlier keywords only through
  // PreSelectId; they were searched folded as this request is, so the note names them.
  if (folding.enabled) {
    const std::string remembered = query::RememberQuery(ext, query, "");
    // The remembered text is used as the query, one separator and the earlier conditions. A query
    // of 10 characters therefore has its earlier part from offset 11, and the length test keeps
    // that part from being empty or starting past the end.
    if (remembered.size() > query.size() + 1) {
      // The returned expression is dropped on purpose: only the keywords added to the folded list
      // count here.
      query::BuildFormExpression(db, std::string_view(remembered).substr(query.size() + 1), folding);
    }
  }
  input.pre_expression = pre_where;
  input.page = paging.page;
  // In a classified list a PageSortListSize of 0 gives 8 records per category, and 900 is cut to
  // 500.
  input.page_size = IsClassifiedList(db, options.orderby)
                        ? EffectivePageSize(frame::LeadingIntClamped(frame::GetQueryParam("PageSortListSize", query)),
                                            kCategoryPageSize)
                        : paging.page_size;
  input.previous_select_id = previous;
  input.snippets = options.snippets;
  input.mark = options.orderby;
  input.query = query;

  ResultList list;
  if (DbLibraries(db)) {
    input.sort = ListSort(options, db, ext.m_engine);
    // Named so that it lives to the end of this block and spans the search made by
    // BuildResultList.
    ExpansionScope expansion(ext.engine(), ext.m_engine.m_hConnection, options.extend > 0);
    list = BuildResultList(ext, input);
    if (list.select_id != 0) query::RememberQuery(ext, query, std::to_string(list.select_id));
  } else {
    // Work tables and unknown codes are never searched.
    list.script = SearchFailureLine(db, DbRefusalReason(db));
    // m_PreWhere is written from the list's expression, so it has to be filled even when nothing
    // was searched.
    list.expression = input.expression;
  }

  script += "var m_LibCount=1;\r\n";
  script += "var m_PreWhere = " + frame::QuotedScriptString(list.expression) + ";\r\n";
  script += query::EchoFormValues(ext, db, query);
  script += PageDeclarations(1);
  script += "m_PreLibList=\"\";\r\n";
  script += "m_CurLib = " + frame::QuotedScriptString(db) + ";\r\n";
  script += OptionLines(options, 1);
  script += "var m_SelectId= " + std::to_string(list.select_id) + ";\r\n";
  script += FoldInfoLine(folded);
  script += list.script;
  return script;
}

}  // namespace lawsearch::search
