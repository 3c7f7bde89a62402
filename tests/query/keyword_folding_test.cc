#include "query/keyword_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/field_condition.h"
#include "query/form_expression.h"
#include "query/keyword_parser.h"

namespace lawsearch::query {
namespace {

using Forms = std::vector<std::string>;

TEST(KeywordForms, ArticleNumbersBothWays) {
  struct Case {
    std::string typed;
    Forms forms;
  } cases[] = {
      {"第1条", {"第一条"}},
      {"第10条", {"第十条"}},
      {"第十条", {"第10条"}},
      {"第11条", {"第十一条"}},
      {"第20条", {"第二十条"}},
      {"第99条", {"第九十九条"}},
      {"第一百条", {"第100条"}},
      {"第101条", {"第一百零一条"}},
      {"第一百零五条", {"第105条"}},
      {"第110条", {"第一百一十条"}},
      {"第一百一十一条", {"第111条"}},
      {"第一千条", {"第1000条"}},
      {"第1001条", {"第一千零一条"}},
      {"第一千零一十条", {"第1010条"}},
      {"第1100条", {"第一千一百条"}},
      {"第9999条", {"第九千九百九十九条"}},
      {"第577条", {"第五百七十七条"}},
      {"第五百七十七条", {"第577条"}},
      // Every kind of article-style unit, and numbers inside a longer keyword.
      {"第3款", {"第三款"}},
      {"第二项", {"第2项"}},
      {"第4章", {"第四章"}},
      {"第五节", {"第5节"}},
      {"第6编", {"第六编"}},
      {"第七部分", {"第7部分"}},
      {"民法典第577条", {"民法典第五百七十七条"}},
      // Several numbers: once all in Chinese, once all in digits.
      {"第3章第五节", {"第三章第五节", "第3章第5节"}},
      // 两 and leading zeros are read, and written as texts write them.
      {"第两百条", {"第二百条", "第200条"}},
      {"第05条", {"第五条", "第5条"}},
      // Digits in full width: also in half width and in Chinese.
      {"第５７７条", {"第577条", "第五百七十七条"}},
      // N条 right after a law's name.
      {"民法典577条", {"民法典第五百七十七条"}},
      {"《合同法》52条", {"《合同法》第五十二条"}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeywordForms(c.typed), c.forms) << c.typed;
  // The law's name as the keyword before.
  EXPECT_EQ(KeywordForms("577条", "民法典"), Forms({"第五百七十七条"}));
  EXPECT_EQ(KeywordForms("577条"), Forms());
}

TEST(KeywordForms, WidthsAndBrackets) {
  EXPECT_EQ(KeywordForms("ＷＴＯ"), Forms({"WTO"}));
  EXPECT_EQ(KeywordForms("WTO"), Forms({"ＷＴＯ"}));
  EXPECT_EQ(KeywordForms("ISO9001"), Forms({"ＩＳＯ９００１"}));
  EXPECT_EQ(KeywordForms("２００１年"), Forms({"2001年"}));
  EXPECT_EQ(KeywordForms("国发[2001]12号"),
            Forms({"国发〔2001〕12号", "国发［2001］12号", "国发(2001)12号", "国发（2001）12号"}));
  EXPECT_EQ(KeywordForms("国发〔2001〕12号"),
            Forms({"国发[2001]12号", "国发［2001］12号", "国发(2001)12号", "国发（2001）12号"}));
  // Mixed brackets and full-width digits: the half-width form and every bracket pair.
  EXPECT_EQ(KeywordForms("国发【２００１】１２号"),
            Forms({"国发【2001】12号", "国发〔2001〕12号", "国发[2001]12号", "国发［2001］12号", "国发(2001)12号",
                   "国发（2001）12号"}));
}

TEST(KeywordForms, WhatMustNotFold) {
  const std::string unchanged[] = {
      "2001",           // a year alone
      "13812345678",    // a telephone-like run of digits
      "010８８８８",    // the same with full-width digits: only its half-width form
      "第三人",         // 第 with a number but no article unit
      "第一",           // no unit
      "合同",           "577条",  "2001年", "第0条", "[12]", "国发〔201〕12号", "第123456789条",
  };
  for (const std::string& typed : unchanged) {
    const Forms forms = KeywordForms(typed);
    if (typed == "010８８８８") {
      EXPECT_EQ(forms, Forms({"0108888"}));
    } else {
      EXPECT_EQ(forms, Forms()) << typed;
    }
  }
}

TEST(KeywordForms, FormsAreCapped) {
  // Full-width digits, letters and a bracketed year give many forms; never more than the cap.
  const Forms forms = KeywordForms("AB[2001]第５条");
  EXPECT_EQ(forms.size() + 1, kMaxKeywordForms);
}

TEST(FoldedParsing, KeywordsWithFormsBecomeOrGroups) {
  auto fold = [](std::string_view operand, std::string_view previous) {
    return KeywordForms(operand, previous);
  };
  EXPECT_EQ(ParseTextExpression("民法典 第577条", fold), "民法典 and (第577条 or 第五百七十七条)");
  EXPECT_EQ(ParseKeywordExpression("法规标题", "第五条", fold), "(法规标题=%第五条% or 法规标题=%第5条%)");
  EXPECT_EQ(ParseTextExpression("民法典 577条", fold), "民法典 and (577条 or 第五百七十七条)");
  // Only "and" makes the keyword before a law's name for N条.
  EXPECT_EQ(ParseTextExpression("民法典 or 577条", fold), "民法典 or 577条");
  EXPECT_EQ(ParseTextExpression("(合同|第2条) -第三人", fold), "(合同 or (第2条 or 第二条)) not 第三人");
  // Without a folder the parsers give what they always gave.
  EXPECT_EQ(ParseTextExpression("民法典 第577条"), "民法典 and 第577条");
}

TEST(FoldedParsing, FieldConditionsFoldTitleAndFullTextOnly) {
  std::vector<FoldedKeyword> searched;
  const KeywordFolding on{true, &searched};
  EXPECT_EQ(BuildFieldCondition("全文", "fulltext", "text", "fulltext=民法典 第577条", on),
            "全文=民法典 and (第577条 or 第五百七十七条)");
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0].typed, "第577条");
  EXPECT_EQ(searched[0].forms, Forms({"第五百七十七条"}));

  // Brackets typed in a keyword are escaped in every form; parentheses of a form are
  // searched as such, not read as grouping.
  searched.clear();
  EXPECT_EQ(BuildFieldCondition("全文", "fulltext", "text", "fulltext=国发[2001]12号", on),
            "全文=(国发\\[2001\\]12号 or 国发〔2001〕12号 or 国发［2001］12号 or 国发\\(2001\\)12号 or 国发（2001）12号)");
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0].typed, "国发[2001]12号");

  EXPECT_EQ(BuildFieldCondition("法规标题", "name", "char", "name=第十条", on),
            "(法规标题=%第十条% or 法规标题=%第10条%)");
  // The document-number field splits its input itself and folds nothing.
  EXPECT_EQ(BuildFieldCondition("发文字号", "fwzh", "char", "fwzh=国发[2001]12号", on),
            BuildFieldCondition("发文字号", "fwzh", "char", "fwzh=国发[2001]12号"));
  // Other short-text fields are one value, not keywords.
  EXPECT_EQ(BuildFieldCondition("发布部门", "fdep", "char", "fdep=第5条", on), "发布部门=%第5条%");
  // A wildcard of the user stays one in the forms.
  EXPECT_EQ(BuildFieldCondition("全文", "fulltext", "text", "fulltext=第5条%规定", on),
            "全文=(第5条%规定 or 第五条%规定)");
}

TEST(FoldedParsing, OffUnlessTheQueryAsksForIt) {
  EXPECT_FALSE(FoldRequested("Db=chl&fulltext=第5条"));
  EXPECT_FALSE(FoldRequested("Db=chl&fold=0&fulltext=第5条"));
  EXPECT_FALSE(FoldRequested("Db=chl&nofold=1"));
  EXPECT_TRUE(FoldRequested("Db=chl&fold=1&fulltext=第5条"));

  const std::string query = "Db=chl&name=第5条&fulltext=第6条 违约";
  const std::string plain = BuildFormExpression("chl", query);
  EXPECT_EQ(plain.find("第五条"), std::string::npos);
  EXPECT_EQ(BuildFormExpression("chl", query, KeywordFolding{}), plain);
  const std::string folded = BuildFormExpression("chl", query, KeywordFolding{true, nullptr});
  EXPECT_NE(folded.find("(法规标题=%第5条% or 法规标题=%第五条%)"), std::string::npos) << folded;
  EXPECT_NE(folded.find("全文=(第6条 or 第六条) and 违约"), std::string::npos) << folded;
}

}  // namespace
}  // namespace lawsearch::query
