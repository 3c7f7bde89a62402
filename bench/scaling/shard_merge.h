// One table's answer from the answers of its shards.
#pragma once

#include <vector>

#include "query_mix.h"
#include "shard_protocol.h"

namespace lawsearch::bench {

// Counts and occurrences add up; rows in date order merge newest first (records without a
// date last, ties by key, as one table orders them); rows by relevance interleave, one
// shard after the other, since the engine interface gives no scores to compare. The error
// of the first shard that failed, if any.
ShardAnswer MergeShards(const Query& query, const std::vector<ShardAnswer>& shards);

// The merged answer in the form the engine benchmark compares.
QueryResult AsResult(const ShardAnswer& answer);

}  // namespace lawsearch::bench
