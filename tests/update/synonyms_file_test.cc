// The synonyms file as imports write it: the administrator's lines kept, the generated
// section replaced, the shipped names and the names from the titles.
#include "update/synonyms_file.h"

#include <gtest/gtest.h>

namespace lawsearch::update {
namespace {

// Builds the section as the file holds it, between its two marker lines. `lines` must bring its
// own last line end, because nothing is put between it and the end marker.
std::string Section(const std::string& lines) {
  return std::string(kGeneratedSynonymsBegin) + "\n" + lines + std::string(kGeneratedSynonymsEnd) + "\n";
}

TEST(SynonymsFile, GeneratedSectionReplacedAdministratorsLinesKept) {
  const NameGroups groups = {{"民诉法", "民事诉讼法"}, {"中华人民共和国刑法", "刑法"}};
  const std::string section = Section("民诉法,民事诉讼法\n中华人民共和国刑法,刑法\n");
  struct Case {
    const char* what;
    std::string current, written;
  } cases[] = {
      {"no file yet", "", section},
      {"a file of the administrator's own", "合同,合约\r\n# 注释, 不是一组\n", "合同,合约\n# 注释, 不是一组\n" + section},
      {"a file without a last line end", "合同,合约", "合同,合约\n" + section},
      {"lines above and below an old section",
       "合同,合约\n" + Section("旧,名称\n") + "违约,毁约\n",
       "合同,合约\n" + section + "违约,毁约\n"},
      {"a section whose end line was deleted: the rest is the section",
       "合同,合约\n" + std::string(kGeneratedSynonymsBegin) + "\n旧,名称\n",
       "合同,合约\n" + section},
  };
  for (const Case& c : cases) {
    std::string written = WithGeneratedSynonyms(c.current, groups);
    EXPECT_EQ(written, c.written) << c.what;
    // Written again, nothing changes; the own lines are those outside the section.
    EXPECT_EQ(WithGeneratedSynonyms(written, groups), written) << c.what;
    // Compared as parsed groups, not as text, because writing turns CRLF into LF and adds a
    // missing last line end, and neither changes what the administrator's lines mean.
    EXPECT_EQ(ParseSynonymGroups(OwnSynonymLines(written)), ParseSynonymGroups(OwnSynonymLines(c.current))) << c.what;
  }
}

TEST(SynonymsFile, GroupsOfLinesShippedNamesAndTitles) {
  // Names are trimmed and empty ones dropped. The comment line, the single name 单独 and the lone
  // comma yield no group, since a group needs two names.
  EXPECT_EQ(ParseSynonymGroups(" 最高法 , 最高人民法院 ,\r\n# 最高检,最高人民检察院\n单独\n,\n国办,国务院办公厅"),
            (NameGroups{{"最高法", "最高人民法院"}, {"国办", "国务院办公厅"}}));

  const NameGroups& shipped = ShippedSynonyms();
  auto has = [&](const std::vector<std::string>& group) {
    for (const auto& g : shipped) {
      if (g == group) return true;
    }
    return false;
  };
  EXPECT_TRUE(has({"最高检", "最高人民检察院"}));
  EXPECT_TRUE(has({"全国人大常委会", "全国人民代表大会常务委员会"}));
  EXPECT_TRUE(has({"国办", "国务院办公厅"}));
  EXPECT_TRUE(has({"民诉法", "民事诉讼法"}));
  for (const auto& group : shipped) {
    ASSERT_GE(group.size(), 2u);
    // ParseSynonymGroups skips lines that start with "#", so a shipped name starting with it could
    // lose its whole group.
    for (const std::string& name : group) EXPECT_EQ(name.find('#'), std::string::npos) << name;
  }

  // The repeated title gives one group, the title without the prefix gives none, and neither does
  // the bare prefix, which leaves no short name. Blanks around a title, the ideographic one
  // included, are trimmed first.
  EXPECT_EQ(TitleSynonyms({"中华人民共和国民法典", "北京市条例", "中华人民共和国公司法", "中华人民共和国民法典",
                           "中华人民共和国", " 中华人民共和国刑法　"}),
            (NameGroups{{"中华人民共和国公司法", "公司法"}, {"中华人民共和国民法典", "民法典"},
                        {"中华人民共和国刑法", "刑法"}}));
}

}  // namespace
}  // namespace lawsearch::update
