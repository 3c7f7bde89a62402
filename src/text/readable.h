// Input bytes quoted in a message. A message that shows what it read (a value of a data
// file, a column name) shows GBK text as it is and every other byte as \xHH, so that a
// control byte, a broken character or binary data can neither hide nor garble it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::text {

// True when every byte of `bytes` is printable ASCII (0x20-0x7E) or part of a GBK
// double-byte character: text without control bytes, stray bytes or broken characters.
bool IsPrintableText(std::string_view bytes);

// `bytes` readable: printable ASCII and GBK double-byte characters stay, a backslash
// becomes "\\" (so that "\x" in the result always stands for a byte), every other byte
// "\xHH". At most `max_bytes` of `bytes` are shown, cut at a character, with "..." after
// them when there was more.
std::string ReadableBytes(std::string_view bytes, std::size_t max_bytes = 64);

}  // namespace lawsearch::text
