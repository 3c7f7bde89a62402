#include "search/expression_join.h"

namespace lawsearch::search {

std::string AndExpressions(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  std::string joined(first);
  joined += " and ";
  joined += second;
  return joined;
}

}  // namespace lawsearch::search
