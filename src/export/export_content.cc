/*
 * Picks the download form and its extension from a request number, and rewrites already filtered
 * text for it. The functions keep no state; the text download with a header runs HeaderedText
 * first and hands its result to WithHeaderBlock.
 */
#include "export/export_content.h"

#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::exporting {

ExportFormat FormatOf(std::int32_t made) {
  switch (made) {
    case 1:
      return ExportFormat::kWordHtml;
    case 2:
      return ExportFormat::kHtml;
    case 4:
      return ExportFormat::kWordXml;
    default:
      return ExportFormat::kText;
  }
}

std::string_view ExtensionOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::kWordHtml:
      return ".doc";
    case ExportFormat::kHtml:
      return ".htm";
    case ExportFormat::kWordXml:
      return ".xml";
    case ExportFormat::kText:
      break;
  }
  // Outside the switch, so a value that is no enumerator also gets ".txt".
  return ".txt";
}

std::string PlainTextDownload(std::string_view filtered) {
  std::string out = text::ReplaceAll(filtered, "\r\n", "");
  // Two halvings leave one line feed of four, and two of five (5 to 3 to 2).
  out = text::ReplaceAll(out, "\n\n", "\n");
  out = text::ReplaceAll(out, "\n\n", "\n");
  return text::ReplaceAll(out, "\n", "\r\n");
}

std::string HeaderedText(std::string_view filtered) {
  // A single line feed stays as it is, unlike in PlainTextDownload.
  std::string out = text::ReplaceAll(filtered, "\n\n", "\r\n");
  out = text::ReplaceAll(out, "\n\n\n", "\r\n");
  return text::ReplaceAll(out, "\n\n", "\r\n");
}

std::string WithHeaderBlock(std::string_view text, const HeaderFields& fields) {
  std::string block;
  block.append("[法规名称]").append(fields.title).append("\r\n");
  block.append("[法规分类]").append(fields.category).append("\r\n");
  block.append("[发文字号]").append(fields.number).append("\r\n");
  block.append("[发布部门]").append(fields.department).append("\r\n");
  block.append("[发布日期]").append(fields.date).append("\r\n");
  block.append("[正文]\r\n");
  if (text.empty()) return block;
  // After the first whole character, so that a leading double-byte character stays whole.
  const std::size_t first = text::CharLength(text, 0);
  std::string out(text.substr(0, first));
  out += block;
  out.append(text.substr(first));
  return out;
}

// Runs on the finished file in ExportDocument and on the source text in ExportDocx, so a tag may
// arrive raw or escaped.
std::string EnglishCleanup(std::string_view content) {
  std::string out = text::ReplaceAll(content, "<BR>", "");
  out = text::ReplaceAll(out, "　", " ");
  return text::ReplaceAll(out, "&lt;BR&gt;", "");
}

}  // namespace lawsearch::exporting
