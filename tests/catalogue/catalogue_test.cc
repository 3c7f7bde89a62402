/*
 * Holds the library catalogue against tables written out by hand: names, Gid prefixes, field
 * counts and a sample of single fields. Lookups go from a library code to its tables, or from the
 * top byte of a Gid back to the code. Other tests check rules over the whole data, such as unique
 * prefixes and which tables carry labels. The last ones cover the text notation for fields that
 * ParseFieldEntry and IsValidFieldList read.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/catalogue_data.h"
#include "catalogue/field_notation.h"

namespace lawsearch::catalogue {
namespace {

// A prefix of 0 is a real one, that of chl, so none has to be written as -1. A display_count of 0
// stands for a library without display fields.
struct LibraryCase {
  const char* code;
  const char* name;
  int prefix;  // -1: none
  int search_count;
  int display_count;
};

// Every library of the catalogue, in catalogue order.
constexpr LibraryCase kLibraryCases[] = {
    {"chl", "中国法律法规规章司法解释全库", 0x00, 12, 12},
    {"lar", "中国地方法规规章库", 0x01, 12, 12},
    {"cas", "最高人民法院公报案例库", 0x02, 8, 8},
    {"fnl", "中国法院裁判文书库", 0x07, 7, 8},
    {"fnln", "司法案例库", -1, 32, 30},
    {"ping", "经典案例评析", -1, 7, 8},
    {"scs", "合同范本与法律文书库", 0x03, 6, 6},
    {"con", "合同范本库", 0x10, 6, 6},
    {"fmt", "法律文书样式库", 0x11, 6, 6},
    {"iel", "外国与国际法律库", 0x04, 12, 12},
    {"eag", "中华人民共和国条约库", 0x06, 12, 12},
    {"hnt", "港澳台法律库", 0x05, 12, 12},
    {"eng", "英文数据库", 0x08, 4, 4},
    {"atr", "仲裁裁决与案例库", 0x0E, 12, 12},
    {"rep", "法院工作报告", 0x12, 4, 4},
    {"adm", "法院管理工作规范", 0x13, 12, 12},
    {"art", "法学文献库", 0x14, 13, 13},
    {"cou", "律师辩护词库", 0x31, 8, 8},
    {"bqrd", "全国人大常委会工作报告库", 0x26, 6, 6},
    {"bgov", "国务院政府工作报告库", 0x28, 6, 6},
    {"blgg", "高法高检工作报告数据库", 0x27, 6, 6},
    {"blgj", "最高人民检察院工作报告库", 0x2B, 6, 6},
    {"blgf", "最高人民法院工作报告库", 0x2A, 6, 6},
    {"bleg", "立法草案及其说明数据库", 0x21, 5, 5},
    {"bela", "全国人大常委会执法检查报告库", 0x22, 4, 4},
    {"bnew", "有关法律问题答记者问库", 0x24, 4, 4},
    {"bwhi", "中国政府白皮书库", 0x09, 5, 5},
    {"bmyg", "国家与政府机构简介库", 0x30, 4, 4},
    {"lfbj", "立法背景资料", 0x41, 8, 6},
    {"aom", "澳门法律法规库", 0x3F, 9, 9},
    {"hkd", "香港法律法规库", 0x37, 8, 8},
    {"twd", "台湾法律法规库", 0x38, 6, 6},
    {"jin", "实务指南", 0x33, 6, 6},
    {"siy", "条文释义", -1, 12, 12},
    {"syitem", "条文释义", 0x32, 12, 12},
    {"sychapter", "", -1, 6, 0},
    {"jou", "法学期刊目录", 0x45, 9, 0},
    {"comp", "各库编著", 0x50, 8, 0},
    {"alf", "反超连数据库", -1, 25, 0},
    {"his", "", -1, 3, 0},
    {"userword", "最新查询关键词", -1, 6, 0},
    {"nearlaw", "最新查阅文件", -1, 6, 0},
    {"newlaw", "最近更新文件", -1, 6, 0},
    {"bookmark", "我的收藏", -1, 6, 0},
    {"KeyWord", "查询词语表", -1, 4, 0},
    {"Recommend", "推荐词语表", -1, 3, 0},
    {"SimpleSearch", "", -1, 2, 0},
};

TEST(Catalogue, EveryLibraryHasItsNamePrefixAndTables) {
  // Equal sizes come first, because the loop steps through Libraries() by index beside the cases;
  // the order is part of what is checked.
  ASSERT_EQ(Libraries().size(), std::size(kLibraryCases));
  std::size_t i = 0;
  for (const LibraryCase& c : kLibraryCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Libraries()[i++].Code, c.code);
    EXPECT_EQ(LibraryDisplayName(c.code), c.name);
    std::optional<std::uint8_t> prefix = GidPrefixOf(c.code);
    if (c.prefix < 0) {
      EXPECT_FALSE(prefix.has_value());
    } else {
      ASSERT_TRUE(prefix.has_value());
      EXPECT_EQ(*prefix, c.prefix);
      // The prefix becomes the top byte: 0x14 gives the Gid 0x14123456, which must lead back to
      // art. The cast comes before the shift so that the arithmetic is unsigned.
      EXPECT_EQ(LibraryFromGid(static_cast<std::uint32_t>(c.prefix) << 24 | 0x123456), c.code);
    }
    EXPECT_EQ(SearchFields(c.code).count(), c.search_count);
    EXPECT_EQ(DisplayFields(c.code).count(), c.display_count);
  }
}

// No case folding and no trimming: a near miss gives a null pointer, empty tables, an empty name
// and no prefix, never a neighbouring library. The last line shows that KeyWord is found when
// spelled exactly.
TEST(Catalogue, CodesCompareExactly) {
  for (const char* code : {"", "CHL", "Chl", "chl ", " chl", "keyword", "KEYWORD", "T1", "chm", "sylinklaw"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(FindLibrary(code), nullptr);
    EXPECT_EQ(SearchFields(code).count(), 0);
    EXPECT_EQ(DisplayFields(code).count(), 0);
    EXPECT_EQ(LibraryDisplayName(code), "");
    EXPECT_FALSE(GidPrefixOf(code).has_value());
  }
  EXPECT_EQ(SearchFields("KeyWord").count(), 4);
}

TEST(Catalogue, LibrariesThatShareATableGetTheSameFields) {
  EXPECT_EQ(SearchFields("lar"), SearchFields("chl"));
  EXPECT_EQ(DisplayFields("atr"), DisplayFields("chl"));
  EXPECT_EQ(DisplayFields("adm"), DisplayFields("chl"));
  EXPECT_EQ(SearchFields("ping"), SearchFields("fnl"));
  EXPECT_EQ(DisplayFields("fnl"), DisplayFields("cas"));
  EXPECT_EQ(SearchFields("fmt"), SearchFields("scs"));
  EXPECT_EQ(DisplayFields("fmt"), DisplayFields("con"));
  // con and scs both have 6 display fields, so the counts in the table above could not tell them
  // apart. The same holds for the 12 search fields of iel and eag below.
  EXPECT_NE(DisplayFields("con"), DisplayFields("scs"));
  EXPECT_EQ(SearchFields("siy"), SearchFields("syitem"));
  EXPECT_EQ(SearchFields("bookmark"), SearchFields("nearlaw"));
  EXPECT_EQ(DisplayFields("iel"), DisplayFields("eag"));
  EXPECT_NE(SearchFields("iel"), SearchFields("eag"));
  EXPECT_EQ(DisplayFields("jou").count(), 0);
  EXPECT_EQ(SearchFields("jou").count(), 9);
}

// A caller may change the table it gets. If the lookup handed out shared fields, the second call
// would see the code "changed" and 11 fields instead of 12.
TEST(Catalogue, LookupsReturnTablesOfTheirOwn) {
  FieldTable mine = SearchFields("chl");
  mine.fields[0].Code = "changed";
  mine.fields.pop_back();
  EXPECT_EQ(SearchFields("chl")[0].Code, "name");
  EXPECT_EQ(SearchFields("chl").count(), 12);
}

// The display flag chooses between the two tables of lib, and index counts from 0 within the
// chosen one.
struct FieldCase {
  const char* lib;
  bool display;
  int index;
  const char* code;
  const char* column;
  const char* kind;
  int width;
  int shown;
  const char* label;
};

// Several rows take the last field of a table, such as index 31 of the 32 search fields of fnln,
// so a lost or added row is noticed. One code may differ between tables: shixiao_id of chl is a
// char for searching but a list for display.
constexpr FieldCase kFieldCases[] = {
    {"chl", false, 0, "name", "法规标题", "char", 250, 1, ""},
    {"chl", false, 8, "shixiao_id", "时效性", "char", 2, 1, ""},
    {"chl", false, 11, "fulltext", "全文", "text", 0, 0, ""},
    {"chl", true, 7, "shixiao_id", "时效性", "list", 2, 1, ""},
    {"eag", false, 9, "xiaoli_id", "效力级别", "char", 2, 0, ""},
    {"fnln", false, 2, "sort_id_type", "类别", "list_Sorttype", 50, 0, ""},
    {"fnln", false, 9, "getfrom", "数据来源", "list_laiyuan", 200, 0, ""},
    {"fnln", false, 10, "SLCH_ID", "审理程序", "list_chengxu", 50, 1, ""},
    {"fnln", false, 19, "XFYX", "刑罚影响因素", "list_muti2", 0, 1, ""},
    {"fnln", false, 27, "JXAL", "精选案例", "list_jingxuan", 2, 1, ""},
    {"fnln", false, 29, "GSJG", "全文", "GSJG", 10, 0, ""},
    {"fnln", false, 31, "commark", "共同标志", "char", 10, 0, ""},
    {"fnln", true, 1, "sort_id", "类别", "list_link", 50, 1, "案　　由"},
    {"fnln", true, 3, "SLFG", "审理法官", "char_muti", 100, 1, "审理法官"},
    {"fnln", true, 25, "FLYY", "法理要意", "text", 0, 0, "案例注释"},
    {"fnln", true, 29, "commark", "共同标志", "char", 10, 0, "共同标志"},
    {"cas", true, 1, "fcourt_id", "终审法院", "list", 50, 1, "审理法院"},
    {"ping", true, 6, "gid", "唯一标志", "int", 10, 1, "案件分类"},
    {"ping", true, 7, "fulltext", "全文", "text", 0, 0, "全文"},
    {"bela", false, 1, "fdate", "报告日期", "datetime", 50, 1, ""},
    {"lfbj", false, 7, "fulltext", "全文", "document", 0, 0, ""},
    {"lfbj", false, 6, "gid", "唯一标志", "char", 10, 0, ""},
    {"aom", false, 0, "name", "标题", "char", 0, 1, ""},
    {"aom", true, 3, "class_id", "类别", "list", 200, 1, ""},
    {"jin", false, 3, "fcourt_id", "SORT_ID", "list_nosign", 50, 1, ""},
    {"jin", true, 3, "fcourt_id", "SORT_ID", "list", 50, 1, ""},
    {"twd", true, 0, "title", "法规标题", "char", 255, 1, ""},
    {"alf", false, 24, "Chl5", "Chl5", "int", 4, 1, ""},
    {"alf", false, 8, "name", "Name", "char", 250, 1, ""},
    {"syitem", false, 4, "TGID", "TGid", "int", 10, 0, ""},
    {"siy", true, 7, "CGid", "CGid", "int", 10, 0, ""},
    {"SimpleSearch", false, 1, "fulltext", "全文", "text", 10, 1, ""},
    {"jou", false, 6, "pagenum", "页码", "int", 0, 1, ""},
    {"comp", false, 7, "script", "ScriptContent", "text", 0, 0, ""},
    {"hkd", false, 7, "eng_fulltext", "英文全文", "text", 0, 0, ""},
    {"eng", true, 1, "gidc", "中文标志", "char", 10, 0, ""},
};

TEST(Catalogue, FieldsAsTheTablesGiveThem) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(std::string(c.lib) + (c.display ? " display " : " search ") + std::to_string(c.index));
    FieldTable table = c.display ? DisplayFields(c.lib) : SearchFields(c.lib);
    // Must be an ASSERT, since the next line indexes the table; a failure ends the whole test, not
    // only this case.
    ASSERT_LT(c.index, table.count());
    const FieldDescriptor& f = table[c.index];
    EXPECT_EQ(f.Code, c.code);
    EXPECT_EQ(f.ColumnName, c.column);
    EXPECT_EQ(f.Kind, c.kind);
    EXPECT_EQ(f.Width, c.width);
    EXPECT_EQ(f.Shown, c.shown);
    EXPECT_EQ(f.Label, c.label);
  }
}

TEST(Catalogue, OnlyTheCaseDisplayTablesCarryLabels) {
  for (const LibraryDescriptor& lib : Libraries()) {
    // Goes by the name of the display table and not by the library code, so a library that borrows
    // the cas table, as fnl does, is expected to have labels too.
    bool labelled = lib.DisplayTableName == "cas" || lib.DisplayTableName == "fnln";
    for (const FieldDescriptor& f : lib.SearchTable) EXPECT_EQ(f.Label, "") << lib.Code << " " << f.Code;
    for (const FieldDescriptor& f : lib.DisplayTable) {
      // Works both ways: in a labelled table no field may lack a label, and in the others none may
      // have one.
      EXPECT_EQ(!f.Label.empty(), labelled) << lib.Code << " " << f.Code;
    }
  }
}

TEST(Catalogue, FindCodeTakesTheFirstFieldWithThatCode) {
  FieldTable chl = SearchFields("chl");
  ASSERT_NE(chl.FindCode("xiaoli_id"), nullptr);
  EXPECT_EQ(chl.FindCode("xiaoli_id")->ColumnName, "效力级别");
  EXPECT_EQ(chl.FindCode("XIAOLI_ID"), nullptr);
  // The whole code is compared: sort_id_type, at index 2 of this table with the kind
  // list_Sorttype, must not be taken for sort_id.
  EXPECT_EQ(SearchFields("fnln").FindCode("sort_id")->Kind, "list_muti");
}

TEST(Catalogue, LibraryFromGidReadsTheTopByte) {
  // A small number has the top byte 0x00, which belongs to chl. The lower 24 bits play no part, so
  // 0x0EFFFFFF is still atr, and an unassigned byte such as 0x0A gives an empty code.
  EXPECT_EQ(LibraryFromGid(0x00000005), "chl");
  EXPECT_EQ(LibraryFromGid(0x50000003), "comp");
  EXPECT_EQ(LibraryFromGid(0x0A000000), "");
  EXPECT_EQ(LibraryFromGid(0x0EFFFFFF), "atr");
  EXPECT_EQ(LibraryFromGid(0xFF000000u), "");
  // A Gid read as a negative 32-bit number keeps its top byte.
  EXPECT_EQ(LibraryFromGid(static_cast<std::uint32_t>(std::int32_t{-1})), "");
}

TEST(Catalogue, GidPrefixesAreUnique) {
  std::set<int> seen;
  for (const LibraryDescriptor& lib : Libraries()) {
    if (lib.GidPrefix) {
      // insert reports false for a prefix already seen; two libraries with one prefix would leave
      // LibraryFromGid without a clear answer.
      EXPECT_TRUE(seen.insert(*lib.GidPrefix).second) << lib.Code;
    }
  }
}

// The heading of every field list names each library that uses it, so a library row and
// the list it points to were copied consistently.
TEST(CatalogueData, ListHeadingsNameTheirLibraries) {
  auto heading = [](std::span<const FieldListRow> lists, std::string_view name) {
    for (const FieldListRow& row : lists) {
      // The commas at both ends let a search match whole codes only: ",fnl," is not found in
      // ",fnln,". A list that does not exist gives an empty string, so the caller's check fails.
      if (ListName(row) == name) return std::string(",") + std::string(row.codes) + ",";
    }
    return std::string();
  };
  for (const LibraryRow& lib : LibraryRows()) {
    std::string code = "," + std::string(lib.code) + ",";
    EXPECT_NE(heading(SearchFieldLists(), lib.search_list).find(code), std::string::npos) << lib.code;
    // An empty name means that the library has no display list, so there is no heading to look up.
    if (!lib.display_list.empty()) {
      EXPECT_NE(heading(DisplayFieldLists(), lib.display_list).find(code), std::string::npos) << lib.code;
    }
  }
}

TEST(FieldNotation, ParsesEveryPart) {
  FieldEntry f;
  // Blanks around the entry and before the label are skipped, but the wide spaces inside the label
  // belong to it and stay.
  ASSERT_TRUE(ParseFieldEntry(" sort_id=类别:list_link/50+ (案　　由) ", &f));
  EXPECT_EQ(f.code, "sort_id");
  EXPECT_EQ(f.column, "类别");
  EXPECT_EQ(f.kind, "list_link");
  EXPECT_EQ(f.width, 50);
  EXPECT_TRUE(f.shown);
  EXPECT_EQ(f.label, "案　　由");
  // The same entry is filled again on purpose: the plus and the label of the first field must not
  // linger when the second has neither.
  ASSERT_TRUE(ParseFieldEntry("gid=唯一标志:int/10", &f));
  EXPECT_FALSE(f.shown);
  EXPECT_EQ(f.label, "");
}

TEST(FieldNotation, RejectsMalformedFields) {
  // Among the less plain cases, chars is not a known kind, 32768 is one more than a signed 16-bit
  // number holds, and empty brackets are no label. The last two have a column of ten Chinese
  // characters, 20 bytes in GBK, and a code of 20 letters, both too long.
  for (const char* item : {"", "name", "name=标题", "name=标题:char", "name=标题:chars/10",
                           "name=标题:char/", "name=标题:char/1x", "name=标题:char/32768",
                           "=标题:char/10", "name=:char/10", "name=标题:char/10 ()",
                           "name=标题:char/10 x)", "name=十个汉字十个汉字十个:char/10",
                           "abcdefghijklmnopqrst=x:char/1"}) {
    FieldEntry f;
    EXPECT_FALSE(ParseFieldEntry(item, &f)) << item;
  }
  // One semicolon may end the list, but an empty entry between two semicolons makes it invalid.
  EXPECT_TRUE(IsValidFieldList("a=b:int/1; c=d:char/2+;"));
  EXPECT_FALSE(IsValidFieldList("a=b:int/1;; c=d:char/2+"));
}

}  // namespace
}  // namespace lawsearch::catalogue
