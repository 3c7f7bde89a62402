// Conversion between UTF-8 and GBK (code page 936, glibc iconv "CP936"): the one way
// text crosses the system's edge (command lines, corpus files, schema files, messages,
// escaped request characters). What cannot be converted is replaced and counted, never
// dropped. Every function is thread-safe (a converter per call).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lawsearch::text {

// What stands in for a character that GBK lacks in imported texts: the white square □.
inline constexpr std::string_view kGbkReplacement = "\xA1\xF5";

struct Converted {
  std::string text;
  long replaced = 0;  // characters (or malformed byte sequences) replaced
};

// `utf8` in GBK; each character GBK lacks and each malformed UTF-8 sequence becomes
// `replacement`.
Converted Utf8ToGbk(std::string_view utf8, std::string_view replacement = kGbkReplacement);

// What Utf8ToGbk replaced, by code point: how many times each character GBK lacks was
// met. A malformed UTF-8 sequence counts under kMalformedUtf8.
using ReplacedCharacters = std::map<char32_t, long>;
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

// Utf8ToGbk that also counts each replaced character in *listed.
Converted Utf8ToGbk(std::string_view utf8, std::string_view replacement, ReplacedCharacters* listed);

// `gbk` in UTF-8; each byte sequence that is no GBK character becomes `replacement`.
Converted GbkToUtf8(std::string_view gbk, std::string_view replacement = "?");

// UTF-16 code units, each converted on its own, to GBK: a unit GBK lacks (a lone half
// of a surrogate pair too) becomes `replacement`; the unit 0 gives nothing.
Converted Utf16UnitsToGbk(std::u16string_view units, std::string_view replacement);

// `utf8` without a leading byte-order mark.
constexpr std::string_view WithoutByteOrderMark(std::string_view utf8) {
  return utf8.substr(0, 3) == "\xEF\xBB\xBF" ? utf8.substr(3) : utf8;
}

}  // namespace lawsearch::text
