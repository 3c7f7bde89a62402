// ID numbers in judgment texts are masked after their labels.
#include "record/id_masking.h"

#include <gtest/gtest.h>

namespace lawsearch::record {
namespace {

// Takes the text by value because MaskIdNumbers edits through its pointer; the case's own text
// stays as it was.
std::string Masked(std::string text) {
  MaskIdNumbers(&text);
  return text;
}

// The count is of pieces, not bytes: one full-width space is two bytes, so 36 of them make 72.
std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The mask has a fixed width: 123 and an 18-digit number both become four ×. The run ends at the
// first byte that is no ASCII digit, which is why a closing X survives.
TEST(MaskIdNumbers, ReplacesTheDigitsAfterEveryLabel) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"18 digits", "被告，身份证号码：110101199001011234，住", "被告，身份证号码：××××，住"},
      {"17 digits and an X", "身份证号码：11010119900101123X。", "身份证号码：××××X。"},
      {"label at byte 0", "身份证：110101199001011234", "身份证：××××"},
      {"bare label", "身份证110101199001011234号", "身份证××××号"},
      {"label longest of its family", "身份证号码是110101199001011234", "身份证号码是××××"},
      {"each of several", "甲身份证号123，乙身份证编号456，丙身份证号：789", "甲身份证号××××，乙身份证编号××××，丙身份证号：××××"},
      {"no digits after the label", "身份证复印件一份", "身份证复印件一份"},
      {"full-width digits are no ASCII digits", "身份证：１２３", "身份证：１２３"},
      {"label at the very end", "出示身份证", "出示身份证"},
      // 身份证 in bytes: C9ED B7DD D6A4. Here its bytes start in the middle of the first
      // character, so they are no label.
      {"label bytes across characters", "\xB0\xC9\xED\xB7\xDD\xD6\xA4" "123", "\xB0\xC9\xED\xB7\xDD\xD6\xA4" "123"},
  };
  for (const Case& c : cases) EXPECT_EQ(Masked(c.text), c.expected) << c.name;
}

TEST(MaskIdNumbers, RepairsTitleQuotesSpacesAndDivs) {
  EXPECT_EQ(Masked("<p align=''center''><font class=''MTitle''>判决书</font></p>"),
            "<p align='center'><font class='MTitle'>判决书</font></p>");
  // Runs of 36 and 40 full-width spaces each lose 20, leaving 16 and 20, while the run of 35 below
  // stays whole: the cut begins at 36.
  EXPECT_EQ(Masked("甲" + Repeat("　", 36) + "乙"), "甲" + Repeat("　", 16) + "乙");
  EXPECT_EQ(Masked(Repeat("　", 40)), Repeat("　", 20));
  EXPECT_EQ(Masked(Repeat("　", 35)), Repeat("　", 35));
  EXPECT_EQ(Masked("<div　align=right>"), "<div align=right>");
  // The repair after the tag name is case-sensitive: the full-width space after an upper-case DIV
  // stays, unlike the one after the lower-case div above.
  EXPECT_EQ(Masked("<DIV　x"), "<DIV　x");
}

}  // namespace
}  // namespace lawsearch::record
