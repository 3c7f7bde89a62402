// Messages on the console: the system's GBK texts are shown as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::cli {

// `gbk` as UTF-8 (bytes that do not convert are shown as '?').
std::string ToConsole(std::string_view gbk);

// `utf8` (an argument) in GBK; false when a character has no GBK form or the text is
// not UTF-8.
bool FromConsole(std::string_view utf8, std::string* gbk);

// Writes "lawsearch: " + `message` + "\n" to stderr; `message` is UTF-8.
void Say(std::string_view message);

}  // namespace lawsearch::cli
