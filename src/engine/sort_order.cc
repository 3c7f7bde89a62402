/*
 * Parses sort orders and puts the records of a result set in that order. ParseSortOrder turns the
 * text into keys; SortRecords resolves them against every member table, because the same name can
 * stand at another index, or be absent, in each. A single date key is handled by a radix sort;
 * everything else has its values collected once and then compared by a stable sort. Ties keep the
 * order in which the records arrived.
 */
#include "engine/sort_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/schema.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {

SortOrder ParseSortOrder(std::string_view text) {
  SortOrder order;
  std::string compact;
  for (char c : text) {
    // Blanks are dropped wherever they stand, inside a name as well, so "- date , + no" reads as
    // "-date,+no".
    if (c != ' ' && c != '\t') compact.push_back(c);
  }
  if (text::SameName(compact, "RELEVANCE")) {
    order.relevance = true;
    return order;
  }
  std::string_view rest = compact;
  while (!rest.empty()) {
    std::size_t comma = rest.find_first_of(",;");
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    SortKey key;
    if (!item.empty() && (item.front() == '-' || item.front() == '+')) {
      key.descending = item.front() == '-';
      item.remove_prefix(1);
    }
    // Stray separators and lone signs leave an empty item, which is skipped: "a,,-" gives just the
    // key a.
    if (item.empty()) continue;
    if (text::SameName(item, "RELEVANCE")) {
      // RELEVANCE as one item of a list sets the flag whatever its sign, and SortRecords compares
      // scores before any column, wherever the item stood in the list.
      order.relevance = true;
      continue;
    }
    key.column = std::string(item);
    order.keys.push_back(std::move(key));
  }
  return order;
}

namespace {

struct ResolvedKey {
  int column = -1;
  ColumnType type = ColumnType::kChar;
};

// One sort key of one record: a number, a date or a text, or nothing.
struct KeyValue {
  bool present = false;
  double number = 0;
  std::string_view text;
};

// One date key: each record's date as a 32-bit key (inverted when descending, records
// without a date last), ordered by a stable radix sort. False when the key is no date.
bool SortByOneDate(const SortKey& key, const std::vector<std::vector<ResolvedKey>>& resolved, ResultSet* set) {
  for (const auto& member : resolved) {
    // A member without the column does not rule out the radix sort; its records simply count as
    // having no date.
    if (member[0].column >= 0 && member[0].type != ColumnType::kDate) return false;
  }
  std::size_t n = set->records.size();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> items(n), other(n);
  for (std::size_t i = 0; i < n; ++i) {
    const ResultSet::Ref& ref = set->records[i];
    int column = resolved[ref.member][0].column;
    std::uint32_t date = column < 0 ? 0 : set->members[ref.member]->Dates(column)[ref.docid];
    // Inverting turns an ascending sort into a descending one: dates 5 and 9 become FFFFFFFA and
    // FFFFFFF6, so 9 comes first. The largest key is kept for records without a date, which
    // therefore end up last in both directions.
    std::uint32_t sort_key = date == 0 ? 0xFFFFFFFFu : key.descending ? 0xFFFFFFFFu - date : date;
    items[i] = {sort_key, static_cast<std::uint32_t>(i)};
  }
  for (int shift = 0; shift < 32; shift += 8) {
    // Counts are stored one slot up, so that after the running sum counts[b] is where the items
    // with byte b begin. For the bytes 2, 0, 2 the starts are 0 for byte 0 and 1 for byte 2.
    std::size_t counts[257] = {};
    for (const auto& item : items) ++counts[((item.first >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
    for (const auto& item : items) other[counts[(item.first >> shift) & 0xFF]++] = item;
    // Each pass keeps the order of equal bytes, so going from the lowest byte to the highest
    // leaves the items sorted by the whole key. The swap puts the latest result back in items.
    items.swap(other);
  }
  std::vector<ResultSet::Ref> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = set->records[items[i].second];
  set->records.swap(sorted);
  return true;
}

}  // namespace

void SortRecords(const SortOrder& order, const std::vector<double>& scores, ResultSet* set) {
  std::size_t n = set->records.size();
  if (n < 2 || (!order.relevance && order.keys.empty())) return;
  // Resolve each key per member table: its column and type.
  using Resolved = ResolvedKey;
  std::vector<std::vector<Resolved>> resolved(set->members.size());
  std::vector<SortKey> keys;
  for (const SortKey& key : order.keys) {
    bool anywhere = false;
    // A key whose column no member has is dropped here, so that keys and the inner lists of
    // resolved share the same indexes.
    for (const auto& m : set->members) anywhere |= m->schema.Find(key.column) >= 0;
    if (anywhere) keys.push_back(key);
  }
  for (std::size_t m = 0; m < set->members.size(); ++m) {
    for (const SortKey& key : keys) {
      Resolved r;
      r.column = set->members[m]->schema.Find(key.column);
      if (r.column >= 0) r.type = set->members[m]->schema.columns[r.column].type;
      resolved[m].push_back(r);
    }
  }
  std::size_t k = keys.size();
  if (!order.relevance && k == 0) return;
  // The radix sort knows nothing of scores, so it is tried only without relevance.
  if (!order.relevance && k == 1 && SortByOneDate(keys[0], resolved, set)) return;
  std::vector<KeyValue> values(n * k);
  std::vector<std::string> folded;  // owns folded texts
  // The reservation is needed for correctness: v.text points into these strings, and a growing
  // vector would move them and leave the views dangling. At most one string is added per record
  // and key.
  folded.reserve(n * k);
  for (std::size_t i = 0; i < n; ++i) {
    const ResultSet::Ref& ref = set->records[i];
    const TableSnapshot& snapshot = *set->members[ref.member];
    for (std::size_t j = 0; j < k; ++j) {
      const Resolved& r = resolved[ref.member][j];
      KeyValue& v = values[i * k + j];
      if (r.column < 0) continue;
      if (r.type == ColumnType::kNumber) {
        double x = snapshot.Numbers(r.column)[ref.docid];
        if (!std::isnan(x)) {
          v.present = true;
          v.number = x;
        }
      } else if (r.type == ColumnType::kDate) {
        std::uint32_t x = snapshot.Dates(r.column)[ref.docid];
        if (x) {
          v.present = true;
          v.number = x;
        }
      } else {
        std::string_view t = snapshot.Field(ref.docid, r.column);
        if (!t.empty()) {
          v.present = true;
          // Just the first 256 bytes take part; texts alike up to there count as equal, and the
          // next key or the arrival order decides.
          folded.push_back(text::FoldCase(t.substr(0, 256)));
          v.text = folded.back();
        }
      }
    }
  }
  std::vector<std::size_t> index(n);
  std::iota(index.begin(), index.end(), 0);
  // Positions are sorted instead of records because scores and values are indexed by the arrival
  // position.
  std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
    if (order.relevance && scores[a] != scores[b]) return scores[a] > scores[b];
    for (std::size_t j = 0; j < k; ++j) {
      const KeyValue& x = values[a * k + j];
      const KeyValue& y = values[b * k + j];
      // Decided before the direction is looked at, so a descending key does not bring the empty
      // records to the front.
      if (x.present != y.present) return x.present;  // records without a value last
      if (!x.present) continue;
      int cmp;
      if (resolved[set->records[a].member][j].type == ColumnType::kNumber ||
          resolved[set->records[a].member][j].type == ColumnType::kDate) {
        cmp = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
      } else {
        cmp = x.text.compare(y.text);
      }
      if (cmp != 0) return keys[j].descending ? cmp > 0 : cmp < 0;
    }
    return false;
  });
  std::vector<ResultSet::Ref> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = set->records[index[i]];
  set->records.swap(sorted);
}

}  // namespace lawsearch::engine
