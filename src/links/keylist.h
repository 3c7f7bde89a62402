// The keylist of the linked-names page: which libraries the page shows, with the counts
// and paging it last received and the fields it wants listed. Only the text between the
// first "<lib>" and the first "</lib>" after it is read; entries are separated by ";":
//   [-]code[(totalrec,totalkey,pagesize,pageno)[(field,field,...)]]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::links {

// Library codes are cut to this many bytes.
inline constexpr std::size_t kMaxCodeBytes = 63;
inline constexpr std::int64_t kDefaultPageSize = 20;

struct LinkLibEntry {
  std::string code;
  bool active = false;  // "-" before the code, or link rows of its library were found
  std::int64_t totalrec = 0;
  std::int64_t totalkey = 0;
  std::int64_t pagesize = kDefaultPageSize;
  std::int64_t pageno = 0;
  std::vector<std::string> fields;
};

// A number as the page writes it: leading blanks skipped, an optional sign, then the
// digits up to the first other character (none: 0). Saturates at the 64-bit limits.
std::int64_t ReadNumber(std::string_view text);

// Whether `text` is a non-empty run of ASCII digits.
bool IsDigitRun(std::string_view text);

// The entries of `keylist` in order; `has_segment` (may be null) tells whether a
// non-empty "<lib>" ... "</lib>" segment was there.
std::vector<LinkLibEntry> ParseKeyList(std::string_view keylist, bool* has_segment);

}  // namespace lawsearch::links
