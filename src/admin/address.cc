#include "admin/address.h"

namespace lawsearch::admin {

namespace {
constexpr std::size_t kMinAddressLength = 6;
constexpr std::size_t kPartWidth = 3;
constexpr std::size_t kParts = 4;
constexpr int kPartMax = 255;

void AppendPadded(std::string& out, std::string_view part) {
  if (part.size() < kPartWidth) out.append(kPartWidth - part.size(), '0');
  out.append(part);
}
}  // namespace

std::string NormaliseAddress(std::string_view address) {
  if (address.size() < kMinAddressLength) return {};
  std::size_t first = address.find('.');
  if (first == std::string_view::npos || first < 1) return {};
  std::size_t second = address.find('.', first + 1);
  if (second == std::string_view::npos) return {};
  std::size_t third = address.find('.', second + 1);
  if (third == std::string_view::npos) return {};

  std::string out;
  out.reserve(15);
  AppendPadded(out, address.substr(0, first));
  out += '.';
  AppendPadded(out, address.substr(first + 1, second - first - 1));
  out += '.';
  AppendPadded(out, address.substr(second + 1, third - second - 1));
  out += '.';
  // The last part runs to the end of the text, further dots included, so "1.2.3.4.5" ends in
  // "4.5".
  AppendPadded(out, address.substr(third + 1));
  return out;
}

bool IsListAddress(std::string_view text) {
  // Four parts of three digits and a dot, less the last dot, make 15 characters. Testing this
  // first keeps every index below inside the text.
  if (text.size() != kParts * (kPartWidth + 1) - 1) return false;
  for (std::size_t part = 0; part < kParts; ++part) {
    std::string_view digits = text.substr(part * (kPartWidth + 1), kPartWidth);
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value > kPartMax) return false;
    if (part + 1 < kParts && text[part * (kPartWidth + 1) + kPartWidth] != '.') return false;
  }
  return true;
}

}  // namespace lawsearch::admin
