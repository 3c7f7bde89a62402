// The full-text keywords of search expressions: operands of every 全文= condition, with
// column names and operators taken out, numbered by their piece.
#include "record/expression_keywords.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

namespace lawsearch::record {
namespace {

std::string Listed(const std::vector<ExpressionKeyword>& keywords) {
  std::string out;
  for (const ExpressionKeyword& k : keywords) out += k.text + "/" + std::to_string(k.number) + " ";
  return out;
}

TEST(ExpressionKeywords, TakeTheOperandsOfTheFullTextConditions) {
  std::vector<std::string> columns;
  for (const auto& field : catalogue::SearchFields("chl")) columns.push_back(field.ColumnName);
  struct Case {
    std::string expression;
    std::string keywords;
  };
  const Case cases[] = {
      {"全文=合同", "合同/0 "},
      {"全文=合同 and 违约", "合同/0 违约/3 "},
      {"全文=(合同 or 协议) not 违约", "合同/1 协议/4 违约/8 "},
      {"法规标题=%合同法% and 全文=违约", "违约/0 "},
      // The text up to the next "=" brings the next column's name, which goes.
      {"全文=合同 and 法规标题=%劳动% and 全文=违约", "合同/0 违约/3 "},
      {"全文=合同 and 全文=违约", "合同/0 违约/3 "},
      {"全文=a or 中", "中/3 "},  // a one-byte piece is no keyword
      {"全文=ab+cd", "ab/0 cd/1 "},
      // Escaped signs belong to their keyword; the backslashes go. Every searched form
      // of a folded keyword is a keyword.
      {"全文=(国发\\[2001\\]12号 or 国发\\(2001\\)12号 or 国发〔2001〕12号)",
       "国发[2001]12号/1 国发(2001)12号/4 国发〔2001〕12号/7 "},
      {"全文=民法典 and (第577条 or 第五百七十七条)", "民法典/0 第577条/4 第五百七十七条/7 "},
      {"全文=a\\ b", "a b/0 "},
      {"法规标题=%合同%", ""},
      {"唯一标志=5", ""},
      {"", ""},
      {"全文", ""},
      // "or" of an ASCII trail byte and the letter after it is no operator.
      {"全文=\xB5\x6Fr", "\xB5\x6Fr/0 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(ExpressionKeywords(c.expression, columns)), c.keywords) << c.expression;
  }
}

}  // namespace
}  // namespace lawsearch::record
