#include "text/chinese_numeral.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace lawsearch::text {
namespace {

// Digit value of the GBK character at `c` (two bytes), or -1.
int DigitValue(std::string_view c) {
  static constexpr std::array<std::string_view, 10> kDigits = {"零", "一", "二", "三", "四",
                                                               "五", "六", "七", "八", "九"};
  static constexpr std::array<std::string_view, 10> kWideDigits = {"０", "１", "２", "３", "４",
                                                                   "５", "６", "７", "８", "９"};
  for (int i = 0; i < 10; ++i) {
    if (c == kDigits[i] || c == kWideDigits[i]) return i;
  }
  if (c == "〇" || c == "○" || c == "Ｏ") return 0;
  if (c == "两") return 2;
  return -1;
}

int UnitValue(std::string_view c) {
  if (c == "十") return 10;
  if (c == "百") return 100;
  if (c == "千") return 1000;
  if (c == "万") return 10000;
  return 0;
}

constexpr std::string_view kWrittenDigits[10] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// A group of four digits (1 to 9999) with its units; a zero between written digits is
// one 零, zeros at the end are not written.
void WriteGroup(long group, bool leading, std::string* out) {
  static constexpr std::string_view kUnits[4] = {"千", "百", "十", ""};
  static constexpr long kPlaces[4] = {1000, 100, 10, 1};
  bool written = false, zero = false;
  for (int i = 0; i < 4; ++i) {
    const long digit = group / kPlaces[i] % 10;
    if (digit == 0) {
      if (written) zero = true;
      continue;
    }
    if (zero) out->append("零");
    zero = false;
    // Ten to nineteen at the start of a number are 十, 十一 ..., not 一十.
    if (!(leading && !written && i == 2 && digit == 1)) out->append(kWrittenDigits[digit]);
    out->append(kUnits[i]);
    written = true;
  }
}

}  // namespace

std::string WriteChineseNumber(long value) {
  if (value < 1 || value > 99999999) return {};
  std::string out;
  const long high = value / 10000, low = value % 10000;
  if (high > 0) {
    WriteGroup(high, true, &out);
    out.append("万");
  }
  if (low > 0) {
    // 一万零五百: a lower group below a thousand after 万 starts with 零.
    if (high > 0 && low < 1000) out.append("零");
    WriteGroup(low, high == 0, &out);
  }
  return out;
}

long ParseLeadingNumber(std::string_view text, std::size_t* length) {
  *length = 0;
  std::size_t pos = 0;
  // ASCII digits.
  long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    if (value > 99999999) return -1;
    ++pos;
  }
  if (pos > 0) {
    *length = pos;
    return value;
  }
  // Chinese numerals: digits with units (一百零五), or a plain digit string (二〇二三).
  long total = 0;     // completed groups below 万
  long section = 0;   // the part below 万 being read
  int digit = -1;     // the digit waiting for its unit
  bool any = false;
  bool units_seen = false;
  long plain = 0;     // the digit string read as positional digits
  while (pos + 1 < text.size()) {
    std::string_view c = text.substr(pos, 2);
    int d = DigitValue(c);
    int u = d < 0 ? UnitValue(c) : 0;
    if (d < 0 && u == 0) break;
    any = true;
    if (d >= 0) {
      plain = plain * 10 + d;
      if (plain > 99999999) return -1;
      digit = d;
    } else if (u == 10000) {
      units_seen = true;
      section += digit > 0 ? digit : 0;
      total += (section == 0 ? 1 : section) * 10000;
      section = 0;
      digit = -1;
    } else {
      units_seen = true;
      section += (digit > 0 ? digit : 1) * u;  // 十 alone is ten
      digit = -1;
    }
    pos += 2;
  }
  if (!any) return -1;
  *length = pos;
  if (!units_seen) return plain;
  if (digit > 0) section += digit;
  return total + section;
}

std::size_t ParseLeadingDate(std::string_view text, char out[11]) {
  out[0] = 0;
  std::size_t n = 0;
  long year = ParseLeadingNumber(text, &n);
  if (year < 1000 || year > 2999 || !text.substr(n).starts_with("年")) return 0;
  std::size_t pos = n + 2;
  long month = ParseLeadingNumber(text.substr(pos), &n);
  if (month < 1 || month > 12 || !text.substr(pos + n).starts_with("月")) return 0;
  pos += n + 2;
  long day = ParseLeadingNumber(text.substr(pos), &n);
  if (day < 1 || day > 31 || !text.substr(pos + n).starts_with("日")) return 0;
  pos += n + 2;
  std::snprintf(out, 11, "%04ld.%02ld.%02ld", year, month, day);
  return pos;
}

}  // namespace lawsearch::text
