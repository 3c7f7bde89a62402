#include "update/law_text_html.h"

#include <cstdio>

namespace lawsearch::update {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Bytes below 0x80 are never trail bytes of a GBK character that matters here:
  // &, < and > (0x26, 0x3C, 0x3E) are below GBK's trail range 0x40-0xFE.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string LawTextHtml(const LawText& text, bool articles) {
  std::string html;
  std::size_t size = text.title.size() + 64;
  for (const auto& line : text.info_lines) size += line.size() + 8;
  for (const auto& line : text.body_lines) size += line.size() + 32;
  html.reserve(size);
  if (!text.title.empty()) html += "<p align='center'>" + HtmlEscape(text.title) + "</p>\n";
  for (const auto& line : text.info_lines) html += HtmlEscape(line) + "<br>\n";
  for (const auto& line : text.body_lines) {
    int level = HeadingLevel(line);
    if (level > 0) {
      std::string_view heading = std::string_view(line).substr(level + 1);
      html += "<p class='zhang' align=center>" + HtmlEscape(heading) + "</p>\n";
      continue;
    }
    long article = articles ? ArticleNumber(line) : 0;
    if (article > 0) {
      char anchor[40];
      std::snprintf(anchor, sizeof anchor, "<a name='%ld'></a>", article);
      html += anchor;
    }
    html += HtmlEscape(line);
    html += "<br>\n";
  }
  return html;
}

}  // namespace lawsearch::update
