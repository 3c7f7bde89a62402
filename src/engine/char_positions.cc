#include "engine/char_positions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/gbk.h"

namespace lawsearch::engine {
namespace {

std::uint32_t CodeAt(std::string_view text, std::size_t i, std::size_t n) {
  if (n == 1) return static_cast<unsigned char>(text[i]);
  return (static_cast<unsigned char>(text[i]) << 8) | static_cast<unsigned char>(text[i + 1]);
}

template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One character's list of offsets in a positions blob.
struct CharList {
  const unsigned char* begin = nullptr;
  const unsigned char* end = nullptr;
  bool found = false;
};

CharList Find(std::string_view positions, std::uint16_t code) {
  CharList list;
  if (positions.size() < 4) return list;
  std::uint32_t d = Load<std::uint32_t>(positions.data());
  std::size_t codes_at = 4, ends_at = 4 + 2ull * d, offsets_at = ends_at + 4ull * d;
  if (offsets_at > positions.size()) return list;
  auto code_at = [&](std::size_t i) { return Load<std::uint16_t>(positions.data() + codes_at + 2 * i); };
  std::size_t lo = 0, hi = d;
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (code_at(mid) < code) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo == d || code_at(lo) != code) return list;
  std::uint32_t start = lo == 0 ? 0 : Load<std::uint32_t>(positions.data() + ends_at + 4 * (lo - 1));
  std::uint32_t stop = Load<std::uint32_t>(positions.data() + ends_at + 4 * lo);
  if (offsets_at + stop > positions.size() || start > stop) return list;
  auto base = reinterpret_cast<const unsigned char*>(positions.data() + offsets_at);
  list.begin = base + start;
  list.end = base + stop;
  list.found = true;
  return list;
}

// Decodes the next offset of a list (running sum of deltas).
bool Next(const unsigned char** p, const unsigned char* end, std::uint64_t* offset) {
  std::uint64_t delta = 0;
  int shift = 0;
  while (*p < end) {
    unsigned char b = *(*p)++;
    delta |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) {
      *offset += delta;
      return true;
    }
    shift += 7;
    if (shift > 56) return false;
  }
  return false;
}

void PutVarint(std::uint64_t v, std::string* out) {
  while (v >= 0x80) {
    out->push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out->push_back(static_cast<char>(v));
}

}  // namespace

std::string BuildCharPositions(std::string_view text) {
  // (code << 32 | offset) for every character, sorted: lists by code, offsets ascending.
  std::vector<std::uint64_t> entries;
  entries.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = text::CharLength(text, i);
    entries.push_back(static_cast<std::uint64_t>(CodeAt(text, i, n)) << 32 | i);
    i += n;
  }
  std::sort(entries.begin(), entries.end());
  std::vector<std::uint16_t> codes;
  std::vector<std::uint32_t> ends;
  std::string offsets;
  for (std::size_t i = 0; i < entries.size();) {
    std::uint32_t code = static_cast<std::uint32_t>(entries[i] >> 32);
    std::uint64_t previous = 0;
    std::size_t j = i;
    for (; j < entries.size() && static_cast<std::uint32_t>(entries[j] >> 32) == code; ++j) {
      std::uint64_t offset = entries[j] & 0xFFFFFFFFu;
      PutVarint(offset - previous, &offsets);
      previous = offset;
    }
    codes.push_back(static_cast<std::uint16_t>(code));
    ends.push_back(static_cast<std::uint32_t>(offsets.size()));
    i = j;
  }
  std::string out;
  std::uint32_t d = static_cast<std::uint32_t>(codes.size());
  out.append(reinterpret_cast<const char*>(&d), 4);
  out.append(reinterpret_cast<const char*>(codes.data()), 2 * codes.size());
  out.append(reinterpret_cast<const char*>(ends.data()), 4 * ends.size());
  out.append(offsets);
  return out;
}

bool PositionsCanCount(std::string_view keyword) {
  if (keyword.empty()) return false;
  for (std::size_t i = 0; i < keyword.size();) {
    std::size_t n = text::CharLength(keyword, i);
    char c = keyword[i];
    if (n == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    i += n;
  }
  return true;
}

std::size_t CountWithPositions(std::string_view text, std::string_view positions, std::string_view keyword,
                               std::size_t limit, std::size_t walk) {
  // The character walked: the one at `walk`, else the one of the keyword with the
  // shortest list here (by its encoded size).
  CharList best, first;
  std::size_t best_at = 0;
  if (walk < keyword.size()) {
    best = Find(positions, static_cast<std::uint16_t>(CodeAt(keyword, walk, text::CharLength(keyword, walk))));
    if (!best.found) return 0;
    best_at = walk;
  } else {
    std::size_t best_size = ~std::size_t{0};
    for (std::size_t i = 0; i < keyword.size();) {
      std::size_t n = text::CharLength(keyword, i);
      CharList list = Find(positions, static_cast<std::uint16_t>(CodeAt(keyword, i, n)));
      if (!list.found) return 0;
      if (i == 0) first = list;
      std::size_t size = static_cast<std::size_t>(list.end - list.begin);
      if (size < best_size) {
        best = list;
        best_size = size;
        best_at = i;
      }
      i += n;
    }
  }
  // Text matching a prefix made only of lead-range bytes can only start where a
  // character starts: walking back from the walked character's start, whose first byte
  // can be a trail byte, each such byte is the trail of a double-byte character (a lead
  // byte there would pair with the byte after it). Otherwise the start is looked up.
  bool check_start = best_at > 0 && !text::IsTrailByte(static_cast<unsigned char>(keyword[best_at]));
  for (std::size_t i = 0; i < best_at; ++i) {
    check_start |= !text::IsLeadByte(static_cast<unsigned char>(keyword[i]));
  }
  if (check_start && !first.found) {
    first = Find(positions, static_cast<std::uint16_t>(CodeAt(keyword, 0, text::CharLength(keyword, 0))));
    if (!first.found) return 0;
  }
  std::size_t count = 0;
  const unsigned char* p = best.begin;
  std::uint64_t offset = 0;
  // A cursor over the first character's list: matches come in ascending order.
  const unsigned char* q = first.begin;
  std::uint64_t first_offset = 0;
  bool first_valid = false;
  while (count < limit && p < best.end) {
    if (!Next(&p, best.end, &offset)) break;
    if (offset < best_at) continue;
    std::uint64_t start = offset - best_at;
    if (start + keyword.size() > text.size()) break;
    if (std::memcmp(text.data() + start, keyword.data(), keyword.size()) != 0) continue;
    if (check_start) {
      while ((!first_valid || first_offset < start) && q < first.end) {
        if (!Next(&q, first.end, &first_offset)) break;
        first_valid = true;
      }
      if (!first_valid || first_offset != start) continue;
    }
    ++count;
  }
  return count;
}

}  // namespace lawsearch::engine
