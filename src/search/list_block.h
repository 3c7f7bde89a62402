// The list of a library browsed page by page: the result-list variables in their
// one-library, one-level form (rows directly under library 0, no categories, no
// keyword passages), over a new search or an earlier result set reopened for paging.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

struct ListBlockInput {
  std::string library;         // a library of the catalogue, searched as the table name
  std::string expression;      // the list's conditions, before the library's fixed condition
  std::string pre_expression;  // conditions of an earlier list; when empty, previous_select_id reopens
  std::string sort;            // sort order text
  std::int32_t page = 0;       // page number as requested
  std::int32_t page_size = 20; // records per page as requested (≤ 0 counts as 20)
  engine::Handle previous_select_id = 0;  // an earlier list to page through; 0 none
};

struct ListBlock {
  std::string script;
  // The list's result set, left open for paging; 0 after a failure (nothing is open).
  engine::Handle select_id = 0;
};

// The list script: m_LibCount, the array declarations, m_CurLib, m_PreWhere (the final
// expression: the reopened set's own after a reopen), the form echo over an empty query,
// m_SelectId, m_LibInfoList[0], m_LibFldList[0] and the rows of the page. userword lists
// no Gid column; alf and newlaw read the Gid from "Gid". A failed search, or an earlier
// set that is gone or belongs to another library, gives the failure script (m_CurLib,
// m_LibCount 0 and m_ErrorInfo) instead.
ListBlock BuildListBlock(frame::SearchExtension& ext, const ListBlockInput& input);

// The failure script of a list: CR LF, "var m_CurLib", "var m_LibCount = 0;" and the line
// m_ErrorInfo="查询失败.原因:<reason>系统将退出"; (the library is not part of the message).
std::string ListFailureScript(std::string_view library, std::string_view reason);

}  // namespace lawsearch::search
