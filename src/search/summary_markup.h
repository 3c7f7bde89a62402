// The hit summary of one record as a result list writes it: the record page's highlight
// tags give way to the list's keyword style, the filter file's stretches are cut out,
// and the text is put on one line of the list's script.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// The list's keyword highlight.
inline constexpr std::string_view kListKeywordOpen = "<font class=font_key>";
inline constexpr std::string_view kListKeywordClose = "</font>";

// `summary` (from BuildHitSummary) with every `opening_tag` and `closing_tag` of the
// record text's marks turned into the list's keyword tags, filtered by the filter file
// at `filter_path` (read on every call; the marks stand in as "<#B#>" and "<#E#>" while
// it works, so a filter of font tags leaves them), line ends turned into blanks and
// every full-width space removed.
std::string ConvertSummaryMarkup(std::string_view summary, std::string_view opening_tag,
                                 std::string_view closing_tag, const std::string& filter_path);

// The script line "m_ZaiYaoContent[i][k][r] = new Array(" text ");" + CR LF for library
// i, category k and row r, with `converted` escaped for a script string.
std::string SummaryLine(int library, int category, int row, std::string_view converted);

}  // namespace lawsearch::search
