// Numbers as law texts write them: Chinese numerals (一百二十三, 二〇二三, 两), ASCII
// digits and full-width digits, all in GBK.
#pragma once

#include <cstddef>
#include <string_view>

namespace lawsearch::update {

// Reads the number at the start of `text`. Returns its value and sets *length to the
// bytes it took; returns -1 (length 0) when `text` does not start with a number.
// Values above 99,999,999 are refused (-1).
long ParseLeadingNumber(std::string_view text, std::size_t* length);

// A date written "2023年12月29日" (Chinese or Arabic numerals) at the start of `text`:
// writes "2023.12.29" into `out` and returns the bytes it took; 0 (and an empty `out`)
// when `text` does not start with a date.
std::size_t ParseLeadingDate(std::string_view text, char out[11]);

}  // namespace lawsearch::update
