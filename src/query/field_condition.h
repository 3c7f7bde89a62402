// One search-form field to one engine condition, by the field's kind.
#pragma once

#include <string>
#include <string_view>

#include "query/keyword_folding.h"

namespace lawsearch::query {

// The condition for the field with engine column `column`, request parameter `code` and
// kind `kind`, over the decoded `query`. Empty when the query is empty, the field has no
// value, or the kind writes no condition (document, list_link, char_muti, unknown).
//   char      column=%V% (V escaped but for "%"); codes name and fwzh go through the
//             keyword parser (spaces, parentheses and "%" left to it), fwzh after
//             NormaliseDocNumber
//   text      column=<keyword operand of V> (spaces, parentheses, "%" and "," left to it)
//   list      column=%#V%          list_nosign  column=V%
//   int       column=V when V is a number (digits, optional sign and decimal point,
//             spaces around trimmed); any other value gives no condition
//   datetime  column>=b<code> and column<=e<code>, each bound only when given
//   list_muti (column=%#A%#%,%#B%#%)      list_muti2 (column=%A%,%B%)
//   list_Sorttype, list_laiyuan, list_jingxuan, list_chengxu, GSJG: fixed conditions
// Every value is escaped (engine::EscapeValue) but for the signs its kind gives a
// meaning, so it stays one value of its own column: a code or date as typed, anything
// else a value that finds nothing or that the engine refuses. Spaces, parentheses and
// brackets of a short-text (char) value are part of it, so 案件字号=(2001)民二终字第12号
// is one value.
// With `folding` enabled, the keywords of the title (code name) and of full-text
// fields (kind text) are also searched in their other forms (KeywordForms), each
// keyword with other forms as an or-group of all of them.
std::string BuildFieldCondition(std::string_view column, std::string_view code,
                                std::string_view kind, std::string_view query,
                                const KeywordFolding& folding = {});

}  // namespace lawsearch::query
