/*
 * Builds the script of a page that searches several libraries for the same keywords. Each library
 * gets its own expression, search and script block in one loop, while options, paging and folding
 * are shared. The blocks are held back until the loop is done, because the variables written ahead
 * of them need the number of lists. A Db that DbLibraries refuses runs no search and yields a
 * failure line with zero lists.
 */
#include "search/pages/multi_library_page.h"

#include <vector>

#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "query/form_echo.h"
#include "query/form_expression.h"
#include "query/query_memory.h"
#include "search/db_libraries.h"
#include "search/expansion_scope.h"
#include "search/expression_join.h"
#include "search/fold_info.h"
#include "search/pages/list_options.h"
#include "search/pages/simple_search_echo.h"
#include "search/result_list.h"
#include "search/result_paging.h"
#include "search/result_variables.h"

namespace lawsearch::search {
namespace {

// The field list whose values the simple search form echoes.
constexpr std::string_view kSimpleSearchFields = "SimpleSearch";

}  // namespace

std::string MultiLibraryScript(frame::SearchExtension& ext, std::string_view query, const std::string& db) {
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  const ListOptions options = ReadListOptions(query);
  const PageRequest paging = MultiLibraryPageRequest(query, options.orderby == 1);
  const std::string search_exp = PreviousSimpleSearch(query);
  const EchoedKeywords keywords = EchoKeywords(query, search_exp);
  script += KeywordLines(keywords);
  script += PrevSearchExpLine(keywords);
  script += query::EchoFormValues(ext, kSimpleSearchFields, query);

  std::vector<query::FoldedKeyword> folded;
  // Holds the address of folded, so that vector must outlive the loop; FoldInfoLine reads it only
  // after the last expression is built.
  const query::KeywordFolding folding{query::FoldRequested(query), &folded};
  const auto libraries = DbLibraries(db);
  std::vector<ResultList> lists;
  std::string blocks;
  if (libraries) {
    // Lives to the end of this branch and so spans each BuildResultList call of the loop.
    ExpansionScope expansion(ext.engine(), ext.m_engine.m_hConnection, options.extend > 0);
    for (std::size_t i = 0; i < libraries->size(); ++i) {
      const std::string& library = (*libraries)[i];
      ResultListInput input;
      input.library = library;
      // The previous search is rebuilt for this library and joined with AND, so it narrows the new
      // keywords.
      input.pre_expression = query::BuildFormExpression(library, search_exp, folding);
      input.expression = AndExpressions(query::BuildFormExpression(library, query, folding), input.pre_expression);
      input.sort = ListSort(options, library, ext.m_engine);
      input.page = paging.page;
      input.page_size = paging.page_size;
      input.snippets = options.snippets;
      input.mark = options.orderby;
      input.index = static_cast<int>(i);
      input.query = query;
      lists.push_back(BuildResultList(ext, input));
      // A list with id 0 has no set to page through, so it is not remembered.
      if (lists.back().select_id != 0) query::RememberQuery(ext, query, std::to_string(lists.back().select_id));
      blocks += lists.back().script;
    }
  } else {
    // Work tables and unknown codes are never searched.
    blocks = SearchFailureLine(db, DbRefusalReason(db));
  }

  // True only when the loop ran exactly once, which also makes (*libraries)[0] valid below. With
  // two lists, or none after a refusal, the page gets "", 0 and "all" instead.
  const bool one = lists.size() == 1;
  script += "var m_PreWhere=" + frame::QuotedScriptString(one ? lists[0].expression : "") + ";\r\n";
  script += "var m_SelectId=" + std::to_string(one ? lists[0].select_id : 0) + ";\r\n";
  script += "var m_LibCount=" + std::to_string(lists.size()) + ";\r\n";
  script += "m_PreLibList=" + frame::QuotedScriptString(db) + ";\r\n";
  script += PageDeclarations(static_cast<int>(lists.size()));
  script += "m_CurLib = " + frame::QuotedScriptString(one ? (*libraries)[0] : "all") + ";\r\n";
  script += OptionLines(options, static_cast<int>(lists.size()));
  script += FoldInfoLine(folded);
  script += blocks;
  return script;
}

}  // namespace lawsearch::search
