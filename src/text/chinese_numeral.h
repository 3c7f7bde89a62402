// Numbers as law texts write them: Chinese numerals (一百二十三, 二〇二三, 两), ASCII
// digits and full-width digits, all in GBK. Reading and writing follow one rule, so
// the importer's article numbers and the searches that fold them agree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::text {

// Reads the number at the start of `text`. Returns its value and sets *length to the
// bytes it took; returns -1 (length 0) when `text` does not start with a number.
// Values above 99,999,999 are refused (-1).
long ParseLeadingNumber(std::string_view text, std::size_t* length);

// A date written "2023年12月29日" (Chinese or Arabic numerals) at the start of `text`:
// writes "2023.12.29" into `out` and returns the bytes it took; 0 (and an empty `out`)
// when `text` does not start with a date.
std::size_t ParseLeadingDate(std::string_view text, char out[11]);

// `value` (1 to 99,999,999) in written Chinese numerals as law texts number articles:
// 十, 十一, 二十, 一百零五, 一百一十, 一千零一十, 一万零五百. Empty outside that range.
std::string WriteChineseNumber(long value);

}  // namespace lawsearch::text
