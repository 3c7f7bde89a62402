// One search-form field to one engine condition, by the field's kind.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::query {

// The condition for the field with engine column `column`, request parameter `code` and
// kind `kind`, over the decoded `query`. Empty when the query is empty, the field has no
// value, or the kind writes no condition (document, list_link, char_muti, unknown).
//   char      column=%V% (V with "[", "]", ",", " ", "(" and ")" escaped); codes name and
//             fwzh go through the keyword parser (only "[", "]" and "," escaped), fwzh
//             after NormaliseDocNumber
//   text      column=<keyword operand of V>
//   list      column=%#V%          int   column=V          list_nosign  column=V%
//   datetime  column>=b<code> and column<=e<code>, each bound only when given
//   list_muti (column=%#A%#%,%#B%#%)      list_muti2 (column=%A%,%B%)
//   list_Sorttype, list_laiyuan, list_jingxuan, list_chengxu, GSJG: fixed conditions
std::string BuildFieldCondition(std::string_view column, std::string_view code,
                                std::string_view kind, std::string_view query);

}  // namespace lawsearch::query
