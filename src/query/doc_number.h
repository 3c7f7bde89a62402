// Clean-up of document-number input (国发〔2001〕12号) into plain words for a substring
// search: brackets, the characters 第 号 发 and the like become spaces, full-width digits
// and Chinese numerals become ASCII digits. Works on whole GBK characters.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::query {

// 国发〔2001〕12号 gives 国 2001 12; （一） gives 1. A text shorter than two bytes is
// returned unchanged.
std::string NormaliseDocNumber(std::string_view text);

}  // namespace lawsearch::query
