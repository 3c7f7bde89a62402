/*
 * Handles GBK text by walking it from a known character start, since a trail byte can look like an
 * ASCII letter or a lead byte. Conversion to and from UTF-8 goes through iconv in fixed-size
 * chunks.
 */
#include "engine/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace lawsearch::engine {

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = GbkCharLength(out, i);
    // A trail byte may have the value of 'A' to 'Z'; folding it would change the character.
    if (n == 1) out[i] = FoldAscii(out[i]);
    i += n;
  }
  return out;
}

bool IsCharBoundary(std::string_view text, std::size_t pos) {
  if (pos == 0 || pos >= text.size()) return true;
  // A byte below 0x40 is always a character of its own, so the byte after it is a
  // boundary; walk forward from there.
  std::size_t start = pos;
  while (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0x40) --start;
  std::size_t i = start;
  while (i < pos) i += GbkCharLength(text, i);
  // The walk either lands on pos or steps over it: for bytes 81 81 41, pos 2 is a boundary and pos
  // 1 is not.
  return i == pos;
}

std::string_view CutToChars(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t i = 0;
  while (i < max_bytes) {
    std::size_t n = GbkCharLength(text, i);
    // With two double-byte characters and max_bytes 3, the result is 2 bytes.
    if (i + n > max_bytes) break;
    i += n;
  }
  return text.substr(0, i);
}

namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buffer[4096];
  bool ok = true;
  while (left > 0) {
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out->append(buffer, dst - buffer);
    // E2BIG only means the buffer is full; iconv has advanced src and left, so the loop resumes
    // there. After other errors *out keeps the part already converted.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, std::string* gbk) { return Convert("CP936", "UTF-8", utf8, gbk); }
bool GbkToUtf8(std::string_view gbk, std::string* utf8) { return Convert("UTF-8", "CP936", gbk, utf8); }

}  // namespace lawsearch::engine
