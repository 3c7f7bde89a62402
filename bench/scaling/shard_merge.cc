/*
 * Folds the shards' partial answers into one, which AsResult reshapes into parallel key and date
 * lists. Counts add up, so the shards must hold disjoint records; the first error ends the merge.
 */
#include "shard_merge.h"

#include <algorithm>

namespace lawsearch::bench {

ShardAnswer MergeShards(const Query& q, const std::vector<ShardAnswer>& shards) {
  ShardAnswer merged;
  if (q.work == Work::kCountOccurrences) merged.occurrences = 0;
  for (const ShardAnswer& s : shards) {
    if (!s.error.empty()) {
      merged.error = s.error;
      return merged;
    }
    merged.count += s.count;
    if (q.work == Work::kCountOccurrences) merged.occurrences += s.occurrences;
  }
  if (q.work == Work::kTopByDate) {
    for (const ShardAnswer& s : shards) merged.rows.insert(merged.rows.end(), s.rows.begin(), s.rows.end());
    auto newer = [](const ShardRow& a, const ShardRow& b) {
      // Undated rows sort last, and equal dates fall back to the key, so the order does not depend
      // on which shard a row came from.
      if (a.date.empty() != b.date.empty()) return b.date.empty();
      if (a.date != b.date) return a.date > b.date;
      return a.key < b.key;
    };
    // Each shard must send its own newest rows for these k to be the newest overall.
    std::size_t k = std::min<std::size_t>(kShardRows, merged.rows.size());
    std::partial_sort(merged.rows.begin(), merged.rows.begin() + static_cast<std::ptrdiff_t>(k), merged.rows.end(),
                      newer);
    merged.rows.resize(k);
  } else if (q.work == Work::kTopByRelevance) {
    // Round i takes row i of each shard: a0 a1 and b0 give a0 b0 a1. A round that adds nothing
    // ends the loop.
    for (std::size_t i = 0; merged.rows.size() < kShardRows; ++i) {
      bool any = false;
      for (const ShardAnswer& s : shards) {
        if (i < s.rows.size() && merged.rows.size() < kShardRows) {
          merged.rows.push_back(s.rows[i]);
          any = true;
        }
      }
      if (!any) break;
    }
  }
  return merged;
}

QueryResult AsResult(const ShardAnswer& a) {
  QueryResult r;
  r.error = a.error;
  r.count = a.count;
  r.occurrences = a.occurrences;
  for (const ShardRow& row : a.rows) {
    r.top_ids.push_back(row.key);
    r.top_dates.push_back(row.date);
  }
  return r;
}

}  // namespace lawsearch::bench
