#include <gtest/gtest.h>

#include "update/citations.h"

namespace lawsearch::update {
namespace {

TEST(FindCitations, TitlesWithArticlesAndArticleLists) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, long>> expected;
  } cases[] = {
      {"依照《中华人民共和国刑法》第十二条的规定", {{"中华人民共和国刑法", 12}}},
      {"《刑法》第二百六十四条、第二百六十七条和第三百一十三条规定",
       {{"刑法", 264}, {"刑法", 267}, {"刑法", 313}}},
      {"《民法典》第一千一百六十五条第一款以及第十条之一", {{"民法典", 1165}, {"民法典", 10}}},
      {"《关于工资总额组成的规定》（国家统计局令第1号）第四条", {{"关于工资总额组成的规定", 4}}},
      {"《公司法》规定的，和《合同法》第5条", {{"合同法", 5}}},
      {"《关于修改〈中华人民共和国公司法〉的决定》第一次修正", {}},
      {"根据刑法第十二条", {}},  // no book-title marks: not a citation
      {"《刑法》第十二条至第十五条", {{"刑法", 12}, {"刑法", 15}}},
      // Article numbers in Arabic digits, ASCII or full-width, alone and in lists.
      {"依据《民法典》第763条规定", {{"民法典", 763}}},
      {"依据《民法典》第７６３条规定", {{"民法典", 763}}},
      {"《民法典》第577条、第584条和第１５３条第2款", {{"民法典", 577}, {"民法典", 584}, {"民法典", 153}}},
      {"《民法典》第五百七十七条、第584条", {{"民法典", 577}, {"民法典", 584}}},
      {"《土地承包法》第18条和《土地管理法》第4条的规定", {{"土地承包法", 18}, {"土地管理法", 4}}},
      {"《民法典》第1147条之一", {{"民法典", 1147}}},
      {"《民法典》第0条", {}},
      {"《民法典》第条", {}},
      {"《民法典》第76号", {}},
  };
  for (const Case& c : cases) {
    std::vector<Citation> found = FindCitations(c.text);
    ASSERT_EQ(found.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].title, c.expected[i].first) << c.text;
      EXPECT_EQ(found[i].article, c.expected[i].second) << c.text;
    }
  }
}

TEST(LawTitleIndex, ResolvesWithOrWithoutPrcToTheNewestVersion) {
  LawTitleIndex index;
  index.Add("中华人民共和国公司法", 5, "2018.10.26");
  index.Add("中华人民共和国公司法", 9, "2023.12.29");
  index.Add("中华人民共和国公司法", 3, "2005.10.27");
  index.Add("北京市优化营商环境条例", 0x01000002, "2024.11.29");
  ASSERT_NE(index.Find("公司法"), nullptr);
  EXPECT_EQ(index.Find("公司法")->gid, 9u);
  EXPECT_EQ(index.Find("中华人民共和国公司法")->gid, 9u);
  EXPECT_EQ(index.Find("北京市优化营商环境条例")->gid, 0x01000002u);
  EXPECT_EQ(index.Find("合同法"), nullptr);
}

}  // namespace
}  // namespace lawsearch::update
