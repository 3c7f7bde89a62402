// What one committed write changed in a table, kept in the index's metadata under the
// revision the write made, so that every process reading the table can make that
// revision's snapshot from the one before it: the records added are those above the
// last docid before the write (docids only grow), the removed ones are listed here.
// The deltas of the last kKeptDeltas revisions are kept; a reader that finds a link of
// its chain missing, or marked as a rewrite (too many removals, a compaction), reads the
// whole table again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xapian.h>

namespace lawsearch::engine {

inline constexpr Xapian::rev kKeptDeltas = 32;
inline constexpr std::size_t kMaxDeltaRemovals = 1 << 18;

struct SnapshotDelta {
  Xapian::rev base = 0;           // the revision the write started from
  Xapian::docid base_last = 0;    // the last docid of that revision
  bool rewrite = false;           // every record may have changed: read the table anew
  std::vector<Xapian::docid> removed;  // ascending
};

// The metadata key of the delta that made revision `revision`.
std::string DeltaKey(Xapian::rev revision);
std::string EncodeDelta(const SnapshotDelta& delta);
bool DecodeDelta(const std::string& text, SnapshotDelta* delta);

// Records `delta` as what makes revision `base + 1`, and drops the delta that fell out
// of the kept window. `db` is inside the write's transaction.
void StoreDelta(Xapian::WritableDatabase& db, SnapshotDelta delta);

}  // namespace lawsearch::engine
