// Counting a keyword through the positions of its characters gives the occurrences that
// walking the text finds, whichever character of the keyword is walked.
#include "engine/char_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle.h"
#include "text/gbk.h"

namespace lawsearch::engine {
namespace {

TEST(CharPositions, EveryWalkedCharacterCountsAsTheText) {
  struct Case {
    std::string text, keyword;
  } cases[] = {
      {"人民检察院依法提起公诉。人民检察院人民检察院", "人民检察院"},
      {"啊啊啊啊", "啊啊"},                 // overlapping occurrences
      {"检察院 检察 察院 人民检察", "检察院"},  // parts of the keyword alone
      {"丂丂 丂@丂 20丂", "@丂"},            // '@' is also the second byte of 丂
      {"丂丂 丂@丂 20丂", "丂@"},
      {"2001年2001年12", "2001年"},
      {"第一条 第二条 第一条", "一条"},
      {"没有", "人民"},
      {"", "人民"},
  };
  for (const Case& c : cases) {
    std::string positions = BuildCharPositions(c.text);
    std::size_t expected = static_cast<std::size_t>(testing::Occurrences(c.text, c.keyword));
    std::vector<std::size_t> walks = {std::string::npos};
    for (std::size_t i = 0; i < c.keyword.size(); i += text::CharLength(c.keyword, i)) walks.push_back(i);
    for (std::size_t walk : walks) {
      EXPECT_EQ(CountWithPositions(c.text, positions, c.keyword, ~std::size_t{0}, walk), expected)
          << c.text << " / " << c.keyword << " walking at " << walk;
      EXPECT_EQ(CountWithPositions(c.text, positions, c.keyword, 1, walk), expected ? 1u : 0u)
          << c.text << " / " << c.keyword << " walking at " << walk;
    }
  }
}

}  // namespace
}  // namespace lawsearch::engine
