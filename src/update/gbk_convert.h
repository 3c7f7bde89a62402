// UTF-8 to GBK (code page 936) conversion of imported texts. Characters that GBK
// cannot hold, and bytes that are not valid UTF-8, become one replacement character
// each and are counted, never dropped silently.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::update {

// What stands in for a character that GBK lacks: the white square, GBK A1F5.
inline constexpr std::string_view kGbkReplacement = "\xA1\xF5";

struct GbkText {
  std::string text;   // GBK bytes
  long replaced = 0;  // characters replaced by kGbkReplacement
};

// Converts `utf8` to GBK. A leading byte-order mark is dropped. Thread-safe.
GbkText Utf8ToGbk(std::string_view utf8);

// Converts GBK to UTF-8 for messages and file names; undecodable bytes become "?".
std::string GbkToUtf8(std::string_view gbk);

}  // namespace lawsearch::update
