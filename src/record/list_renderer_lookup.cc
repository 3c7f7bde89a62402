/*
 * Cuts pieces out of the list field file by plain text search, without parsing it as script. The
 * lookups are meant to be nested: the section of a library, the entry of a field in it, then the
 * line of a code. The first three return views into the text they are given, so that text must
 * outlive them; only ListDisplayText makes a copy.
 */
#include "record/list_renderer_lookup.h"

namespace lawsearch::record {
namespace {

// From the first "`name`:" of `text` to the next `close` (exclusive); `open_ended`
// decides what a missing `close` gives.
std::string_view Block(std::string_view text, std::string_view name, char close, bool open_ended) {
  if (name.empty()) return {};
  const std::string key = std::string(name) + ":";
  std::size_t start = text.find(key);
  if (start == std::string_view::npos) return {};
  start += key.size();
  std::size_t end = text.find(close, start);
  if (end == std::string_view::npos) return open_ended ? text.substr(start) : std::string_view();
  return text.substr(start, end - start);
}

}  // namespace

std::string_view ListLibrarySection(std::string_view file, std::string_view library) {
  if (library == "fnln" || library == "ping") library = "fnl";
  return Block(file, library, '}', true);
}

std::string_view ListFieldEntry(std::string_view section, std::string_view field, bool open_ended) {
  return Block(section, field, ']', open_ended);
}

std::string_view ListCodeLine(std::string_view entry, std::string_view code) {
  if (code.empty()) return {};
  // The quotes are part of the search, so code 01 does not match inside "0101".
  const std::string quoted = "\"" + std::string(code) + "\"";
  std::size_t at = entry.find(quoted);
  if (at == std::string_view::npos) return {};
  std::string_view rest = entry.substr(at + quoted.size());
  // On a last line without a newline, find gives npos and substr takes all that is left.
  return rest.substr(0, rest.find('\n'));
}

std::string ListDisplayText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ',' && c != ' ' && c != '"' && c != '\r' && c != '\n' && c != '\t') out.push_back(c);
  }
  return out;
}

}  // namespace lawsearch::record
