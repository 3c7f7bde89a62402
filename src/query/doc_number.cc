/*
 * Rewrites a typed document number by a fixed chain of replacements: marks to spaces, digits and
 * numerals to ASCII, then trimming and joining of spaces. 国发〔2001〕12号 first becomes 国, two spaces,
 * 2001, a space, 12 and a space; the last steps leave 国 2001 12. Each mark becomes a space instead
 * of vanishing, so the parts on either side of it stay separate.
 */
#include "query/doc_number.h"

#include <array>

#include "text/find.h"

namespace lawsearch::query {

std::string NormaliseDocNumber(std::string_view input) {
  std::string text(input);
  if (text.size() < 2) return text;

  static constexpr std::array<std::string_view, 6> kAsciiBrackets = {"[", "]", "<", ">", "{", "}"};
  for (std::string_view c : kAsciiBrackets) text = text::ReplaceAll(text, c, " ");

  // 十, 百, 千 and 万 are blanked like the brackets, not calculated: 二十三 comes out as 2 3, not 23.
  static constexpr std::array<std::string_view, 23> kWideMarks = {
      "第", "号", "发", "［", "］", "（", "）", "【", "】", "十", "百", "千",
      "万", "く", "《", "》", "＜", "＞", "〔", "〕", "×", "／", "—"};
  for (std::string_view c : kWideMarks) text = text::ReplaceAll(text, c, " ");

  static constexpr std::array<std::string_view, 10> kWideDigits = {"１", "２", "３", "４", "５",
                                                                   "６", "７", "８", "９", "０"};
  static constexpr std::array<std::string_view, 10> kNumerals = {"一", "二", "三", "四", "五",
                                                                 "六", "七", "八", "九", "零"};
  // The three tables share one index, so 0 stands last here to match ０ and 零.
  static constexpr std::string_view kDigits = "1234567890";
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    text = text::ReplaceAll(text, kWideDigits[i], kDigits.substr(i, 1));
    text = text::ReplaceAll(text, kNumerals[i], kDigits.substr(i, 1));
  }

  text = text::ReplaceAll(text::ReplaceAll(text, "(", " "), ")", " ");

  const std::size_t first = text.find_first_not_of(' ');
  // Input made up of marks alone, such as （）, is all spaces by now and gives an empty text.
  if (first == std::string::npos) {
    text.clear();
  } else {
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  // Trimmed before the full-width space is mapped, so a full-width space at either end
  // stays as one ASCII space.
  text = text::ReplaceAll(text, "　", " ");
  while (text.find("  ") != std::string::npos) text = text::ReplaceAll(text, "  ", " ");
  return text;
}

}  // namespace lawsearch::query
