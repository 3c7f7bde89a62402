#include "frame/query_params.h"

#include <iconv.h>

#include <cerrno>

namespace lawsearch::frame {
namespace {

// Converts single UTF-16 code units to GBK (code page 936); opened on first use, so a
// query without "%u" escapes costs nothing.
class Utf16ToGbk {
 public:
  Utf16ToGbk() = default;
  ~Utf16ToGbk() {
    if (cd_ != kClosed) iconv_close(cd_);
  }
  Utf16ToGbk(const Utf16ToGbk&) = delete;
  Utf16ToGbk& operator=(const Utf16ToGbk&) = delete;

  // Appends the GBK bytes of `unit`; "?" when code page 936 has no such character
  // (lone surrogates included). The unit 0 appends nothing.
  void Append(std::uint16_t unit, std::string& out) {
    if (unit == 0) return;
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
      return;
    }
    if (cd_ == kClosed) cd_ = iconv_open("CP936", "UTF-16LE");
    if (cd_ == kClosed) {
      out.push_back(kDefaultChar);
      return;
    }
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char bytes[8];
    char* in_ptr = in;
    size_t in_left = sizeof in;
    char* out_ptr = bytes;
    size_t out_left = sizeof bytes;
    size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    // Forget any half surrogate the converter may be holding.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<size_t>(-1) || out_ptr == bytes) {
      out.push_back(kDefaultChar);
      return;
    }
    out.append(bytes, out_ptr);
  }

 private:
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
  static constexpr char kDefaultChar = '?';
  iconv_t cd_ = kClosed;
};

int HexDigit(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

std::string DecodeQuery(std::string_view url) {
  std::size_t question = url.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view rest = url.substr(question + 1);
  rest = rest.substr(0, rest.find('#'));
  std::string text(rest);
  for (char& c : text) {
    if (c == '+') c = ' ';
  }
  return PercentDecode(text);
}

std::string DecodeRawQuery(std::string_view raw) {
  if (raw.empty()) return {};
  std::string url = "?";
  url += raw;
  return DecodeQuery(url);
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Utf16ToGbk converter;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == 'u') {
      std::string_view digits = text.substr(i + 2, 4);
      converter.Append(HexValue(digits, 4), out);
      i += 6;
    } else {
      std::string_view digits = text.substr(i + 1, 2);
      std::uint16_t byte = HexValue(digits, 2);
      if (byte != 0) out.push_back(static_cast<char>(byte));
      i += 3;
    }
  }
  return out;
}

std::uint16_t HexValue(std::string_view text, int n) {
  if (n != 2 && n != 4) return 0;
  if (text.size() < static_cast<std::size_t>(n)) return 0;
  std::uint16_t value = 0;
  for (int k = 0; k < n; ++k) {
    value = static_cast<std::uint16_t>(value * 16 + HexDigit(text[k]));
  }
  return value;
}

std::string GetQueryParam(std::string_view name, std::string_view query) {
  if (name.empty() || query.empty()) return {};
  std::string key(name);
  key.push_back('=');
  std::size_t at = query.find(key);
  if (at == std::string_view::npos) return {};
  std::string_view value = query.substr(at + key.size());
  return std::string(value.substr(0, value.find('&')));
}

}  // namespace lawsearch::frame
