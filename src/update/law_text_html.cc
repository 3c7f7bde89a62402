/*
 * Builds the HTML in one pass: title, info lines, then body lines. HeadingLevel decides which body
 * lines become heading paragraphs; the others end in a line break, with an anchor first where
 * ArticleNumber finds one.
 */
#include "update/law_text_html.h"

#include "frame/html_escape.h"

#include <cstdio>

namespace lawsearch::update {

std::string LawTextHtml(const LawText& text, bool articles) {
  std::string html;
  std::size_t size = text.title.size() + 64;
  for (const auto& line : text.info_lines) size += line.size() + 8;
  for (const auto& line : text.body_lines) size += line.size() + 32;
  html.reserve(size);
  if (!text.title.empty()) html += "<p align='center'>" + frame::EscapeHtml(text.title) + "</p>\n";
  for (const auto& line : text.info_lines) html += frame::EscapeHtml(line) + "<br>\n";
  for (const auto& line : text.body_lines) {
    int level = HeadingLevel(line);
    if (level > 0) {
      // Drops the "#" marks and the one byte after them: "## 第一章 总则" has level 2, so its text
      // starts at offset 3.
      std::string_view heading = std::string_view(line).substr(level + 1);
      html += "<p class='zhang' align=center>" + frame::EscapeHtml(heading) + "</p>\n";
      continue;
    }
    long article = articles ? ArticleNumber(line) : 0;
    if (article > 0) {
      char anchor[40];
      std::snprintf(anchor, sizeof anchor, "<a name='%ld'></a>", article);
      html += anchor;
    }
    html += frame::EscapeHtml(line);
    html += "<br>\n";
  }
  return html;
}

}  // namespace lawsearch::update
