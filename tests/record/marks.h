// The mark the keyword marker places, written out for expected texts.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::record::testing {

// Occurrence `n` of keyword number `k` (anchors m_font_n for k = 0, m_k_n else), linking
// to occurrence `next`, between the tags `open` and `close`.
inline std::string Mark(std::string_view keyword, int k, int n, int next,
                        std::string_view open = "<font color=#ff0000>", std::string_view close = "</font>") {
  auto name = [&](int i) {
    return k == 0 ? "m_font_" + std::to_string(i) : "m_" + std::to_string(k) + "_" + std::to_string(i);
  };
  return "<a name=" + name(n) + "></a><a href=#" + name(next) + ">" + std::string(open) + std::string(keyword) +
         std::string(close) + "</a>";
}

}  // namespace lawsearch::record::testing
