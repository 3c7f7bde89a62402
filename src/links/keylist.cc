/*
 * Reads the keylist text into entries, and the numbers in it into 64-bit values. ParseKeyList cuts
 * out the segment and splits it at ";"; ParseEntry takes the code, then hands the first
 * parenthesis to ReadCounts and the second to ReadFieldNames. Malformed text raises no error:
 * whatever is absent keeps its default from LinkLibEntry. The entries own copies of their text, so
 * they may outlive the keylist.
 */
#include "links/keylist.h"

#include <limits>

namespace lawsearch::links {
namespace {

constexpr std::string_view kOpen = "<lib>";
constexpr std::string_view kClose = "</lib>";

// The text after the "(" at `open` up to its ")" (or the end of `entry`), and where the
// ")" is (npos when the parenthesis is left open).
std::string_view Parenthesis(std::string_view entry, std::size_t open, std::size_t* close) {
  *close = entry.find(')', open + 1);
  const std::size_t end = *close == std::string_view::npos ? entry.size() : *close;
  return entry.substr(open + 1, end - open - 1);
}

// The four numbers: separated by the first three commas, the fourth runs to the end.
void ReadCounts(std::string_view inner, LinkLibEntry* entry) {
  // "5,,20" gives three parts: totalrec 5, totalkey left at its default, pagesize 20, pageno
  // untouched. In "1,2,3,4,5" the fourth part is "4,5", and ReadNumber stops at its comma.
  std::string_view parts[4];
  int n = 0;
  while (n < 3) {
    const std::size_t comma = inner.find(',');
    if (comma == std::string_view::npos) break;
    parts[n++] = inner.substr(0, comma);
    inner.remove_prefix(comma + 1);
  }
  parts[n++] = inner;
  if (n > 0) entry->totalrec = ReadNumber(parts[0]);
  if (n > 1 && !parts[1].empty()) entry->totalkey = ReadNumber(parts[1]);
  if (n > 2) {
    // The page size the page echoes is a 16-bit count; none (0) means the default.
    std::int64_t size = ReadNumber(parts[2]) % 65536;
    // The remainder keeps the sign of the dividend, so a negative size is moved into 0..65535: -1
    // becomes 65535, while 65556 has already become 20.
    if (size < 0) size += 65536;
    entry->pagesize = size < 1 ? kDefaultPageSize : size;
  }
  if (n > 3) entry->pageno = ReadNumber(parts[3]);
}

void ReadFieldNames(std::string_view inner, LinkLibEntry* entry) {
  while (true) {
    const std::size_t comma = inner.find(',');
    std::string_view name = inner.substr(0, comma);
    if (!name.empty()) entry->fields.emplace_back(name);
    if (comma == std::string_view::npos) break;
    inner.remove_prefix(comma + 1);
  }
}

LinkLibEntry ParseEntry(std::string_view text) {
  LinkLibEntry entry;
  const std::size_t open = text.find('(');
  std::string_view code = text.substr(0, open);
  if (code.starts_with('-')) {
    entry.active = true;
    code.remove_prefix(1);
  }
  entry.code = std::string(code.substr(0, kMaxCodeBytes));
  if (open == std::string_view::npos) return entry;
  std::size_t close = 0;
  ReadCounts(Parenthesis(text, open, &close), &entry);
  // Parenthesis has set `close` by now. A first parenthesis left open has taken the rest of the
  // entry, so no field list can follow.
  if (close == std::string_view::npos) return entry;
  const std::size_t second = text.find('(', close + 1);
  if (second == std::string_view::npos) return entry;
  ReadFieldNames(Parenthesis(text, second, &close), &entry);
  return entry;
}

}  // namespace

std::int64_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, because signed overflow is undefined. After 922337203685477580 a
    // 7 still fits exactly, an 8 gives kMax, and further digits stay there.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  // The magnitude is at most kMax, so the negation cannot overflow.
  return negative ? -value : value;
}

bool IsDigitRun(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<LinkLibEntry> ParseKeyList(std::string_view keylist, bool* has_segment) {
  std::vector<LinkLibEntry> entries;
  if (has_segment) *has_segment = false;
  const std::size_t start = keylist.find(kOpen);
  if (start == std::string_view::npos) return entries;
  const std::size_t end = keylist.find(kClose, start + kOpen.size());
  if (end == std::string_view::npos) return entries;
  std::string_view segment = keylist.substr(start + kOpen.size(), end - start - kOpen.size());
  while (!segment.empty()) {
    const std::size_t semicolon = segment.find(';');
    std::string_view text = segment.substr(0, semicolon);
    if (!text.empty()) entries.push_back(ParseEntry(text));
    if (semicolon == std::string_view::npos) break;
    segment.remove_prefix(semicolon + 1);
  }
  // Tags with nothing but ";" between them count as no segment.
  if (has_segment) *has_segment = !entries.empty();
  return entries;
}

}  // namespace lawsearch::links
