#include "search/gid_literal.h"

#include <charconv>
#include <cstdint>

#include "text/trim.h"

namespace lawsearch::search {

std::string GidLiteral(std::string_view stored) {
  stored = text::TrimBlanks(stored);
  std::int64_t value = 0;
  // from_chars takes a "-" but no "+", and digits only: no blanks, fractions or exponents.
  const char* end = stored.data() + stored.size();
  auto [at, error] = std::from_chars(stored.data(), end, value);
  if (error != std::errc() || at != end) return "0";
  if (value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX)) return "0";
  return std::to_string(value);
}

}  // namespace lawsearch::search
