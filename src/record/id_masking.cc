/*
 * Masks the digits that directly follow an ID label in a text, after a few fixed markup and
 * spacing repairs. MaskIdNumbers does the repairs first and then runs MaskAfter for one label at a
 * time, each pass reading the text that the pass before it produced. A pass keeps the label
 * itself, so later passes can still match it.
 */
#include "record/id_masking.h"

#include <string_view>

#include "text/find.h"

namespace lawsearch::record {

namespace {

constexpr std::string_view kMask = "××××";

// Each over the result of the one before; a later label that extends an earlier one
// (身份证号码是 after 身份证号码) masks what the earlier left.
constexpr std::string_view kLabels[] = {"身份证",     "身份证：",   "身份证号",     "身份证号：",
                                        "身份证号码", "身份证编号", "身份证号码：", "身份证号码是"};

std::string WideSpaces(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "　";
  return out;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string MaskAfter(std::string_view text, std::string_view label) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text::Find(text, label, pos)) != std::string_view::npos;) {
    std::size_t after = hit + label.size();
    out.append(text.substr(pos, after - pos));
    std::size_t digits_end = after;
    while (digits_end < text.size() && IsDigit(text[digits_end])) ++digits_end;
    // Without a digit straight after the label nothing is masked: 身份证号码123 goes through the 身份证
    // and 身份证号 passes unchanged and is masked in the 身份证号码 pass.
    if (digits_end > after) out.append(kMask);
    pos = digits_end;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

void RepairTitleQuotes(std::string* text) {
  *text = text::ReplaceAll(*text, "<p align=''center''><font class=''MTitle''>",
                           "<p align='center'><font class='MTitle'>");
}

void MaskIdNumbers(std::string* text) {
  RepairTitleQuotes(text);
  // Built once, on the first call, and reused by later calls.
  static const std::string kSpaces36 = WideSpaces(36), kSpaces16 = WideSpaces(16);
  *text = text::ReplaceAll(*text, kSpaces36, kSpaces16);
  *text = text::ReplaceAll(*text, "<div　", "<div ");
  for (std::string_view label : kLabels) {
    if (text::Find(*text, label) != std::string_view::npos) *text = MaskAfter(*text, label);
  }
}

}  // namespace lawsearch::record
