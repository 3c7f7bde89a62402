// The result list of one library on a result page: its search (or the reopened earlier
// result set), its statistics, its listed fields, its rows (split into the preset
// categories when the list is classified) and, when asked for, the keyword passages of
// each row, as the script lines the page's templates draw from.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

// What one library's list is built from.
struct ResultListInput {
  std::string library;         // library code, searched as the table name
  std::string expression;      // the library's expression, before its fixed condition
  std::string pre_expression;  // the earlier conditions; when empty, previous_select_id reopens
  std::string sort;            // sort order text ("RELEVANCE", "-col", empty)
  std::int32_t page = 0;       // page number as requested
  std::int32_t page_size = 20; // page size as requested (per category when classified)
  engine::Handle previous_select_id = 0;  // an earlier result set to page through; 0 none
  int snippets = 0;            // keyword passages per row; 0 none
  int mark = 0;                // classification mark (orderby)
  int index = 0;               // library index on the page
  std::string query;           // the decoded query string, remembered for each category
  // False: the result sets are released once their rows are read and their ids are
  // written as 0 (a preview that is kept longer than any result set should live).
  bool keep_results = true;
};

struct ResultList {
  std::string script;           // the library's lines, or its failure line
  std::string expression;       // the final expression (the reopened set's own, after a reopen)
  // The library's result set; 0 when its search failed or the set to reopen is gone or
  // belongs to another library. With keep_results false it is already released and
  // only tells that the search succeeded.
  engine::Handle select_id = 0;
  std::string statistics_line;  // the library's m_LibInfoList line; empty after a failure
};

// The lines of library `input.index`: m_PreWhereList, m_LibInfoList, m_LibFldList,
// m_SelectIdList, the category lines and the rows of each category (one category when
// the list is not classified), then the passages when asked for. A failed search gives
// the failure line alone; a failed category search the first four lines and the failure
// line, with the category sets made before it released. The category searches remember
// the query with their presets under their select ids.
ResultList BuildResultList(frame::SearchExtension& ext, const ResultListInput& input);

}  // namespace lawsearch::search
