#include "query/keyword_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::query {
namespace {

struct ParseCase {
  std::string input;
  std::string keyword;  // ParseKeywordExpression over 法规标题
  std::string text;     // ParseTextExpression
};

TEST(KeywordParser, WorkedExamplesAndQuirks) {
  const ParseCase cases[] = {
      {"合同", "法规标题=%合同%", "合同"},
      {"合同  违约", "法规标题=%合同% and 法规标题=%违约%", "合同 and 违约"},
      {"合同 or 违约", "法规标题=%合同% or 法规标题=%违约%", "合同 or 违约"},
      {"合同or违约", "法规标题=%合同% or 法规标题=%违约%", "合同 or 违约"},
      {"(合同|协议)&违约", "(法规标题=%合同% or 法规标题=%协议%) and 法规标题=%违约%",
       "(合同 or 协议) and 违约"},
      {"合同 -违约", "法规标题=%合同% not 法规标题=%违约%", "合同 not 违约"},
      {"\"合同 违约\"", "法规标题=%合同% and 法规标题=%违约%", "合同 and 违约"},
      {"合同*违约+协议!终止", "法规标题=%合同% and 法规标题=%违约% or 法规标题=%协议% not 法规标题=%终止%",
       "合同 and 违约 or 协议 not 终止"},
      {"  合同 ", "法规标题=%合同%", "合同"},
      // Only spaces: trimmed to nothing, still wrapped in quotes.
      {"   ", "法规标题=%%", ""},
      // Operator letters inside words are operators; upper case is a word.
      {"order", "法规标题=%% or 法规标题=%der%", " or der"},
      {"AND", "法规标题=%AND%", "AND"},
      // A sign at the first character is not seen, so spaces are collapsed instead.
      {"-合同", "法规标题=%% not 法规标题=%合同%", " not 合同"},
      {"-合同 违约", "法规标题=%% not 法规标题=%合同% and 法规标题=%违约%", " not 合同 and 违约"},
      {"2001-2002", "法规标题=%2001% not 法规标题=%2002%", "2001 not 2002"},
      // Unbalanced parentheses pass through for the engine to report.
      {"(合同", "(法规标题=%合同%", "(合同"},
      {"合同)", "法规标题=%合同%)", "合同)"},
      // Unbalanced quotes: every quote is dropped, the pair is the parser's own.
      {"\"合同", "法规标题=%合同%", "合同"},
      // A quote between two spaces leaves two spaces, two "and"s and an empty operand.
      {"a \" b", "法规标题=%a% and 法规标题=%% and 法规标题=%b%", "a and  and b"},
      // Operators alone.
      {"&", "法规标题=%% and 法规标题=%%", " and "},
      {"a&", "法规标题=%a% and 法规标题=%%", "a and "},
      {"and", "法规标题=%% and 法规标题=%%", " and "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ParseKeywordExpression("法规标题", c.input), c.keyword);
    EXPECT_EQ(ParseTextExpression(c.input), c.text);
  }
}

// AND, OR and NOT in any case, typed as words of their own between two words, are the
// operators; inside a word, at the start or at the end they stay words.
TEST(KeywordParser, TypedOperatorWordsBetweenKeywords) {
  const ParseCase cases[] = {
      {"合同 AND 违约", "法规标题=%合同% and 法规标题=%违约%", "合同 and 违约"},
      {"合同 Or 协议", "法规标题=%合同% or 法规标题=%协议%", "合同 or 协议"},
      {"合同  NOT  违约", "法规标题=%合同% not 法规标题=%违约%", "合同 not 违约"},
      {"(合同 OR 协议) AND 违约", "(法规标题=%合同% or 法规标题=%协议%) and 法规标题=%违约%",
       "(合同 or 协议) and 违约"},
      {"合同 AND 违约 OR 协议", "法规标题=%合同% and 法规标题=%违约% or 法规标题=%协议%", "合同 and 违约 or 协议"},
      // Lower case means the same as before.
      {"合同 and 违约", "法规标题=%合同% and 法规标题=%违约%", "合同 and 违约"},
      // Not standing alone between words: words.
      {"ANDROID 违约", "法规标题=%ANDROID% and 法规标题=%违约%", "ANDROID and 违约"},
      {"NOT 违约", "法规标题=%NOT% and 法规标题=%违约%", "NOT and 违约"},
      {"合同 OR", "法规标题=%合同% and 法规标题=%OR%", "合同 and OR"},
      {"AT&T", "法规标题=%AT% and 法规标题=%T%", "AT and T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ParseKeywordExpression("法规标题", c.input), c.keyword);
    EXPECT_EQ(ParseTextExpression(c.input), c.text);
  }
}

TEST(KeywordParser, EmptyInputGivesEmptyOutput) {
  EXPECT_EQ(ParseKeywordExpression("法规标题", ""), "");
  EXPECT_EQ(ParseTextExpression(""), "");
}

TEST(KeywordParser, HasOperatorTokenIgnoresTheFirstCharacter) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},       {"合同", false},     {"-合同", false},   {"合同-", true},
      {"-合同-", true},  {"a|b", true},       {"合同 违约", false}, {"xor", true},
      {"ORDER", false},  {"and", false},      {"aand", true},     {"(合同)", false},
      {"合同!", true},   {"合同&违约", true},  {"合同*", true},     {"合同+", true},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HasOperatorToken(text), expected);
  }
}

// GBK characters whose trail byte equals an ASCII sign or letter are whole characters:
// 0x81 0x7C ("|" as trail), 0x81 0x61 ("a"), 0x81 0x6F 0x72 ("o" then "r").
TEST(KeywordParser, TrailBytesAreNotOperators) {
  const std::string pipe_char = "\x81\x7C";
  EXPECT_FALSE(HasOperatorToken("x" + pipe_char));
  EXPECT_EQ(ParseKeywordExpression("c", "x" + pipe_char + "y"), "c=%x" + pipe_char + "y%");

  const std::string a_char = "\x81" "a";
  EXPECT_FALSE(HasOperatorToken("x" + a_char + "nd"));
  EXPECT_EQ(ParseTextExpression("x" + a_char + "nd y"), "x" + a_char + "nd and y");

  const std::string o_char = "\x81o";
  EXPECT_EQ(ParseKeywordExpression("c", "x" + o_char + "r"), "c=%x" + o_char + "r%");
  // A lead byte without its trail byte is no character: written as "?" so that it cannot
  // join the "%" or quote after it.
  EXPECT_EQ(ParseKeywordExpression("c", "x|\x81"), "c=%x% or c=%?%");
  EXPECT_EQ(ParseKeywordExpression("c", "x\x81&y"), "c=%x?% and c=%y%");
  EXPECT_EQ(ParseTextExpression("\x81\"\x81 \x81\x7F"), "?? and ?\x7F");
}

TEST(KeywordParser, LongInputIsRewrittenWhole) {
  std::string input;
  while (input.size() < 32 * 1024) input += "合同 ";
  const std::string text = ParseTextExpression(input);
  EXPECT_EQ(text.substr(0, 14), "合同 and 合同 ");
  EXPECT_EQ(text.substr(text.size() - 9), " and 合同");

  const std::string signs(32 * 1024, '&');
  const std::string keyword = ParseKeywordExpression("c", signs);
  // Every sign is an "and" between two empty operands.
  EXPECT_EQ(keyword.substr(0, 20), "c=%% and c=%% and c=");
  EXPECT_EQ(keyword.size(), signs.size() * 9 + 4);  // N " and " and N + 1 "c=%%"
}

}  // namespace
}  // namespace lawsearch::query
