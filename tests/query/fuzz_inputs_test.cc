// Replays the keyword parser's fuzz inputs (seeds and kept findings) as tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/keyword_parser_checks.h"

namespace lawsearch::query {
namespace {

TEST(KeywordParserFuzzInputs, EverySavedInputKeepsTheProperties) {
  const std::filesystem::path dir = std::filesystem::path(LAWSEARCH_SOURCE_DIR) / "tests/fuzz/keyword_parser";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(fuzz::CheckKeywordParser(input), "");
    ++files;
  }
  EXPECT_GT(files, 0) << "no saved inputs under " << dir;
}

TEST(KeywordParserFuzzInputs, LargeAndOddInputsKeepTheProperties) {
  const std::string inputs[] = {
      std::string(32 * 1024, '('),
      std::string(32 * 1024, '"'),
      std::string(32 * 1024, '\x81'),
      std::string(32 * 1024, ' '),
      std::string("\0a\0b", 4),
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.substr(0, 8));
    EXPECT_EQ(fuzz::CheckKeywordParser(input), "");
  }
}

// Values made of the signs and words of the engine's syntax, the fixed conditions' texts
// and broken GBK, in every field of every kind: none reaches another field's conditions.
TEST(FormValueProperty, RandomValuesStayInTheirField) {
  const std::vector<std::string> pieces = {
      " ", "\t", "\r\n", "(", ")", "\\", "'", "\"", "%", ",", "*", "=", "<", ">=", "!=", "|", "-", "&",
      "#", "[", "]", "and", "or", "not", "OR", "2001", "2001.01.01", "001", "A01", "04", "11", "99", "全文",
      "全文=%", "终审日期<2002", "(全文=%评析%) AND (终审日期<2002)", "\x81", "\x81\\", "\x81(", "合同",
      // Keywords that fold (checked as typed and folded).
      "第5条", "第一百零五条", "〔2001〕", "[2001]", "(2001)", "ＷＴＯ", "２", "民法典", "条"};
  std::mt19937 random(20011231);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(1, 8);
  for (int n = 0; n < 300; ++n) {
    std::string value;
    for (std::size_t i = length(random); i > 0; --i) value += pieces[piece(random)];
    SCOPED_TRACE(value);
    ASSERT_EQ(fuzz::CheckFormValue(value), "");
  }
}

}  // namespace
}  // namespace lawsearch::query
