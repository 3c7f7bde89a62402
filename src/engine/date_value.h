// Dates as the engine compares them: yyyymmdd numbers. Values are written yyyy,
// yyyy.mm or yyyy.mm.dd, with '.', '-', '/' or 年月日 between the parts and one-digit
// months and days allowed; a partial date stands for its whole period.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::engine {

struct DateRange {
  std::uint32_t first = 0;  // yyyymmdd of the period's first day
  std::uint32_t last = 0;   // yyyymmdd of its last day
};

// False when `text` is no date.
bool ParseDate(std::string_view text, DateRange* range);
// The month holding the date `yyyymmdd`: its first and last days.
DateRange MonthOf(std::uint32_t yyyymmdd);
// The stored form yyyy.mm.dd of a full date; `text` unchanged when it is no full date.
std::string NormaliseDate(std::string_view text);

}  // namespace lawsearch::engine
