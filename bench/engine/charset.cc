#include "charset.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace lawsearch::bench {
namespace {

// Converts with iconv; on a byte sequence it cannot convert, writes '?' and skips one
// character of the input (`skip` tells how long it is).
template <typename Skip>
std::string Convert(const char* to, const char* from, std::string_view in, std::int64_t* replaced,
                    Skip skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string out;
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: replace one character.
    size_t n = skip(src, src_left);
    src += n;
    src_left -= n;
    if (dst_left == 0) {
      size_t used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    *dst++ = '?';
    --dst_left;
    if (replaced) ++*replaced;
  }
  out.resize(dst - out.data());
  iconv_close(cd);
  return out;
}

size_t Utf8CharLength(const char* p, size_t left) {
  unsigned char c = static_cast<unsigned char>(*p);
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return n > left ? left : n;
}

size_t GbkCharLength(const char* p, size_t left) {
  unsigned char c = static_cast<unsigned char>(*p);
  return (c >= 0x81 && left >= 2) ? 2 : 1;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8, std::int64_t* replaced) {
  return Convert("CP936", "UTF-8", utf8, replaced, Utf8CharLength);
}

std::string GbkToUtf8(std::string_view gbk) {
  return Convert("UTF-8", "CP936", gbk, nullptr, GbkCharLength);
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace lawsearch::bench
