// UTF-8 <-> GBK for the benchmark: the system's own conversion, with '?' for what GBK
// lacks so that every engine holds the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/convert.h"

namespace lawsearch::bench {

// A UTF-8 literal (u8"...") as bytes; plain literals are GBK in this project.
inline std::string U8(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// UTF-8 to GBK; a character without a GBK form (or a malformed byte) becomes '?' and is
// counted in *replaced (when given).
inline std::string Utf8ToGbk(std::string_view utf8, std::int64_t* replaced) {
  text::Converted gbk = text::Utf8ToGbk(utf8, "?");
  if (replaced) *replaced += gbk.replaced;
  return std::move(gbk.text);
}
// GBK to UTF-8; a malformed byte becomes '?'.
inline std::string GbkToUtf8(std::string_view gbk) { return text::GbkToUtf8(gbk).text; }
// Characters of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace lawsearch::bench
