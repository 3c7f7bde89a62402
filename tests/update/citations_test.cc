/*
 * Checks how citations are found in a text and how a cited title leads to a law. FindCitations
 * turns a title in book-title marks and the article numbers after it into pairs of title and
 * number. LawTitleIndex is filled with Add, can be given short names on top, and answers Find with
 * a law or null. TitleKey, checked on its own as well, gives the common form of titles that differ
 * only in brackets or in 中华人民共和国.
 */
#include <gtest/gtest.h>

#include "update/citations.h"

namespace lawsearch::update {
namespace {

TEST(FindCitations, TitlesWithArticlesAndArticleLists) {
  // Pairs are expected in text order. A range gives only its two ends: 第十二条至第十五条 yields 12 and 15,
  // not 13 or 14. A suffix such as 第一款 or 之一 is passed over, so 第十条之一 counts as article 10.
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
    // A wrong count must end the test here, since the loop below uses positions in the found list
    // to index the expected one.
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
  // Added last but with the oldest date: Find must still give 9, dated 2023.12.29, and not the
  // latest addition.
  index.Add("中华人民共和国公司法", 3, "2005.10.27");
  index.Add("北京市优化营商环境条例", 0x01000002, "2024.11.29");
  ASSERT_NE(index.Find("公司法"), nullptr);
  EXPECT_EQ(index.Find("公司法")->gid, 9u);
  EXPECT_EQ(index.Find("中华人民共和国公司法")->gid, 9u);
  EXPECT_EQ(index.Find("北京市优化营商环境条例")->gid, 0x01000002u);
  EXPECT_EQ(index.Find("合同法"), nullptr);
}

TEST(LawTitleIndex, InnerTitlesMatchWhateverTheirBrackets) {
  LawTitleIndex index;
  index.Add("最高人民法院关于适用《中华人民共和国民事诉讼法》的解释", 7, "2022.04.01");
  index.Add("河南省实施《土地管理法》办法", 0x01000003, "2002.11.30");
  index.Add("关于<中华人民共和国个人所得税法>的说明", 8, "2018.08.31");
  struct Case {
    const char* cited;
    std::uint32_t gid;  // 0: no law
  } cases[] = {
      {"最高人民法院关于适用〈中华人民共和国民事诉讼法〉的解释", 7},
      {"最高人民法院关于适用《中华人民共和国民事诉讼法》的解释", 7},
      {"最高人民法院关于适用＜中华人民共和国民事诉讼法＞的解释", 7},
      {"最高人民法院关于适用<民事诉讼法>的解释", 7},  // without 中华人民共和国 inside
      {" 最高人民法院关于适用〈民事诉讼法〉的解释　", 7},
      {"河南省实施〈中华人民共和国土地管理法〉办法", 0x01000003},
      {"关于〈个人所得税法〉的说明", 8},
      {"最高人民法院关于适用〈中华人民共和国刑事诉讼法〉的解释", 0},
      {"最高人民法院关于适用民事诉讼法的解释", 0},  // an inner title keeps its marks
  };
  for (const Case& c : cases) {
    const LawTitleIndex::Law* law = index.Find(c.cited);
    // Null becomes 0, so one comparison covers both a hit and a miss.
    EXPECT_EQ(law == nullptr ? 0u : law->gid, c.gid) << c.cited;
  }
  // Marks are whole characters: 啊大 (B0 A1 B4 F3) holds the bytes of 〈 (A1 B4) across
  // its two characters and stays as it is.
  EXPECT_EQ(TitleKey("啊大"), "\xB0\xA1\xB4\xF3");
  EXPECT_EQ(TitleKey("中华人民共和国刑法"), "刑法");
  // Both bracket pairs become 《》 and the inner 中华人民共和国 is dropped, so the two spellings end up
  // alike.
  EXPECT_EQ(TitleKey("关于〈中华人民共和国刑法〉＜刑法＞"), "关于《刑法》《刑法》");
}

TEST(LawTitleIndex, ShortNamesNameTheOneLawTheirGroupGives) {
  LawTitleIndex index;
  index.Add("中华人民共和国民事诉讼法", 4, "2023.09.01");
  index.Add("中华人民共和国民事诉讼法", 2, "2017.06.27");
  index.Add("最高人民法院关于适用《中华人民共和国民事诉讼法》的解释", 7, "2022.04.01");
  index.Add("中华人民共和国刑事诉讼法", 5, "2018.10.26");
  index.Add("中华人民共和国行政诉讼法", 6, "2017.06.27");
  // A short name leads to the newest version of its law, so 民诉法 gives gid 4 and not 2. 最高人民法院 is
  // not a title added here, so 最高法 finds nothing.
  index.AddShortNames({{"民诉法", "民事诉讼法"},
                       {"民诉法解释", "最高人民法院关于适用《中华人民共和国民事诉讼法》的解释"},
                       {"诉讼法", "刑事诉讼法"},
                       {"诉讼法", "行政诉讼法"},  // one name, two laws: names neither
                       {"最高法", "最高人民法院"}});
  struct Case {
    const char* cited;
    std::uint32_t gid;
  } cases[] = {
      {"民诉法", 4}, {"中华人民共和国民诉法", 4}, {"民诉法解释", 7}, {"诉讼法", 0}, {"最高法", 0}, {"刑事诉讼法", 5},
  };
  for (const Case& c : cases) {
    const LawTitleIndex::Law* law = index.Find(c.cited);
    EXPECT_EQ(law == nullptr ? 0u : law->gid, c.gid) << c.cited;
  }
  // A law's own title is never taken over by a group naming another law.
  index.AddShortNames({{"刑事诉讼法", "行政诉讼法"}});
  // Still 5, although the group just added points this name at 行政诉讼法, gid 6.
  EXPECT_EQ(index.Find("刑事诉讼法")->gid, 5u);
}

}  // namespace
}  // namespace lawsearch::update
