// Client addresses in the form the allow lists store them.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::admin {

// The dotted-quad text with each of its four parts left-padded with '0' to three
// characters ("192.168.0.1" -> "192.168.000.001"), so that byte-wise comparison
// orders addresses numerically. Parts are not checked for digits; a part of three or
// more characters stays as it is. The empty text when `address` is shorter than 6
// characters, starts with a dot or has fewer than three dots.
std::string NormaliseAddress(std::string_view address);

// True when `text` is an address as the lists store it: four parts of exactly three
// digits, each 000 to 255, joined by dots ("192.168.000.001").
bool IsListAddress(std::string_view text);

}  // namespace lawsearch::admin
