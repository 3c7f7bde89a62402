/*
 * Checks the path from search text to a condition tree, and from a condition's value to the
 * patterns matched against text. Accepted expressions are compared through the prefix form that
 * ShowTree prints, refused ones through their error messages. The escaping test joins the two
 * halves: an escaped value is set into an expression, parsed, and read back by ParsePatterns. The
 * last test uses patterns directly with MatchWhole and CountOccurrences.
 */
#include <gtest/gtest.h>

#include "engine/expression.h"
#include "engine/pattern.h"
#include "support/expression_tree.h"

namespace lawsearch::engine {
namespace {

using test::ShowTree;

// In the expected trees the operator comes first, and a chain of equal operators groups to the
// left. An empty expression is ALL, and a leading 'not' subtracts from ALL. A space between values
// acts as 'and', while a second '=' belongs to the value, as in a=b=c.
TEST(Parser, FormsAndPrecedence) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case cases[] = {
      {"", "ALL"},
      {"   ", "ALL"},
      {"法规标题=%合同%", "法规标题=%合同%"},
      {"唯一标志>5", "唯一标志>5"},
      {"发布日期<=2001.12", "发布日期<=2001.12"},
      {"a>=1 and b<2 and c!=3", "(and (and a>=1 b<2) c!=3)"},
      {"唯一标志='11','12'", "唯一标志='11','12'"},
      {"标题='a b','c(d)'", "标题='a b','c(d)'"},
      {"案件字号=%a\\[1\\]%", "案件字号=%a\\[1\\]%"},
      {"(GidTiaoJoin=%\\@123#5\\@%)", "GidTiaoJoin=%\\@123#5\\@%"},
      {"全文=a\\ b", "全文=a\\ b"},
      {"(TGid=5) and (ItemNum=3)", "(and TGid=5 ItemNum=3)"},
      // A value without a column belongs to the column named last.
      {"全文=合同 and 违约", "(and 全文=合同 全文=违约)"},
      {"全文=合同 not 违约", "(not 全文=合同 全文=违约)"},
      {"全文=(合同 or 协议) and 违约", "(and (or 全文=合同 全文=协议) 全文=违约)"},
      {"全文!=(合同 or 协议)", "(not ALL (or 全文=合同 全文=协议))"},
      {"标题=%a% and 全文=b c", "(and (and 标题=%a% 全文=b) 全文=c)"},
      // 'or' binds tighter than 'and' and 'not'.
      {"全文=合同 or 违约 and 效力级别=%#XA01%", "(and (or 全文=合同 全文=违约) 效力级别=%#XA01%)"},
      {"a=1 and b=2 or c=3", "(and a=1 (or b=2 c=3))"},
      {"a=1 not b=2 or c=3", "(not a=1 (or b=2 c=3))"},
      {"a=1 OR b=2 AND c=3 Not d=4", "(not (and (or a=1 b=2) c=3) d=4)"},
      {"not a=1", "(not ALL a=1)"},
      {"not a=1 or b=2", "(not ALL (or a=1 b=2))"},
      {"(not a=1) and b=2", "(and (not ALL a=1) b=2)"},
      {"a=1 and not b=2", "(and a=1 (not ALL b=2))"},
      {"((全文=%评析%) AND (终审日期<2002))", "(and 全文=%评析% 终审日期<2002)"},
      {"(((数据来源!=%#a32004#%) AND (数据来源=%#a32%#%)) OR (数据来源=%#1000#%))",
       "(or (and 数据来源!=%#a32004#% 数据来源=%#a32%#%) 数据来源=%#1000#%)"},
      {"全文=", "全文="},
      {"全文= and a=1", "(and 全文= a=1)"},
      {"a=b=c", "a=b=c"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto tree = ParseExpression(c.text, &error);
    // Must stop the test on failure, because the next line dereferences the tree.
    ASSERT_TRUE(tree) << c.text << ": " << error;
    EXPECT_EQ(ShowTree(*tree), c.tree) << c.text;
  }
}

// Positions count characters from 1, not bytes: in "全文=合同 and ()" the closing bracket is character
// 12, though byte 16 in GBK. When something is missing at the end, the position is one past the
// text, so the 7 characters of "a=1 and" give 8.
TEST(Parser, ErrorsNameThePosition) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"(a=1", "检索表达式第5个字符处有误：缺少右括号"},
      {"a=1)", "检索表达式第4个字符处有误：多余的右括号"},
      {"a=1 and", "检索表达式第8个字符处有误：表达式不完整，缺少检索条件"},
      {"and a=1", "检索表达式第1个字符处有误：运算符 and 前后缺少检索条件"},
      {"a=1 or or b=2", "检索表达式第8个字符处有误：运算符 or 前后缺少检索条件"},
      {"合同", "检索表达式第1个字符处有误：检索词 合同 前缺少列名"},
      {"=1", "检索表达式第1个字符处有误：缺少列名"},
      {"!=1", "检索表达式第1个字符处有误：缺少列名"},
      {"a>(1)", "检索表达式第3个字符处有误：比较运算符后不能跟括号表达式"},
      {"全文=合同 and ()", "检索表达式第12个字符处有误：括号内缺少检索条件"},
      {"not", "检索表达式第4个字符处有误：表达式不完整，缺少检索条件"},
      // A quote never closed would take the rest of the text into one value.
      {"a='x", "检索表达式第3个字符处有误：缺少右引号"},
      {"全文=x or 标题=' and (b=1)", "检索表达式第12个字符处有误：缺少右引号"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseExpression(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  // 65537 is one byte above 64KB (65536), and this message carries no position.
  EXPECT_FALSE(ParseExpression(std::string(65537, 'a'), &error));
  EXPECT_EQ(error, "检索表达式过长（超过64KB）");
  std::string chain = "a=1";
  // 200 nested 'not's go well past the limit of 100 levels, so the parser must refuse them with an
  // error.
  for (int i = 0; i < 200; ++i) chain = "not " + chain;
  EXPECT_FALSE(ParseExpression("b=1 and " + chain, &error));
  EXPECT_NE(error.find("嵌套超过100层"), std::string::npos);
}

// An escaped value is one condition whose value reads back as the text, whatever signs
// it holds; kept signs stay syntax.
TEST(EscapeValue, KeepsAnyTextOneLiteralValue) {
  // `literal` is what ParsePatterns reads back with its second argument true, which lowers ASCII
  // letters: XA01 comes back as xa01.
  struct Case {
    std::string value, escaped, literal;
  };
  const Case cases[] = {
      {"2001.01.01", "2001.01.01", "2001.01.01"},
      {"XA01", "XA01", "xa01"},
      {"2099 or 全文=%", "2099\\ or\\ 全文\\=\\%", "2099 or 全文=%"},
      {"a<b>c!=d", "a\\<b\\>c!\\=d", "a<b>c!=d"},
      {"a(b)\\'c,", "a\\(b\\)\\\\\\'c\\,", "a(b)\\'c,"},
      {"'x", "\\'x", "'x"},
      {"\t\r\n", "\\\t\\\r\\\n", "\t\r\n"},
      {"and", "and", "and"},
      {"\x81(", "?\\(", "?("},          // a lead byte cannot pair with the added backslash
      {"\x81\\", "\x81\\", "\x81\\"},  // one character whose trail byte is a backslash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string escaped = EscapeValue(c.value);
    EXPECT_EQ(escaped, c.escaped);
    std::string error;
    // The second condition shows where the value ends. Had an unescaped space, bracket or quote
    // broken out of the value, or a trailing backslash swallowed the space after it, the tree
    // would not be an 'and' with a plain condition on its left.
    auto tree = ParseExpression("a=" + escaped + " and b=1", &error);
    ASSERT_TRUE(tree) << error;
    ASSERT_EQ(tree->kind, ExprNode::Kind::kAnd);
    ASSERT_EQ(tree->left->kind, ExprNode::Kind::kCondition);
    const auto patterns = ParsePatterns(tree->left->value, true);
    // An unescaped comma would give a second pattern, and an unescaped % would set `wildcard`.
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_FALSE(patterns[0].wildcard);
    EXPECT_EQ(patterns[0].literal, c.literal);
  }
  EXPECT_EQ(EscapeValue(""), "");
  // The second argument lists signs to leave alone: the comma still separates and % is still a
  // wildcard, while the space is escaped. The patterns are therefore "a" and "b% c", the latter in
  // two pieces.
  const auto patterns = ParsePatterns(EscapeValue("a,b% c", ",%"), false);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_TRUE(patterns[1].wildcard);
  EXPECT_EQ(patterns[1].pieces, (std::vector<std::string>{"b", " c"}));
}

TEST(Patterns, AlternativesPiecesEscapesAndQuotes) {
  auto p = ParsePatterns("%#001%#%,%#002%#%", true);
  ASSERT_EQ(p.size(), 2u);
  // The pieces must occur in order: #xa#001#0102# has a '#' after #001, but #0010 has only a 0
  // left, so it fails.
  EXPECT_EQ(p[0].pieces, (std::vector<std::string>{"#001", "#"}));
  EXPECT_TRUE(p[0].open_start && p[0].open_end);
  EXPECT_TRUE(MatchWhole(p[0], "#xa#001#0102#"));
  EXPECT_FALSE(MatchWhole(p[0], "#0010"));
  p = ParsePatterns("'11','12'", false);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].literal, "12");
  // The escaped comma does not split the value and the escaped % is an ordinary character, so only
  // the outer two % are wildcards.
  p = ParsePatterns("%a\\[1\\]\\,\\%%", true);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].pieces, (std::vector<std::string>{"a[1],%"}));
  // Without a leading % the match is tied to the start, so 1001 fails although it contains 001.
  p = ParsePatterns("001%", false);
  EXPECT_TRUE(MatchWhole(p[0], "00123"));
  EXPECT_FALSE(MatchWhole(p[0], "1001"));
  p = ParsePatterns("%ABC", true);
  EXPECT_TRUE(MatchWhole(p[0], "xabc"));
  // Whole characters only: "“" (A1B0) inside the bytes of "啊啊" (B0A1B0A1).
  p = ParsePatterns("%“%", false);
  EXPECT_FALSE(MatchWhole(p[0], "啊啊"));
  EXPECT_EQ(CountOccurrences(p[0], "啊啊“啊“", false, 100), 2u);
  // A % may stand for nothing: 合同 is the first occurrence, 合x同 the second, and the last 合 has no 同
  // after it.
  p = ParsePatterns("合%同", true);
  EXPECT_EQ(CountOccurrences(p[0], "合同合x同合", true, 100), 2u);
}

}  // namespace
}  // namespace lawsearch::engine
