#include "record/filter_file.h"

#include <vector>

#include "engine/files.h"
#include "text/find.h"
#include "text/trim.h"

namespace lawsearch::record {

namespace {

struct FilterPair {
  std::string_view start;
  std::string_view end;
};

// The pairs of a filter file's text. Lines are whole lines, however long, so that a
// long marker never shifts the pairs after it.
std::vector<FilterPair> ReadPairs(std::string_view file) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < file.size();) {
    std::size_t eol = file.find('\n', pos);
    if (eol == std::string_view::npos) eol = file.size();
    lines.push_back(text::TrimBlanks(file.substr(pos, eol - pos)));
    pos = eol + 1;
  }
  std::vector<FilterPair> pairs;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (!lines[i].empty()) pairs.push_back({lines[i], lines[i + 1]});
  }
  return pairs;
}

// `text` without every stretch from `start` to the first `end` after it.
std::string CutStretches(std::string_view text, std::string_view start, std::string_view end) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t from = text::Find(text, start, pos);
    if (from == std::string_view::npos) break;
    out.append(text.substr(pos, from - pos));
    std::size_t to = text::Find(text, end, from + start.size());
    if (to == std::string_view::npos) return out;
    pos = to + end.size();
  }
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

}  // namespace

std::string ApplyFilterFile(std::string_view text, const std::string& path) {
  std::string file;
  if (text.empty() || !engine::ReadWholeFile(path, &file)) return std::string(text);
  std::string current(text);
  for (const FilterPair& pair : ReadPairs(file)) {
    current = pair.end.empty() ? text::ReplaceAll(current, pair.start, "") : CutStretches(current, pair.start, pair.end);
  }
  return current;
}

}  // namespace lawsearch::record
