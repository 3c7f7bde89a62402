/*
 * Converts between GBK and UTF-8 for the command-line tools and prints their messages.
 */
#include "cli/console.h"

#include <cstdio>

#include "text/convert.h"

namespace lawsearch::cli {

std::string ToConsole(std::string_view gbk) {
  return text::GbkToUtf8(gbk).text;
}

bool FromConsole(std::string_view utf8, std::string* gbk) {
  text::Converted converted = text::Utf8ToGbk(utf8);
  *gbk = std::move(converted.text);
  return converted.replaced == 0;
}

void Say(std::string_view message) {
  // The precision bounds the output because a string_view need not end in a NUL.
  std::fprintf(stderr, "lawsearch: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace lawsearch::cli
