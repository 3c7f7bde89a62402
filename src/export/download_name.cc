#include "export/download_name.h"

#include "text/convert.h"
#include "text/gbk.h"

namespace lawsearch::exporting {
namespace {

// A single-byte character that a file name cannot carry: controls, quotes, path and
// header signs, and a stray byte that is no GBK character.
bool IsUnsafeByte(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '"':
    case '\'':
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
    case ';':
    case '%':
      return true;
    default:
      return text::IsStrayByte(c);
  }
}

// Trimming these at the end splits no character: neither is part of a double-byte one.
static_assert(text::StandsAlone('.') && text::StandsAlone(' '));
bool IsEdgeByte(char c) { return c == '.' || c == ' '; }

// RFC 5987 attr-char: what goes unencoded in an ext-value.
bool IsAttrChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '&':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

std::string PercentEncoded(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (IsAttrChar(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string SafeFileStem(std::string_view title) {
  std::string stem;
  for (std::size_t i = 0; i < title.size();) {
    const std::size_t length = text::CharLength(title, i);
    if (length == 2) {
      stem.append(title.substr(i, 2));
    } else {
      const char c = title[i];
      if (IsUnsafeByte(static_cast<unsigned char>(c))) {
        stem += '_';
      } else if (!(c == '.' && !stem.empty() && stem.back() == '.')) {
        stem += c;
      }
    }
    i += length;
  }
  // Dots and blanks at the ends hide the extension or make a hidden file.
  std::size_t begin = 0, end = stem.size();
  while (begin < end && IsEdgeByte(stem[begin])) ++begin;
  while (end > begin && IsEdgeByte(stem[end - 1])) --end;
  std::string_view kept = text::CutToChars(std::string_view(stem).substr(begin, end - begin), kMaxStemBytes);
  if (kept.empty()) return std::string(kFallbackStem);
  return std::string(kept);
}

std::string AttachmentDisposition(std::string_view title, std::string_view extension) {
  const std::string name = SafeFileStem(title) + std::string(extension);
  std::string value = "attachment;filename=\"";
  value += name;
  value += "\";filename*=UTF-8''";
  value += PercentEncoded(text::GbkToUtf8(name, "_").text);
  return value;
}

}  // namespace lawsearch::exporting
