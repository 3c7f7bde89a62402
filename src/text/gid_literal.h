// Record ids as page scripts write them: unquoted, so only as a plain number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::text {

// A stored Gid (唯一标志) as a script number: a decimal 32-bit value (signed or
// unsigned, blanks around it allowed) in its plain form, without leading zeros; "0" for
// anything else (an empty or failed read, text, a fraction, an overflowing number), so
// that no stored value can break the page script.
std::string GidLiteral(std::string_view stored);

// The 32 bits of a GidLiteral, as the record readers take a Gid (an unsigned value above
// INT32_MAX as its two's complement).
std::int32_t GidValue(std::string_view literal);

}  // namespace lawsearch::text
