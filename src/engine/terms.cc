/*
 * Turns column values into the Xapian terms under which records are indexed. A column's term is
 * the column's byte, a letter or sign for the kind, then the content, so equal text in two columns
 * or of two kinds never meets in one term. IndexValue picks the kinds by column type; the small
 * builders produce single terms of the same layout. It assembles the character and pair terms from
 * packed codes itself, so that layout has to stay byte for byte the same as in CharTerm and
 * PairTerm.
 */
#include "engine/terms.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/date_value.h"
#include "engine/table.h"
#include "text/ascii_case.h"
#include "text/gbk.h"

namespace lawsearch::engine {
namespace {

char ColumnByte(int column) { return static_cast<char>(0x01 + column); }

// A character as a number: one byte below 0x100, two bytes as (lead << 8) | trail.
std::uint32_t CharCode(std::string_view text, std::size_t i, std::size_t n) {
  // One-byte characters are folded here, so the u and b terms ignore ASCII case; two-byte
  // characters keep their bytes.
  if (n == 1) return static_cast<unsigned char>(text::FoldAscii(text[i]));
  return (static_cast<unsigned char>(text[i]) << 8) | static_cast<unsigned char>(text[i + 1]);
}

void AppendChar(std::uint32_t code, std::string* out) {
  if (code >= 0x100) out->push_back(static_cast<char>(code >> 8));
  out->push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

// Expects text that is already folded, as the pieces are returned unchanged. They are views into
// the argument and last only as long as its storage.
std::vector<std::string_view> SplitChars(std::string_view folded) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < folded.size();) {
    std::size_t n = text::CharLength(folded, i);
    chars.push_back(folded.substr(i, n));
    i += n;
  }
  return chars;
}

std::string CharTerm(int column, std::string_view ch) {
  std::string t;
  t.push_back(ColumnByte(column));
  t.push_back('u');
  t.append(ch);
  return t;
}

std::string PairTerm(int column, std::string_view first, std::string_view second) {
  std::string t;
  t.push_back(ColumnByte(column));
  t.push_back('b');
  t.append(first);
  t.append(second);
  return t;
}

std::string ExactTerm(int column, std::string_view folded_value) {
  std::string t;
  t.push_back(ColumnByte(column));
  t.push_back('=');
  t.append(folded_value);
  return t;
}

// The 0xFF prefix takes the place of a column byte, which keeps key terms apart from the terms of
// low-numbered columns.
std::string KeyTerm(std::string_view key) { return "\xFF" + std::string(key); }

std::string DateYearTerm(int column, std::uint32_t yyyymmdd) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", yyyymmdd / 10000 % 10000);
  return std::string{ColumnByte(column), 'y'} + digits;
}

std::string DateQuarterTerm(int column, std::uint32_t yyyymmdd) {
  char digits[8];
  std::uint32_t month = yyyymmdd / 100 % 100;
  // Adding 2 before dividing rounds up to the quarter: month 5 gives 7 / 3 = 2, so 20240517
  // becomes 20242. A month of 0 gives quarter 0.
  std::snprintf(digits, sizeof digits, "%04u%u", yyyymmdd / 10000 % 10000, month ? (month + 2) / 3 : 0);
  return std::string{ColumnByte(column), 'q'} + digits;
}

std::string DateMonthTerm(int column, std::uint32_t yyyymmdd) {
  char digits[8];
  // Dropping the day leaves year and month: 20240517 becomes 202405.
  std::snprintf(digits, sizeof digits, "%06u", yyyymmdd / 100 % 1000000);
  return std::string{ColumnByte(column), 'm'} + digits;
}

std::string CanonicalNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double v;
  // Whole numbers below 1e15 in size are exact in a double, so different spellings such as 007 and
  // 7 share one term. Other text comes back merely trimmed.
  if (ParseNumberValue(text, &v) && v == static_cast<double>(static_cast<long long>(v)) && v < 1e15 && v > -1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  return std::string(text);
}

void IndexValue(int column, ColumnType type, std::string_view value, Xapian::Document* doc) {
  if (type == ColumnType::kNumber) {
    std::string number = CanonicalNumber(value);
    // Boolean terms carry no within-document frequency, so they filter without affecting weights.
    // An empty or overlong number gets no term.
    if (!number.empty() && number.size() <= kMaxExactBytes) doc->add_boolean_term(ExactTerm(column, number));
    return;
  }
  if (type == ColumnType::kDate) {
    // By year, quarter and month, so that a date range reads the records it selects.
    DateRange range;
    if (ParseDate(value, &range)) {
      doc->add_boolean_term(DateYearTerm(column, range.first));
      doc->add_boolean_term(DateQuarterTerm(column, range.first));
      doc->add_boolean_term(DateMonthTerm(column, range.first));
    }
    return;
  }
  // The exact term is an addition: a kChar value goes on to get character and pair terms too, and
  // a value too long for the exact term still gets those.
  if (type == ColumnType::kChar && !value.empty() && value.size() <= kMaxExactBytes) {
    doc->add_boolean_term(ExactTerm(column, text::FoldCase(value)));
  }
  // Codes of characters (high bit clear) and pairs (high bit set), sorted, then counted.
  std::vector<std::uint64_t> codes;
  // Each character yields at most two codes, its own and the pair with its predecessor.
  codes.reserve(value.size() * 2);
  std::uint32_t previous = 0;
  bool have_previous = false;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t n = text::CharLength(value, i);
    std::uint32_t code = CharCode(value, i, n);
    codes.push_back(code);
    // Bit 40 marks a pair, bits 16 to 31 hold the first character and the low 16 bits the second,
    // so a pair can't equal a single character's code.
    if (have_previous) codes.push_back((1ull << 40) | (static_cast<std::uint64_t>(previous) << 16) | code);
    previous = code;
    have_previous = true;
    i += n;
  }
  // Sorting brings equal codes together, so each term is added once with its count: abab gives a
  // 2, b 2, ab 2 and ba 1.
  std::sort(codes.begin(), codes.end());
  std::string term;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j < codes.size() && codes[j] == codes[i]) ++j;
    std::uint64_t c = codes[i];
    term.clear();
    term.push_back(ColumnByte(column));
    if (c >> 40) {
      term.push_back('b');
      AppendChar(static_cast<std::uint32_t>((c >> 16) & 0xFFFF), &term);
      AppendChar(static_cast<std::uint32_t>(c & 0xFFFF), &term);
    } else {
      term.push_back('u');
      AppendChar(static_cast<std::uint32_t>(c), &term);
    }
    doc->add_term(term, static_cast<Xapian::termcount>(j - i));
    i = j;
  }
}

}  // namespace lawsearch::engine
