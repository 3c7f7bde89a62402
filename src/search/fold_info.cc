/*
 * Flattens the folded keywords into distinct pairs of typed and searched form, then writes them as
 * one nested script array.
 */
#include "search/fold_info.h"

#include <algorithm>
#include <utility>

#include "frame/page_script.h"

namespace lawsearch::search {

std::string FoldInfoLine(const std::vector<query::FoldedKeyword>& folded) {
  // The same keyword is folded once per library and field that searches it.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const query::FoldedKeyword& keyword : folded) {
    for (const std::string& form : keyword.forms) {
      std::pair<std::string, std::string> pair{keyword.typed, form};
      // The linear search keeps the order of first appearance, which a sorted set would lose; a
      // keyword folded alike for two fields gives one pair.
      if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(std::move(pair));
    }
  }
  if (pairs.empty()) return {};
  std::string line = "var m_FoldInfo=new Array(";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The comma goes before every pair but the first, so none trails at the end.
    if (i > 0) line.append(",");
    line.append("new Array(")
        .append(frame::QuotedScriptString(pairs[i].first))
        .append(",")
        .append(frame::QuotedScriptString(pairs[i].second))
        .append(")");
  }
  return line.append(");\r\n");
}

}  // namespace lawsearch::search
