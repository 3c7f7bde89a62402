/*
 * Table tests for small text and lookup helpers: reading numbers, cutting text out between marks,
 * and finding runs of equal keys in an IntArrayBundle. The tables pin down the odd results as well
 * as the plain ones, such as wrapped numbers and a 0 that can mean two things. The tests share no
 * state; BundleOf builds the bundles for the run lookups.
 */
#include "frame/text_routines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lawsearch::frame {
namespace {

// Each character takes a decimal place and a non-digit counts 0, so "12a" gives 120 and the minus
// sign in "-5" is lost. Results wrap modulo 2^32: 99999999999 less 23 times 4294967296 is
// 1215752191.
TEST(DigitsToInt, Table) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"100", 100}, {"12a", 120}, {"-5", 5}, {"", 0}, {"abc", 0}, {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},  // wraps as 32-bit two's complement
      {"99999999999", 1215752191},
  };
  for (const Case& c : cases) EXPECT_EQ(DigitsToInt(c.text), c.expected) << c.text;
}

// Reading stops at the first character that is not a digit, so "12a" gives 12 and "-5" gives 0.
// 3000000000 less 2^32 is -1294967296.
TEST(LeadingInt, Table) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"007", 7}, {"12a", 12}, {"a12", 0}, {"", 0}, {"-5", 0}, {"3x", 3},
      {"4294967296", 0},            // 2^32 wraps to 0
      {"3000000000", -1294967296},  // too long for 32 bits: reads negative
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.expected) << c.text;
}

// The clamped forms treat non-digits as their plain counterparts do but stop at INT32_MAX instead
// of wrapping. Once there, later characters do not bring the value down, as the case ending in
// "x5" shows.
TEST(ClampedNumbers, OverflowStaysAtTheLargestValue) {
  struct Case {
    const char* text;
    std::int32_t digits;   // DigitsToIntClamped
    std::int32_t leading;  // LeadingIntClamped
  };
  const Case cases[] = {
      {"", 0, 0},
      {"12a", 120, 12},
      {"-5", 5, 0},
      {"2147483647", INT32_MAX, INT32_MAX},
      {"2147483648", INT32_MAX, INT32_MAX},
      {"4294967296", INT32_MAX, INT32_MAX},
      {"1000000000000000000000000000000", INT32_MAX, INT32_MAX},
      {"214748364x", 2147483640, 214748364},  // the letter counts 0 for DigitsToInt
      {"0000000000000000000000000000007", 7, 7},
      {"99999999999999999999x5", INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DigitsToIntClamped(c.text), c.digits) << c.text;
    EXPECT_EQ(LeadingIntClamped(c.text), c.leading) << c.text;
  }
}

TEST(TextBetween, Table) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    const char* expected;
  };
  // The end mark is searched from one byte after where the start mark begins, not from after its
  // end. In "xaax" the start is at 1 and the end at 2, before the text would begin at 3, so the
  // result is empty.
  const Case cases[] = {
      {"a<b>c</b>d", "<b>", "</b>", "c"},
      {"a<b>c", "<b>", "", "c"},          // empty end: to the end of the text
      {"a<b>c", "<b>", "</b>", ""},       // end absent
      {"abc", "x", "c", ""},              // start absent
      {"", "a", "b", ""},
      {"abc", "", "c", ""},
      {"xaax", "aa", "a", ""},            // end found inside start: negative span
      {"[[x]]", "[", "]", "[x"},          // end searched from one byte after start
      {"k=v;k=w;", "k=", ";", "v"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected) << c.text << " " << c.start << " " << c.end;
  }
}

TEST(FirstListCode, Table) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // A leading "#" is skipped and the code runs up to the next "#". Without that closing "#" there
  // is no code, so "XA01" gives an empty string.
  const Case cases[] = {
      {"#XA01#", "XA01"}, {"XA01#", "XA01"}, {"XA01", ""}, {"#", ""}, {"", ""},
      {"#XA01#XB02#", "XA01"}, {"A#B", "A"}, {"##", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstListCode(c.value), c.expected) << c.value;
}

TEST(LastIndexOf, Table) {
  struct Case {
    const char* text;
    const char* pattern;
    std::int32_t expected;
  };
  // 0 stands both for no match and for a match at the very start. A text that begins with the
  // pattern gives 0 even if it occurs again: "abab" also holds "ab" at 2.
  const Case cases[] = {
      {"xabab", "ab", 3}, {"abab", "ab", 0}, {"xab", "ab", 1}, {"xyz", "ab", 0},
      {"xaaaa", "aa", 3},  // non-overlapping: matches at 1 and 3
      {"", "a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LastIndexOf(c.text, c.pattern), c.expected) << c.text;
}

// Fills only the key column, in the order given; the other columns keep their zeros.
IntArrayBundle BundleOf(std::initializer_list<std::int16_t> keys) {
  IntArrayBundle bundle(static_cast<std::int32_t>(keys.size()));
  std::size_t i = 0;
  for (std::int16_t k : keys) bundle.key[i++] = k;
  return bundle;
}

TEST(IntArrayBundle, ZeroFilledOrEmpty) {
  IntArrayBundle bundle(3);
  EXPECT_EQ(bundle.count, 3);
  EXPECT_EQ(bundle.key, (std::vector<std::int16_t>{0, 0, 0}));
  EXPECT_EQ(bundle.col3, (std::vector<std::int32_t>{0, 0, 0}));
  IntArrayBundle none(-2);
  // A negative count is kept as given while the columns stay empty, so count is not always the
  // number of rows.
  EXPECT_EQ(none.count, -2);
  EXPECT_TRUE(none.key.empty() && none.col1.empty() && none.col2.empty() && none.col3.empty());
  RowRun run = FindRun(none, 0);
  EXPECT_EQ(run.first, -1);
  EXPECT_EQ(run.last, -1);
}

TEST(FindRun, Table) {
  struct Case {
    std::int16_t value;
    std::int32_t first;
    std::int32_t last;
  };
  IntArrayBundle bundle = BundleOf({1, 3, 3, 3, 7});
  // first is the run's first row and last is one past its end: 3 fills rows 1 to 3, giving 1 and
  // 4. A value below, between or above the keys gives -1 for both.
  const Case cases[] = {{3, 1, 4}, {5, -1, -1}, {1, 0, 1}, {7, 4, 5}, {0, -1, -1}, {8, -1, -1}};
  for (const Case& c : cases) {
    RowRun run = FindRun(bundle, c.value);
    EXPECT_EQ(run.first, c.first) << c.value;
    EXPECT_EQ(run.last, c.last) << c.value;
  }
  // A run that fills the whole bundle must stop at both edges, with last equal to the row count.
  RowRun all = FindRun(BundleOf({2, 2, 2, 2}), 2);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.last, 4);
}

}  // namespace
}  // namespace lawsearch::frame
