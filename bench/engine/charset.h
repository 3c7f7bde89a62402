// UTF-8 <-> GBK conversion for the benchmark (glibc iconv, code page 936).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::bench {

// A UTF-8 literal (u8"...") as bytes; plain literals are GBK in this project.
inline std::string U8(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// UTF-8 to GBK; a character without a GBK form (or a malformed byte) becomes '?' and is
// counted in *replaced.
std::string Utf8ToGbk(std::string_view utf8, std::int64_t* replaced);
// GBK to UTF-8; a malformed byte becomes '?'.
std::string GbkToUtf8(std::string_view gbk);
// Characters of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace lawsearch::bench
