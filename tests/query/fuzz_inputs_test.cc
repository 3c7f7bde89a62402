// Replays the keyword parser's fuzz inputs (seeds and kept findings) as tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace lawsearch::query
