#include "cli/console.h"

#include <cstdio>

#include "engine/gbk.h"

namespace lawsearch::cli {

std::string ToConsole(std::string_view gbk) {
  std::string utf8;
  if (engine::GbkToUtf8(gbk, &utf8)) return utf8;
  std::string ascii(gbk);
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return ascii;
}

void Say(std::string_view message) {
  std::fprintf(stderr, "lawsearch: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace lawsearch::cli
