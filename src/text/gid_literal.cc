#include "text/gid_literal.h"

#include <charconv>
#include <cstdint>

#include "text/trim.h"

namespace lawsearch::text {
namespace {

// The value of a decimal number that fits 32 bits, signed or unsigned; 0 for anything
// else. from_chars takes a "-" but no "+", and digits only: no blanks, fractions or
// exponents.
std::int64_t Decimal32(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return 0;
  if (value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX)) return 0;
  return value;
}

}  // namespace

std::string GidLiteral(std::string_view stored) { return std::to_string(Decimal32(TrimBlanks(stored))); }

std::int32_t GidValue(std::string_view literal) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Decimal32(literal)));
}

}  // namespace lawsearch::text
