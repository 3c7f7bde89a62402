#include "update/gbk_scan.h"

namespace lawsearch::update {

std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  std::size_t boundary = from;
  while (true) {
    std::size_t hit = text.find(needle, boundary);
    if (hit == std::string_view::npos) return hit;
    // Walk whole characters from the last known boundary up to the hit.
    while (boundary < hit) boundary += GbkCharLength(static_cast<unsigned char>(text[boundary]));
    if (boundary == hit) return hit;
    // The hit started inside a character: search on from the boundary after it.
  }
}

std::string_view TrimGbk(std::string_view text) {
  constexpr std::string_view kWideSpace = "\xA1\xA1";  // 　
  while (true) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
      text.remove_prefix(1);
    } else if (StartsWith(text, kWideSpace)) {
      text.remove_prefix(2);
    } else {
      break;
    }
  }
  while (true) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
      text.remove_suffix(1);
      continue;
    }
    // A trailing full-width space: its two bytes must form the last character.
    if (text.size() >= 2 && text.substr(text.size() - 2) == kWideSpace) {
      std::size_t pos = 0;
      while (pos + 2 < text.size()) pos += GbkCharLength(static_cast<unsigned char>(text[pos]));
      if (pos == text.size() - 2) {
        text.remove_suffix(2);
        continue;
      }
    }
    break;
  }
  return text;
}

std::string GbkReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = GbkFind(text, from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace lawsearch::update
