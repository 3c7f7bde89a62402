/*
 * Passes a hit summary through placeholder, filter and whitespace steps, then writes it as an
 * array assignment; SummaryLine does the escaping, so it takes unescaped text.
 */
#include "search/summary_markup.h"

#include "frame/page_script.h"
#include "record/filter_file.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

// Stand-ins for the tags while the filter file works on the text.
constexpr std::string_view kOpenHolder = "<#B#>";
constexpr std::string_view kCloseHolder = "<#E#>";

}  // namespace

std::string ConvertSummaryMarkup(std::string_view summary, std::string_view opening_tag,
                                 std::string_view closing_tag, const std::string& filter_path) {
  std::string text = text::ReplaceAll(summary, opening_tag, kOpenHolder);
  text = text::ReplaceAll(text, closing_tag, kCloseHolder);
  text = record::ApplyFilterFile(text, filter_path);
  text = text::ReplaceAll(text, kOpenHolder, kListKeywordOpen);
  text = text::ReplaceAll(text, kCloseHolder, kListKeywordClose);
  // CR and LF lie below 0x40, so neither is ever half of a GBK character; CR LF gives two blanks.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Matches whole characters only, never the trail byte of one and the lead byte of the next.
  return text::ReplaceAll(text, "　", "");
}

std::string SummaryLine(int library, int category, int row, std::string_view converted) {
  return "m_ZaiYaoContent[" + std::to_string(library) + "][" + std::to_string(category) + "][" +
         std::to_string(row) + "] = new Array(\" " + frame::EscapeScriptString(converted) + " \");\r\n";
}

}  // namespace lawsearch::search
