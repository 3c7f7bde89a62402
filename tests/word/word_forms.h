// Helpers of the Word conversion tests: the pieces of the built-in templates filled by
// plain substitution, and the content part of a converted document.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "resources/resources.h"

namespace lawsearch::exporting::testing {

// The resource at `path` with `marker` replaced by `value` (once) and `marker2` by
// `value2`.
inline std::string Piece(std::string_view path, std::string_view marker = {}, std::string_view value = {},
                         std::string_view marker2 = {}, std::string_view value2 = {}) {
  std::string text(resources::Find(path).value_or(""));
  EXPECT_FALSE(text.empty()) << path;
  if (!marker.empty()) text.replace(text.find(marker), marker.size(), value);
  if (!marker2.empty()) text.replace(text.find(marker2), marker2.size(), value2);
  return text;
}

inline std::string Para(std::string_view text) { return Piece("xml/126_Paragraph.xml", "@PARA@", text); }
inline std::string Aligned(std::string_view text, std::string_view alignment) {
  return Piece("xml/127_AlignedParagraph.xml", "@ptype@", alignment, "@PARA@", text);
}
inline std::string MainTitle(std::string_view text) { return Piece("xml/130_MainTitle.xml", "@TITLE_MAIN@", text); }
inline std::string SubTitle(std::string_view text) { return Piece("xml/128_SubTitle.xml", "@TITLE_FU@", text); }
inline std::string LongSubTitle(std::string_view text) {
  return Piece("xml/129_LongSubTitle.xml", "@TITLE_FU@", text);
}
inline std::string EmptyPara() { return Piece("xml/125_EmptyParagraph.xml"); }

// The text that the document template holds in place of its content marker.
inline std::string ContentOf(std::string_view document, std::string_view template_path) {
  std::string pattern(resources::Find(template_path).value_or(""));
  std::size_t marker = pattern.find("@CONTENT@");
  if (marker == std::string::npos) return "<no content marker>";
  std::string_view before = std::string_view(pattern).substr(0, marker);
  std::string_view after = std::string_view(pattern).substr(marker + 9);
  if (before.find("@TITLE@") != std::string_view::npos) {
    // The page title precedes the content: match the template around it.
    std::size_t title = before.find("@TITLE@");
    std::string_view head = before.substr(0, title), tail = before.substr(title + 7);
    if (!document.starts_with(head)) return "<template start differs>";
    std::size_t content = document.find(tail, head.size());
    if (content == std::string_view::npos) return "<template differs>";
    document.remove_prefix(content + tail.size());
  } else {
    if (!document.starts_with(before)) return "<template start differs>";
    document.remove_prefix(before.size());
  }
  if (!document.ends_with(after)) return "<template end differs>";
  document.remove_suffix(after.size());
  return std::string(document);
}

inline std::string HtmlContent(std::string_view document) { return ContentOf(document, "html/132_WordDocument.htm"); }
inline std::string XmlContent(std::string_view document) { return ContentOf(document, "xml/124_WordDocument.xml"); }

// The page title of a Word HTML document.
inline std::string HtmlTitle(std::string_view document) {
  std::size_t open = document.find("<title>"), close = document.find("</title>");
  if (open == std::string_view::npos || close == std::string_view::npos) return "<no title element>";
  return std::string(document.substr(open + 7, close - open - 7));
}

}  // namespace lawsearch::exporting::testing
