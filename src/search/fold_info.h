// The result page's note of the keyword forms a folded search looked for besides the
// typed ones: m_FoldInfo, a list of pairs (typed keyword, other form searched).
#pragma once

#include <string>
#include <vector>

#include "query/keyword_folding.h"

namespace lawsearch::search {

// "var m_FoldInfo=new Array(new Array(\"第577条\",\"第五百七十七条\"),...);" + CR LF, one
// pair per typed keyword and form, each pair once, in the order searched. Empty when
// nothing was folded, so a page without folding is written as before.
std::string FoldInfoLine(const std::vector<query::FoldedKeyword>& folded);

}  // namespace lawsearch::search
