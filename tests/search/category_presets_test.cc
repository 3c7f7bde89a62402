// The fixed categories of classified result lists, as exact texts.
#include "search/category_presets.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::search {
namespace {

// The classifying field depends on library and mark together: lar has one with mark 1 and none
// with mark 3, while lfbj is the other way round. An empty string means that the list is not
// classified. Library names are compared with case, so CHL finds nothing.
TEST(CategoryPresets, ClassifyingFieldOnlyForTheThreeCombinations) {
  struct Case {
    const char* library;
    int mark;
    const char* field;
  } cases[] = {
      {"chl", 1, "xiaoli_id"}, {"lar", 1, "xiaoli_id"}, {"lfbj", 3, "sort_id"},
      {"lar", 3, ""},          {"chl", 2, ""},          {"lfbj", 1, ""},
      {"CHL", 1, ""},          {"cas", 1, ""},          {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyField(c.library, c.mark), c.field) << c.library << " " << c.mark;
}

// Maps a library and a form field to the column's name. An unknown library, an unknown field or a
// field in other letter case gives an empty string, not an error.
TEST(CategoryPresets, FieldColumnNameFromTheSearchFields) {
  EXPECT_EQ(FieldColumnName("chl", "xiaoli_id"), "效力级别");
  EXPECT_EQ(FieldColumnName("lar", "xiaoli_id"), "效力级别");
  EXPECT_EQ(FieldColumnName("lfbj", "sort_id"), "类别");
  EXPECT_EQ(FieldColumnName("chl", "nosuchfield"), "");
  EXPECT_EQ(FieldColumnName("chl", "XIAOLI_ID"), "");
  EXPECT_EQ(FieldColumnName("nosuchlib", "xiaoli_id"), "");
}

TEST(CategoryPresets, ConditionsAndNames) {
  struct Case {
    const char* library;
    int mark;
    // One condition per category, separated by semicolons, in the order of `names`. @FN@ is
    // expected literally, still unreplaced, and the double spaces before some ORs belong to the
    // exact text.
    const char* conditions;
    // Quoted names separated by commas. A name may itself contain the Chinese marks 、 as the last
    // one of chl does, which does not split it.
    const char* names;
  } cases[] = {
      {"chl", 1,
       "@FN@=%#XA01%;@FN@=%#XC02%;@FN@=%#XG04%;@FN@=%#XE03%;"
       "(@FN@=%#XI05% OR @FN@=%#XK06%  OR @FN@=%#XQ09%  OR @FN@=%#XS10% OR @FN@=%#XT11%)",
       "\"法律\",\"行政法规\",\"司法解释\",\"部门规章\",\"团体规定、行业规定、军事法规、军事规章及其他\""},
      {"lar", 1, "@FN@=%#XM07%;@FN@=%#XO08%;@FN@=%#XP08%;@FN@=%#XP09%",
       "\"地方性法规\",\"地方政府规章\",\"地方规范性文件\",\"地方司法文件\""},
      {"lfbj", 3,
       "@FN@=%#001%;@FN@=%#002%;@FN@=%#003%;@FN@=%#004%;@FN@=%#005%;@FN@=%#006%;@FN@=%#007%;@FN@=%#008%;"
       "@FN@=%#009%",
       "\"全国人大常委会工作报告\",\"立法草案及其说明数据\",\"全国人大常委会执法检查\",\"国务院政府工作报告\","
       "\"最高人民法院工作报告\",\"最高人民检察院工作报告\",\"中国政府白皮书\",\"有关法律问题答记者问\","
       "\"国家与政府机构简介\""},
      {"lar", 3, "", ""},
      {"chl", 2, "", ""},
      {"fnl", 1, "", ""},
  };
  for (const Case& c : cases) {
    // Both strings are checked for the same pair, so a combination without categories must leave
    // both empty.
    EXPECT_EQ(CategoryConditions(c.library, c.mark), c.conditions) << c.library << " " << c.mark;
    EXPECT_EQ(CategoryNames(c.library, c.mark), c.names) << c.library << " " << c.mark;
  }
}

TEST(CategoryPresets, FormPresetsSelectOneCategory) {
  struct Case {
    const char* library;
    int mark;
    // Counts from 0 in the order of the condition list: for lfbj, index 0 is sort_id 001 and index
    // 8 is 009.
    int index;
    // Holds the code and the name shown for it, as two form fields. It is empty for chl index 4,
    // whose category joins five codes with OR and so has no single code to select; also for an
    // index outside the list, such as -1 or 9 for lfbj, and for a combination that is not
    // classified.
    const char* preset;
  } cases[] = {
      {"chl", 1, 0, "xiaoli_id=XA01&txt_xiaoli_id=法律"},
      {"chl", 1, 1, "xiaoli_id=XC02&txt_xiaoli_id=行政法规"},
      {"chl", 1, 2, "xiaoli_id=XG04&txt_xiaoli_id=司法解释"},
      {"chl", 1, 3, "xiaoli_id=XE03&txt_xiaoli_id=部门规章"},
      {"chl", 1, 4, ""},
      {"chl", 1, 5, ""},
      {"lar", 1, 0, "xiaoli_id=XM07&txt_xiaoli_id=地方性法规"},
      {"lar", 1, 1, "xiaoli_id=XO08&txt_xiaoli_id=地方政府规章"},
      {"lar", 1, 2, "xiaoli_id=XP08&txt_xiaoli_id=地方规范性文件"},
      {"lar", 1, 3, "xiaoli_id=XP09&txt_xiaoli_id=地方司法文件"},
      {"lar", 1, 4, ""},
      {"lfbj", 3, 0, "sort_id=001&txt_sort_id=全国人大常委会工作报告"},
      {"lfbj", 3, 1, "sort_id=002&txt_sort_id=立法草案及其说明数据"},
      {"lfbj", 3, 2, "sort_id=003&txt_sort_id=全国人大常委会执法检查"},
      {"lfbj", 3, 3, "sort_id=004&txt_sort_id=国务院政府工作报告"},
      {"lfbj", 3, 4, "sort_id=005&txt_sort_id=最高人民法院工作报告"},
      {"lfbj", 3, 5, "sort_id=006&txt_sort_id=最高人民检察院工作报告"},
      {"lfbj", 3, 6, "sort_id=007&txt_sort_id=中国政府白皮书"},
      {"lfbj", 3, 7, "sort_id=008&txt_sort_id=有关法律问题答记者问"},
      {"lfbj", 3, 8, "sort_id=009&txt_sort_id=国家与政府机构简介"},
      {"lfbj", 3, 9, ""},
      {"lfbj", 3, -1, ""},
      {"lfbj", 1, 0, ""},
      {"eag", 1, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CategoryPreset(c.library, c.mark, c.index), c.preset) << c.library << " " << c.mark << " " << c.index;
  }
}

}  // namespace
}  // namespace lawsearch::search
