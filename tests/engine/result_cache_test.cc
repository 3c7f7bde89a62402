// The limits of open result sets: the snapshots they keep counted once against the
// memory limit, a cap on the revisions of one table kept, least recently used first out,
// and select ids remembered in a bounded ring.
#include <deque>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "engine/remembered_ids.h"
#include "engine/result_cache.h"

namespace lawsearch::engine {
namespace {

// A snapshot of `table` at `revision` whose arrays span `records` docids.
std::shared_ptr<const TableSnapshot> Snapshot(const std::string& table, Xapian::rev revision, std::size_t records) {
  auto s = std::make_shared<TableSnapshot>();
  s->name = table;
  s->revision = revision;
  s->offset_by_docid = ChunkedArray<std::uint64_t>(records, kNoRecord);
  return s;
}

std::shared_ptr<const ResultSet> SetOn(std::vector<std::shared_ptr<const TableSnapshot>> members) {
  auto set = std::make_shared<ResultSet>();
  set->members = std::move(members);
  return set;
}

TEST(ResultLimits, ASnapshotKeptBySeveralSetsCountsOnce) {
  EngineOptions options;
  options.max_result_mb = 64;
  ResultCache cache(options);
  auto big = Snapshot("chl", 3, 1 << 20);  // 8 MiB of offsets
  std::size_t set_bytes = SetOn({big})->Bytes();
  Handle a = cache.Add(SetOn({big}));
  Handle b = cache.Add(SetOn({big}));
  EXPECT_EQ(cache.bytes(), 2 * set_bytes + big->Bytes());
  cache.Remove(a);
  EXPECT_EQ(cache.bytes(), set_bytes + big->Bytes());
  cache.Remove(b);
  EXPECT_EQ(cache.bytes(), 0u);

  // Against the limit: two sets on two revisions of 40 MiB each do not fit in 64 MiB,
  // and the older set goes; two sets on one revision do.
  auto r1 = Snapshot("chl", 1, 5 << 20), r2 = Snapshot("chl", 2, 5 << 20);
  Handle on1 = cache.Add(SetOn({r1}));
  Handle also_on1 = cache.Add(SetOn({r1}));
  EXPECT_TRUE(cache.Get(on1) && cache.Get(also_on1));
  Handle on2 = cache.Add(SetOn({r2}));
  EXPECT_FALSE(cache.Get(on1));
  EXPECT_FALSE(cache.Get(also_on1));
  EXPECT_TRUE(cache.Get(on2));
  EXPECT_LE(cache.bytes(), std::size_t{64} << 20);
}

TEST(ResultLimits, RevisionsKeptPerTableAreCappedOldestFirst) {
  EngineOptions options;
  options.max_pinned_revisions = 2;
  ResultCache cache(options);
  auto r1 = Snapshot("chl", 1, 10), r2 = Snapshot("chl", 2, 10), r3 = Snapshot("chl", 3, 10);
  auto other = Snapshot("lar", 1, 10);
  Handle a = cache.Add(SetOn({r1}));
  Handle a2 = cache.Add(SetOn({r1, other}));  // a view over both tables
  Handle b = cache.Add(SetOn({r2}));
  EXPECT_EQ(cache.pinned_revisions("chl"), 2u);
  Handle c = cache.Add(SetOn({r3}));
  // Revision 1 goes with every set that keeps it; the other table's revision with it.
  EXPECT_FALSE(cache.Get(a));
  EXPECT_FALSE(cache.Get(a2));
  EXPECT_TRUE(cache.Get(b));
  EXPECT_TRUE(cache.Get(c));
  EXPECT_EQ(cache.pinned_revisions("chl"), 2u);
  EXPECT_EQ(cache.pinned_revisions("lar"), 0u);
  // A set on an old revision, newly made, stays; the oldest other revision goes.
  Handle late = cache.Add(SetOn({r1}));
  EXPECT_TRUE(cache.Get(late));
  EXPECT_FALSE(cache.Get(b));
  EXPECT_TRUE(cache.Get(c));
}

TEST(ResultLimits, TheSetUnusedLongestGoesFirst) {
  EngineOptions options;
  options.max_result_sets = 3;
  ResultCache cache(options);
  auto s = Snapshot("chl", 1, 10);
  Handle a = cache.Add(SetOn({s}));
  Handle b = cache.Add(SetOn({s}));
  Handle c = cache.Add(SetOn({s}));
  ASSERT_TRUE(cache.Get(a));  // a is now the most recently used
  Handle d = cache.Add(SetOn({s}));
  EXPECT_FALSE(cache.Get(b));
  EXPECT_TRUE(cache.Get(a) && cache.Get(c) && cache.Get(d));
  EXPECT_EQ(cache.size(), 3u);
  // A freed id is never handed out again while remembered.
  cache.Remove(a);
  EXPECT_FALSE(cache.Get(a));
}

TEST(ResultLimits, RememberedIdsAreTheLastNInARing) {
  // Against a plain model, through many forgets (the open-addressing set's deletions).
  for (std::size_t capacity : {1u, 3u, 64u, 1000u}) {
    RememberedIds ids(capacity);
    std::deque<Handle> order;
    std::set<Handle> model;
    std::mt19937 rng(static_cast<unsigned>(capacity));
    for (int i = 0; i < 20000; ++i) {
      Handle id = 1 + static_cast<Handle>(rng() % 3000);
      if (!model.count(id)) {
        ids.Add(id);
        order.push_back(id);
        model.insert(id);
        if (order.size() > capacity) {
          model.erase(order.front());
          order.pop_front();
        }
      }
      Handle probe = 1 + static_cast<Handle>(rng() % 3000);
      ASSERT_EQ(ids.Contains(probe), model.count(probe) > 0) << capacity << " " << i;
    }
    EXPECT_EQ(ids.size(), model.size());
  }
  // Its memory is bounded by the capacity: about 12 bytes an id.
  EXPECT_LE(RememberedIds(1 << 20).Bytes(), std::size_t{13} << 20);
}

}  // namespace
}  // namespace lawsearch::engine
