#include "query/keyword_folding.h"

#include <algorithm>
#include <array>

#include "frame/query_params.h"
#include "text/chinese_numeral.h"
#include "text/gbk.h"

namespace lawsearch::query {
namespace {

// Full-width ASCII in GBK: lead byte 0xA3, trail byte = the ASCII byte + 0x80.
constexpr unsigned char kWideLead = 0xA3;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The ASCII digit or letter that the full-width character `c` stands for, or 0.
char NarrowOf(std::string_view c) {
  if (c.size() != 2 || static_cast<unsigned char>(c[0]) != kWideLead) return 0;
  const char ascii = static_cast<char>(static_cast<unsigned char>(c[1]) - 0x80);
  return IsAsciiDigit(ascii) || IsAsciiLetter(ascii) ? ascii : 0;
}

std::string HalfWidth(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = text::CharLength(s, i);
    const char narrow = NarrowOf(s.substr(i, len));
    if (narrow != 0) {
      out.push_back(narrow);
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return out;
}

// `s` with its ASCII digits and letters in full width; empty when it has no ASCII
// letter (a number alone is not widened).
std::string FullWidthOfLetters(std::string_view s) {
  bool letter = false;
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = text::CharLength(s, i);
    const char c = s[i];
    if (len == 1 && (IsAsciiDigit(c) || IsAsciiLetter(c))) {
      letter = letter || IsAsciiLetter(c);
      out.push_back(static_cast<char>(kWideLead));
      out.push_back(static_cast<char>(static_cast<unsigned char>(c) + 0x80));
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return letter ? out : std::string();
}

// ---- article numbers ----

constexpr std::array<std::string_view, 7> kArticleUnits = {"条", "款", "项", "章", "节", "编", "部分"};
constexpr std::array<std::string_view, 7> kLawNameEnds = {"法", "典", "例", "定", "则", "释", "》"};

bool UnitAt(std::string_view s, std::size_t pos) {
  const std::string_view rest = s.substr(std::min(pos, s.size()));
  return std::any_of(kArticleUnits.begin(), kArticleUnits.end(), [&](std::string_view u) { return rest.starts_with(u); });
}

// Whether the character `c` (or the text ending in it) closes a law's name.
bool EndsWithLawName(std::string_view s) {
  return std::any_of(kLawNameEnds.begin(), kLawNameEnds.end(), [&](std::string_view e) {
    // The end is a whole character: no lead byte of its own may sit just before it.
    return s.ends_with(e) && text::IsCharBoundary(s, s.size() - e.size());
  });
}

// A number in digits only (ASCII, or full-width) at `pos`: its value and *size; -1
// when there is none or it has more than eight digits.
long DigitNumberAt(std::string_view s, std::size_t pos, std::size_t* size) {
  long value = 0;
  std::size_t at = pos;
  int digits = 0;
  const bool wide = pos < s.size() && !IsAsciiDigit(s[pos]);
  while (at < s.size()) {
    const std::size_t len = text::CharLength(s, at);
    const char d = wide ? NarrowOf(s.substr(at, len)) : (len == 1 ? s[at] : 0);
    if (!IsAsciiDigit(d) || (wide && len != 2)) break;
    if (++digits > 8) return -1;
    value = value * 10 + (d - '0');
    at += len;
  }
  *size = at - pos;
  return digits > 0 ? value : -1;
}

// One article number in a keyword: the bytes of the number and its value; `add_di`
// when it was typed without 第 (after a law's name).
struct ArticleNumber {
  std::size_t at, size;
  long value;
  bool add_di;
};

std::vector<ArticleNumber> ArticleNumbers(std::string_view s, std::string_view previous) {
  std::vector<ArticleNumber> found;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = text::CharLength(s, i);
    if (s.substr(i).starts_with("第") && len == 2) {
      std::size_t n = 0;
      const long value = text::ParseLeadingNumber(s.substr(i + 2), &n);
      if (value > 0 && UnitAt(s, i + 2 + n)) {
        found.push_back({i + 2, n, value, false});
        i += 2 + n;
        continue;
      }
    } else if (IsAsciiDigit(s[i]) || IsAsciiDigit(NarrowOf(s.substr(i, len)))) {
      const bool after_name = i == 0 ? EndsWithLawName(previous) : EndsWithLawName(s.substr(0, i));
      std::size_t n = 0;
      const long value = DigitNumberAt(s, i, &n);
      if (n > 0) {
        if (after_name && value > 0 && s.substr(i + n).starts_with("条")) found.push_back({i, n, value, true});
        i += n;
        continue;
      }
    }
    i += len;
  }
  return found;
}

// `s` with every article number written in Chinese numerals (`chinese`) or in ASCII
// digits.
std::string WithNumbers(std::string_view s, const std::vector<ArticleNumber>& numbers, bool chinese) {
  std::string out;
  std::size_t from = 0;
  for (const ArticleNumber& a : numbers) {
    out.append(s.substr(from, a.at - from));
    if (chinese) {
      if (a.add_di) out.append("第");
      out.append(text::WriteChineseNumber(a.value));
    } else {
      out.append(std::to_string(a.value));
    }
    from = a.at + a.size;
  }
  out.append(s.substr(from));
  return out;
}

// ---- document-number brackets ----

struct BracketPair {
  std::string_view open, close;
};
constexpr std::array<BracketPair, 6> kBrackets = {{{"〔", "〕"}, {"[", "]"}, {"［", "］"}, {"(", ")"}, {"（", "）"}, {"【", "】"}}};
// The pairs a year in brackets is searched with; 【】 is only recognised as typed.
constexpr std::size_t kSearchedBrackets = 5;

// The length of the bracket character of kind `open` (or close) at `pos`, 0 when none.
std::size_t BracketAt(std::string_view s, std::size_t pos, bool open) {
  const std::string_view rest = s.substr(std::min(pos, s.size()));
  for (const BracketPair& b : kBrackets) {
    const std::string_view sign = open ? b.open : b.close;
    if (rest.starts_with(sign)) return sign.size();
  }
  return 0;
}

struct BracketedYear {
  std::size_t open_at, open_size, close_at, close_size;
};

// Every four-digit number between brackets, as document numbers write the year.
std::vector<BracketedYear> BracketedYears(std::string_view s) {
  std::vector<BracketedYear> found;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t open = BracketAt(s, i, true);
    if (open > 0 && i + open + 4 <= s.size() &&
        std::all_of(s.begin() + i + open, s.begin() + i + open + 4, IsAsciiDigit)) {
      const std::size_t close = BracketAt(s, i + open + 4, false);
      if (close > 0) {
        found.push_back({i, open, i + open + 4, close});
        i += open + 4 + close;
        continue;
      }
    }
    i += text::CharLength(s, i);
  }
  return found;
}

std::string WithBrackets(std::string_view s, const std::vector<BracketedYear>& years, const BracketPair& style) {
  std::string out;
  std::size_t from = 0;
  for (const BracketedYear& y : years) {
    out.append(s.substr(from, y.open_at - from)).append(style.open);
    out.append(s.substr(y.open_at + y.open_size, 4)).append(style.close);
    from = y.close_at + y.close_size;
  }
  out.append(s.substr(from));
  return out;
}

}  // namespace

std::vector<std::string> KeywordForms(std::string_view keyword, std::string_view previous) {
  std::vector<std::string> forms;
  auto add = [&](std::string form) {
    if (form.empty() || form == keyword || forms.size() + 1 >= kMaxKeywordForms) return;
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
  };

  const std::string base = HalfWidth(keyword);
  add(base);
  const std::vector<ArticleNumber> numbers = ArticleNumbers(base, HalfWidth(previous));
  if (!numbers.empty()) {
    add(WithNumbers(base, numbers, true));
    add(WithNumbers(base, numbers, false));
  }
  // Every form so far, the typed one too, with the year in each kind of bracket.
  std::vector<std::string> so_far = {std::string(keyword)};
  so_far.insert(so_far.end(), forms.begin(), forms.end());
  for (const std::string& form : so_far) {
    const std::vector<BracketedYear> years = BracketedYears(form);
    if (years.empty()) continue;
    for (std::size_t b = 0; b < kSearchedBrackets; ++b) add(WithBrackets(form, years, kBrackets[b]));
  }
  add(FullWidthOfLetters(keyword));
  return forms;
}

bool FoldRequested(std::string_view query) { return frame::GetWholeQueryParam("fold", query) == "1"; }

}  // namespace lawsearch::query
