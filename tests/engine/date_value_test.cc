// Dates as the engine reads them: the spellings it takes, the periods of partial dates,
// and the texts that are no dates.
#include "engine/date_value.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::engine {
namespace {

TEST(ParseDate, SpellingsPeriodsAndNonDates) {
  struct Case {
    std::string text;
    bool date;
    std::uint32_t first = 0, last = 0;
  } cases[] = {
      {"2001.02.03", true, 20010203, 20010203},
      {"2001.2.3", true, 20010203, 20010203},  // eight bytes, yet no compact date
      {"2001-1-1", true, 20010101, 20010101},
      {"20010203", true, 20010203, 20010203},
      {"2001年2月3日", true, 20010203, 20010203},
      {" 2001/12 ", true, 20011201, 20011231},
      {"2000.2", true, 20000201, 20000229},
      {"2001", true, 20010101, 20011231},
      {"2000.02.29", true, 20000229, 20000229},
      {"2001.02.29", false},
      {"2001.13.45", false},
      {"2001.00", false},
      {"20011345", false},
      {"2001.02.03x", false},
      {"201", false},
      {"", false},
  };
  for (const Case& c : cases) {
    DateRange range;
    ASSERT_EQ(ParseDate(c.text, &range), c.date) << c.text;
    if (!c.date) continue;
    EXPECT_EQ(range.first, c.first) << c.text;
    EXPECT_EQ(range.last, c.last) << c.text;
  }
  EXPECT_EQ(NormaliseDate("2001.2.3"), "2001.02.03");
  EXPECT_EQ(NormaliseDate("2001.2"), "2001.2");
}

}  // namespace
}  // namespace lawsearch::engine
