/*
 * Counts the characters of a UTF-8 text by skipping continuation bytes (10xxxxxx).
 */
#include "charset.h"

namespace lawsearch::bench {

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace lawsearch::bench
