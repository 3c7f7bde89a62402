/*
 * Packs the delta of a write into a compact string and stores it in the index metadata. A leading
 * letter tells a rewrite from a list of removals, variable-length numbers follow, and the decoder
 * accepts only a text that is used up exactly.
 */
#include "engine/snapshot_delta.h"

#include <algorithm>

namespace lawsearch::engine {
namespace {

// Seven bits go into each byte, lowest first, and the top bit is set on all but the last: 300
// becomes AC 02.
void PutNumber(std::uint64_t v, std::string* out) {
  while (v >= 0x80) {
    out->push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out->push_back(static_cast<char>(v));
}

bool GetNumber(const std::string& s, std::size_t* pos, std::uint64_t* v) {
  *v = 0;
  // Ten bytes are read at most; a number still unfinished then is refused.
  for (int shift = 0; shift < 64; shift += 7) {
    if (*pos >= s.size()) return false;
    auto byte = static_cast<unsigned char>(s[(*pos)++]);
    *v |= std::uint64_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) return true;
  }
  return false;
}

}  // namespace

std::string DeltaKey(Xapian::rev revision) { return "snapshot_delta:" + std::to_string(revision); }

std::string EncodeDelta(const SnapshotDelta& delta) {
  std::string out(1, delta.rewrite ? 'F' : 'D');
  PutNumber(delta.base, &out);
  PutNumber(delta.base_last, &out);
  if (delta.rewrite) return out;
  PutNumber(delta.removed.size(), &out);
  Xapian::docid previous = 0;
  for (Xapian::docid d : delta.removed) {
    // Gaps keep the numbers short: 5, 9, 12 is written as 5, 4, 3. The list must be ascending
    // without duplicates, because DecodeDelta refuses a zero gap after the first entry.
    PutNumber(d - previous, &out);
    previous = d;
  }
  return out;
}

bool DecodeDelta(const std::string& text, SnapshotDelta* delta) {
  *delta = SnapshotDelta{};
  if (text.empty() || (text[0] != 'F' && text[0] != 'D')) return false;
  delta->rewrite = text[0] == 'F';
  std::size_t pos = 1;
  std::uint64_t base, last, count;
  if (!GetNumber(text, &pos, &base) || !GetNumber(text, &pos, &last)) return false;
  delta->base = static_cast<Xapian::rev>(base);
  delta->base_last = static_cast<Xapian::docid>(last);
  if (delta->rewrite) return pos == text.size();
  // The count is checked before it sizes the reservation.
  if (!GetNumber(text, &pos, &count) || count > kMaxDeltaRemovals) return false;
  delta->removed.reserve(count);
  std::uint64_t d = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t step;
    if (!GetNumber(text, &pos, &step) || (i > 0 && step == 0)) return false;
    d += step;
    delta->removed.push_back(static_cast<Xapian::docid>(d));
  }
  return pos == text.size();
}

void StoreDelta(Xapian::WritableDatabase& db, SnapshotDelta delta) {
  std::sort(delta.removed.begin(), delta.removed.end());
  delta.removed.erase(std::unique(delta.removed.begin(), delta.removed.end()), delta.removed.end());
  if (delta.removed.size() > kMaxDeltaRemovals) delta.rewrite = true;
  Xapian::rev made = delta.base + 1;
  db.set_metadata(DeltaKey(made), EncodeDelta(delta));
  // Making revision 40 drops the delta of 8 and keeps 9 to 40. The test also keeps the unsigned
  // subtraction from wrapping.
  if (made > kKeptDeltas) db.set_metadata(DeltaKey(made - kKeptDeltas), std::string());
}

}  // namespace lawsearch::engine
