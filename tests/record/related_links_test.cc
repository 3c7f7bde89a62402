// The related-material line of a law article and the source block of an interpretation
// item, over the real engine with small alf, syitem and sylinklaw tables.
#include "record/related_links.h"

#include <gtest/gtest.h>

#include <string>

#include "search/result_engine.h"

namespace lawsearch::record {
namespace {

class RelatedLinksTest : public search::testing::ResultEngine {
 protected:
  void SetUp() override { Open({"alf", "syitem", "sylinklaw"}); }

  // The alf record of article `tiao` of law `law` (cited by record 900) with count lines.
  void Counts(int law, int tiao, std::string_view title, std::string_view counts) {
    Append("alf", "Gid=900\nHtmGid=" + std::to_string(law) + "\nTiao=" + std::to_string(tiao) + "\nKm=1\nHtmName=" +
                      std::string(title) + "\n" + std::string(counts));
  }
  const frame::EngineConnection& connection() { return ext().m_engine; }
};

TEST_F(RelatedLinksTest, ArticleLineLinksThePositiveCountsInItsOrder) {
  Counts(5, 3, "甲法", "Chl1=3\nFnl=12\nCas=0");
  Counts(5, 4, "甲法", "Chl1=0\nChl2=0\nLar=0");
  Counts(5, 6, "甲法", "Chl3=2\nChl4=7\nArt=1x");

  EXPECT_EQ(ArticleLine(connection(), "chl", 5, 3),
            "<font class='TiaoYin'>（相关资料:"
            "&nbsp<a href=javascript:SFLC2(5,3,1,1)>法律3篇</a>"
            "&nbsp<a href=javascript:SFLC2(5,3,4,0)>裁判文书12篇</a>）</font>");
  EXPECT_EQ(ArticleLine(connection(), "chl", 5, 4), "") << "all counts 0";
  EXPECT_EQ(ArticleLine(connection(), "", 5, 5), "") << "no record of the article";
  // 司法解释 before 部门规章; a count with a tail reads its leading digits.
  EXPECT_EQ(ArticleLine(connection(), "chl", 5, 6),
            "<font class='TiaoYin'>（相关资料:"
            "&nbsp<a href=javascript:SFLC2(5,6,1,4)>司法解释7篇</a>"
            "&nbsp<a href=javascript:SFLC2(5,6,1,3)>部门规章2篇</a>"
            "&nbsp<a href=javascript:SFLC2(5,6,5,0)>法学文献1篇</a>）</font>");
  EXPECT_EQ(engine_.open_results(), 0u) << "found and empty sets alike are released";
}

class SourceBlockTest : public RelatedLinksTest {
 protected:
  void SetUp() override {
    RelatedLinksTest::SetUp();
    Append("syitem", "唯一标志=838860801\nTGid=77\nItemNum=12\nName=第十二条释义");
    Append("syitem", "唯一标志=838860802\nTGid=0\nItemNum=12");
  }
};

TEST_F(SourceBlockTest, ListsEachLinkedLawNewestFirstWithItsLinks) {
  // Appended oldest first: the order comes from LawDate.
  Append("sylinklaw", "SYGid=77\nLawGid=11\nLawDate=1999.01.01");
  Append("sylinklaw", "SYGid=77\nLawGid=22\nLawDate=2005.06.01");
  Append("sylinklaw", "SYGid=77\nLawGid=33\nLawDate=2001.01.01");  // no alf record: left out
  Append("sylinklaw", "SYGid=78\nLawGid=44\nLawDate=2010.01.01");  // another chapter
  Counts(11, 12, "乙法", "Chl3=2\nChl4=7\nHis=1\nCas=4");
  Counts(22, 12, "丙法", "Siy=1");
  Counts(44, 12, "丁法", "Chl1=9");

  const std::string expected =
      "<br>出自：<br>"
      "　　<a href=javascript:SLC(22,12)>丙法&nbsp;第12条</a><br>"
      "　　<font class='TiaoYin'>（相关资料:&nbsp;<a href=javascript:SFLC2(22,12,8,0)>条文释义</a>）</font><br>"
      "　　<a href=javascript:SLC(11,12)>乙法&nbsp;第12条</a><br>"
      "　　<font class='TiaoYin'>（相关资料:&nbsp;"
      "<a href=javascript:SFLC2(11,12,1,3)>部门规章2篇</a>&nbsp;"
      "<a href=javascript:SFLC2(11,12,1,4)>司法解释7篇</a>&nbsp;"
      "<a href=javascript:SFLC2(11,12,3,0)>最高法公报案例4篇</a>&nbsp;"
      "<a href=javascript:SFLC2(11,12,7,0)>修订沿革</a>）</font><br>";
  for (std::string_view library : {"", "siy", "syitem"}) {
    EXPECT_EQ(InterpretationSourceBlock(connection(), library, 838860801), expected) << library;
  }
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(SourceBlockTest, NothingFoundGivesAnEmptyBlock) {
  Append("sylinklaw", "SYGid=77\nLawGid=11\nLawDate=1999.01.01");
  Counts(11, 12, "乙法", "Chl1=0");  // found, but nothing to link

  EXPECT_EQ(InterpretationSourceBlock(connection(), "syitem", 838860801), "") << "no positive count";
  EXPECT_EQ(InterpretationSourceBlock(connection(), "syitem", 838860802), "") << "chapter Gid 0";
  EXPECT_EQ(InterpretationSourceBlock(connection(), "syitem", 838860999), "") << "no such item";
  EXPECT_EQ(InterpretationSourceBlock(connection(), "nosuch", 838860801), "") << "no such library";
  EXPECT_EQ(engine_.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::record
