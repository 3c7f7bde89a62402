/*
 * Decodes the query of a request and picks named values out of it. DecodeRawQuery puts a "?" in
 * front and calls DecodeQuery, which cuts the query out, turns "+" into a space and calls
 * PercentDecode. The two lookups do no decoding of their own, so they expect text that has been
 * through these steps, and both return an empty string for a missing name.
 */
#include "frame/query_params.h"

#include "text/convert.h"

namespace lawsearch::frame {
namespace {

// What a unit without a GBK form becomes: the code page's default character.
constexpr std::string_view kDefaultChar = "?";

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
  // "%u" escapes in a row are converted together: one converter for the run.
  std::u16string units;
  auto flush_units = [&] {
    if (units.empty()) return;
    out += text::Utf16UnitsToGbk(units, kDefaultChar).text;
    units.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'u') {
      // i + 2 is at most text.size() here, so substr does not throw; an escape cut off by the end
      // gives a short piece, which HexValue reads as 0.
      units.push_back(static_cast<char16_t>(HexValue(text.substr(i + 2, 4), 4)));
      i += 6;
      continue;
    }
    // Units gathered so far must go out before this byte, or the text would change its order.
    flush_units();
    if (text[i] != '%') {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    std::uint16_t byte = HexValue(text.substr(i + 1, 2), 2);
    if (byte != 0) out.push_back(static_cast<char>(byte));
    i += 3;
  }
  flush_units();
  return out;
}

std::uint16_t HexValue(std::string_view text, int n) {
  if (n != 2 && n != 4) return 0;
  if (text.size() < static_cast<std::size_t>(n)) return 0;
  std::uint16_t value = 0;
  for (int k = 0; k < n; ++k) {
    // "4E2D" runs through 4, 78, 1250 and 20013; four digits reach at most 65535, so the value
    // fits.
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

std::string GetWholeQueryParam(std::string_view name, std::string_view query) {
  if (name.empty() || query.empty()) return {};
  std::string key(name);
  key.push_back('=');
  for (std::size_t at = 0; at < query.size();) {
    // Here at is the start of the query or the byte after an "&", so looking for "Id" in
    // "PreSelectId=5&Id=7" passes over the first parameter and gives "7".
    if (query.substr(at).starts_with(key)) {
      std::string_view value = query.substr(at + key.size());
      return std::string(value.substr(0, value.find('&')));
    }
    std::size_t next = query.find('&', at);
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return {};
}

}  // namespace lawsearch::frame
