// Filter files cut marked stretches out of texts.
#include "record/filter_file.h"

#include <gtest/gtest.h>

#include "support/installation.h"

namespace lawsearch::record {
namespace {

using test_support::TempDir;
using test_support::WriteBytes;

struct FilterCase {
  const char* name;
  std::string file;
  std::string text;
  std::string expected;
};

// The fixture sends each case through one real file on disk, so reading, line splitting and
// trimming are tested together with the cutting.
class FilterFile : public ::testing::Test {
 protected:
  // Writing replaces what an earlier case left at the same path; otherwise old pairs would run
  // ahead of the new ones.
  std::string Filter(const std::string& file, const std::string& text) {
    WriteBytes(path_, file);
    return ApplyFilterFile(text, path_.string());
  }
  // Must stay declared before path_, whose initialiser calls dir_.path(); members are built in
  // declaration order.
  TempDir dir_;
  std::filesystem::path path_ = dir_.path() / "weblaw" / "filter.txt";
};

TEST_F(FilterFile, AppliesItsPairsInFileOrder) {
  std::string long_marker(150, '#');  // 300 bytes: more than any fixed line buffer of 255
  for (int i = 0; i < 75; ++i) long_marker += "章";
  // Lines pair up as start and end marker. In the later-pair case, deleting 乙 from 甲乙丙丁 leaves
  // 甲丙丁, and only then does 甲丙 match, leaving 丁. For the character cases, 场 ends in A1 and 、
  // begins with A1, so the two side by side contain A1A1 without holding that character.
  const FilterCase cases[] = {
      {"start and end", "【注】\n【/注】\n", "甲【注】乙【/注】丙", "甲丙"},
      {"every stretch", "【注】\n【/注】\n", "甲【注】乙【/注】丙【注】丁【/注】戊", "甲丙戊"},
      {"no end marker cuts to the end", "【注】\n【/注】\n", "甲【注】乙", "甲"},
      {"end marker before the start marker stays", "【注】\n【/注】\n", "【/注】甲【注】乙【/注】丙", "【/注】甲丙"},
      {"empty end marker deletes the start marker", "广告\n\n", "甲广告乙广告丙", "甲乙丙"},
      {"last line of an odd file is ignored", "【注】\n【/注】\n乙\n", "甲乙【注】丙【/注】", "甲乙"},
      {"single line is ignored", "乙\n", "甲乙丙", "甲乙丙"},
      {"empty start marker is ignored", "\n甲\n乙\n\n", "甲乙丙", "甲丙"},
      {"lines are trimmed, CRLF too", "  【注】\t\r\n \t【/注】  \r\n", "甲【注】乙【/注】丙", "甲丙"},
      {"last line without a line feed", "【注】\n【/注】", "甲【注】乙【/注】丙", "甲丙"},
      {"a later pair sees the earlier result", "乙\n\n甲丙\n\n", "甲乙丙丁", "丁"},
      {"a long start marker keeps the later pairs", long_marker + "\n\n乙\n\n", "甲" + long_marker + "乙丙", "甲丙"},
      {"markers match whole characters only", "\xA1\xA1\n\n", "市场、价格", "市场、价格"},
      {"a full-width space that is one goes", "\xA1\xA1\n\n", "市场\xA1\xA1价格", "市场价格"},
      {"a start marker across two characters does not start", "\xA1\xA1\n丁\n", "甲场、乙丁丙", "甲场、乙丁丙"},
      {"an end marker across two characters does not end", "甲\n\xA1\xA1\n", "甲乙场、丙\xA1\xA1丁", "丁"},
  };
  for (const FilterCase& c : cases) {
    EXPECT_EQ(Filter(c.file, c.text), c.expected) << c.name;
  }
}

TEST_F(FilterFile, LeavesTheTextWhenThereIsNothingToApply) {
  EXPECT_EQ(ApplyFilterFile("甲乙", (dir_.path() / "missing.txt").string()), "甲乙");
  EXPECT_EQ(ApplyFilterFile("甲乙", dir_.path().string()), "甲乙");  // a directory
  EXPECT_EQ(Filter("", "甲乙"), "甲乙");
  EXPECT_EQ(Filter("甲\n\n", ""), "");
}

// The path stays the same while its content changes. Pairs kept from the first call would cut 甲
// again and give 乙丙 instead of 甲乙.
TEST_F(FilterFile, ReadsTheFileOnEveryCall) {
  EXPECT_EQ(Filter("甲\n\n", "甲乙丙"), "乙丙");
  EXPECT_EQ(Filter("丙\n\n", "甲乙丙"), "甲乙");
}

}  // namespace
}  // namespace lawsearch::record
