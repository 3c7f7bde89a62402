// A converter per call keeps the conversions thread-safe; opening one costs
// microseconds against the text it converts.
#include "text/convert.h"

#include <iconv.h>

#include <cerrno>

#include "text/gbk.h"

namespace lawsearch::text {
namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// How many bytes of `rest` the malformed or unconvertible UTF-8 sequence at its start
// takes: the lead byte and the continuation bytes that belong to it.
std::size_t BadUtf8Length(std::string_view rest) {
  std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
  }
  return n;
}

// The GBK character (or stray byte) at the start of `rest`.
std::size_t BadGbkLength(std::string_view rest) { return CharLength(rest, 0); }

// The code point of the UTF-8 sequence `bad` that iconv refused, a whole sequence of
// BadUtf8Length bytes; kMalformedUtf8 when it is no well-formed character.
char32_t RefusedCodePoint(std::string_view bad) {
  auto lead = static_cast<unsigned char>(bad.empty() ? 0xFF : bad[0]);
  std::size_t n = Utf8SequenceLength(lead);
  if (bad.size() != n || (n == 1 && lead >= 0x80)) return kMalformedUtf8;
  char32_t cp = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(bad[i]) & 0x3F);
  // Overlong forms, surrogates and values past U+10FFFF are malformed too.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return kMalformedUtf8;
  return cp;
}

// Runs iconv from `from` to `to` over `in`; a sequence it cannot convert becomes
// `replacement` and is skipped by `bad_length` bytes.
// A refused UTF-8 sequence is counted in *listed when given.
Converted Run(const char* to, const char* from, std::string_view in, std::string_view replacement,
              std::size_t (*bad_length)(std::string_view), ReplacedCharacters* listed = nullptr) {
  Converted result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter (a system without the code page): nothing converts.
    result.replaced = in.empty() ? 0 : 1;
    result.text = std::string(replacement);
    return result;
  }
  std::string& out = result.text;
  out.resize(in.size() + in.size() / 2 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  std::size_t done = 0;
  while (src_left > 0) {
    char* dst = out.data() + done;
    std::size_t dst_left = out.size() - done;
    std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    done = out.size() - dst_left;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    // EILSEQ, or EINVAL for a sequence cut off at the end: replace and skip it.
    std::size_t skip = bad_length(std::string_view(src, src_left));
    if (skip > src_left) skip = src_left;
    if (listed != nullptr) ++(*listed)[RefusedCodePoint(std::string_view(src, skip))];
    if (out.size() - done < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    out.replace(done, replacement.size(), replacement);
    done += replacement.size();
    ++result.replaced;
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(done);
  iconv_close(cd);
  return result;
}

// `unit` as UTF-8; a surrogate gives the three bytes of its code point, which no
// converter accepts, so it is replaced like any character GBK lacks.
void AppendUtf8(char16_t unit, std::string* out) {
  if (unit < 0x80) {
    out->push_back(static_cast<char>(unit));
  } else if (unit < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (unit >> 6)));
    out->push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (unit >> 12)));
    out->push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  }
}

}  // namespace

Converted Utf8ToGbk(std::string_view utf8, std::string_view replacement) {
  return Run("CP936", "UTF-8", utf8, replacement, BadUtf8Length);
}

Converted Utf8ToGbk(std::string_view utf8, std::string_view replacement, ReplacedCharacters* listed) {
  return Run("CP936", "UTF-8", utf8, replacement, BadUtf8Length, listed);
}

Converted GbkToUtf8(std::string_view gbk, std::string_view replacement) {
  return Run("UTF-8", "CP936", gbk, replacement, BadGbkLength);
}

Converted Utf16UnitsToGbk(std::u16string_view units, std::string_view replacement) {
  std::string utf8;
  utf8.reserve(units.size() * 3);
  for (char16_t unit : units) {
    if (unit != 0) AppendUtf8(unit, &utf8);
  }
  return Utf8ToGbk(utf8, replacement);
}

}  // namespace lawsearch::text
