// Sort orders of searches: "-col,+col" lists (names in any case, spaces ignored, a
// name without sign ascending, a name that is no column ignored), "RELEVANCE", or
// nothing for insertion order. Records without a value sort last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/result_cache.h"

namespace lawsearch::engine {

struct SortKey {
  std::string column;
  bool descending = false;
};

struct SortOrder {
  bool relevance = false;
  std::vector<SortKey> keys;
};

SortOrder ParseSortOrder(std::string_view text);

// Orders set->records (which arrive in insertion order) by `order`; `scores` holds
// each record's relevance when order.relevance.
void SortRecords(const SortOrder& order, const std::vector<double>& scores, ResultSet* set);

}  // namespace lawsearch::engine
