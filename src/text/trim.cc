#include "text/trim.h"

#include "text/gbk.h"

namespace lawsearch::text {

std::string_view TrimWide(std::string_view text) {
  constexpr std::string_view kWideSpace = "\xA1\xA1";
  while (true) {
    if (!text.empty() && IsBlank(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(kWideSpace)) {
      text.remove_prefix(2);
    } else {
      break;
    }
  }
  while (true) {
    if (!text.empty() && IsBlank(text.back())) {
      text.remove_suffix(1);
    } else if (text.size() >= 2 && text.substr(text.size() - 2) == kWideSpace &&
               IsCharBoundary(text, text.size() - 2)) {
      // The two bytes must form the last character, not end one and start the next.
      text.remove_suffix(2);
    } else {
      break;
    }
  }
  return text;
}

}  // namespace lawsearch::text
