#include "query/field_condition.h"

#include <gtest/gtest.h>

#include <string>

#include "query/doc_number.h"
#include "query/source_filter.h"

namespace lawsearch::query {
namespace {

struct ConditionCase {
  std::string column, code, kind, query, expected;
};

TEST(BuildFieldCondition, EveryKind) {
  const ConditionCase cases[] = {
      // Worked examples.
      {"发布部门", "fdep_id", "char", "fdep_id=国务院", "发布部门=%国务院%"},
      {"发布部门", "fdep_id", "list", "fdep_id=001", "发布部门=%#001%"},
      {"发布部门", "fdep_id", "list_muti", "fdep_id=001,002", "(发布部门=%#001%#%,%#002%#%)"},
      {"发布部门", "fdep_id", "list_muti2", "fdep_id=001,002", "(发布部门=%001%,%002%)"},
      {"发布日期", "fdate", "datetime", "bfdate=2001.01.01&efdate=2001.12.31",
       "发布日期>=2001.01.01 and 发布日期<=2001.12.31"},
      {"发文字号", "fwzh", "char", "fwzh=国发〔2001〕12号",
       "发文字号=%国% and 发文字号=%2001% and 发文字号=%12%"},
      // char: brackets escaped; only name and fwzh are parsed as keywords.
      {"时效性", "shixiao_id", "char", "shixiao_id=a[1]", "时效性=%a\\[1\\]%"},
      // Typed commas, spaces and parentheses are searched as such, not as pattern syntax.
      {"时效性", "shixiao_id", "char", "shixiao_id=a b,(c)", "时效性=%a\\ b\\,\\(c\\)%"},
      {"法规标题", "name", "char", "name=合同,协议 违约", "法规标题=%合同\\,协议% and 法规标题=%违约%"},
      {"法规标题", "name", "char", "name=合同 违约", "法规标题=%合同% and 法规标题=%违约%"},
      {"法规标题", "name", "char", "name=a[1]", "法规标题=%a\\[1\\]%"},
      {"发文字号", "fwzh", "char", "fwzh=国发[2001]12号",
       "发文字号=%国% and 发文字号=%2001% and 发文字号=%12%"},
      {"发文字号", "fwzh", "char", "fwzh=号", ""},
      {"全文", "fulltext", "text", "fulltext=合同 违约", "全文=合同 and 违约"},
      {"全文", "fulltext", "text", "fulltext=(a[1]|b)", "全文=(a\\[1\\] or b)"},
      {"全文", "fulltext", "text", "fulltext=  ", "全文="},
      {"发布日期", "fdate", "datetime", "efdate=2001.12.31", "发布日期<=2001.12.31"},
      {"发布日期", "fdate", "datetime", "bfdate=2001.01.01", "发布日期>=2001.01.01"},
      {"发布日期", "fdate", "datetime", "fdate=2001.01.01", ""},
      {"唯一标志", "gid", "int", "gid=12", "唯一标志=12"},
      {"唯一标志", "gid", "int", "gid= 12 ", "唯一标志=12"},
      {"唯一标志", "gid", "int", "gid=-3.5", "唯一标志=-3.5"},
      // Short texts stay one value, spaces and parentheses included.
      {"案件字号", "ajzh", "char", "ajzh=(2001)民二终字第12号", "案件字号=%\\(2001\\)民二终字第12号%"},
      {"发布部门", "fdep_id", "char", "fdep_id=国务院 办公厅", "发布部门=%国务院\\ 办公厅%"},
      {"类别", "sort_id_type", "list_Sorttype", "sort_id_type=1", "(类别=%#002%#%,%#003%#%,%#004%#%)"},
      {"类别", "sort_id_type", "list_Sorttype", "sort_id_type=2", "(类别=%#001%#%)"},
      {"类别", "sort_id_type", "list_Sorttype", "sort_id_type=3", "(类别=%#005%#%)"},
      {"类别", "sort_id_type", "list_Sorttype", "sort_id_type=4", ""},
      {"类别", "sort_id", "list_muti", "sort_id=00*,003", "(类别=%#00%%#%,%#003%#%)"},
      {"数据来源", "getfrom", "list_laiyuan", "getfrom=11,12",
       "((数据来源=%#b027#%) OR (数据来源=%#b029#%))"},
      {"精选案例", "JXAL", "list_jingxuan", "JXAL=06,99", "((类别=%#001%#%))"},
      {"审理程序", "SLCH_ID", "list_chengxu", "SLCH_ID=02", "审理程序=%#02%"},
      {"审理程序", "SLCH_ID", "list_chengxu", "SLCH_ID=04&SLCH_ID_other=07", "审理程序=%#07%"},
      {"审理程序", "SLCH_ID", "list_chengxu", "SLCH_ID=04", ""},
      {"全文", "GSJG", "GSJG", "GSJG=1", "(全文=人民检察院)"},
      {"全文", "GSJG", "GSJG", "GSJG=0", "(全文!=人民检察院)"},
      {"全文", "GSJG", "GSJG", "GSJG=", ""},
      {"SORT_ID", "fcourt_id", "list_nosign", "fcourt_id=A01", "SORT_ID=A01%"},
      // Kinds without a condition, unknown kinds, kinds compared as whole words.
      {"全文", "fulltext", "document", "fulltext=合同", ""},
      {"类别", "sort_id", "list_link", "sort_id=001", ""},
      {"审理法官", "SLFG", "char_muti", "SLFG=张", ""},
      {"类别", "sort_id", "lists", "sort_id=001", ""},
      {"类别", "sort_id", "List", "sort_id=001", ""},
      // No value, no query.
      {"类别", "sort_id", "list", "name=合同", ""},
      {"类别", "sort_id", "list", "", ""},
      {"发布日期", "fdate", "datetime", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.query);
    EXPECT_EQ(BuildFieldCondition(c.column, c.code, c.kind, c.query), c.expected);
  }
}

// Values typed or forged to break out of their field: each stays one value of its own
// column, with every sign of the engine's syntax escaped but those its kind gives a
// meaning; a lead byte without its trail byte cannot take an added backslash as its own.
TEST(BuildFieldCondition, HostileValuesStayOneValueOfTheirColumn) {
  const ConditionCase cases[] = {
      // Dates: the engine refuses what is left, and finds nothing in its place.
      {"发布日期", "fdate", "datetime", "bfdate=2099 or 全文=%", "发布日期>=2099\\ or\\ 全文\\=\\%"},
      {"发布日期", "fdate", "datetime", "efdate=2001)or(全文=合同", "发布日期<=2001\\)or\\(全文\\=合同"},
      {"发布日期", "fdate", "datetime", "bfdate=2001\tor\t全文=x&efdate=2002'",
       "发布日期>=2001\\\tor\\\t全文\\=x and 发布日期<=2002\\'"},
      {"发布日期", "fdate", "datetime", "bfdate=2001\\&efdate=2001,2002",
       "发布日期>=2001\\\\ and 发布日期<=2001\\,2002"},
      {"发布日期", "fdate", "datetime", "bfdate=2001\r\n", "发布日期>=2001\\\r\\\n"},
      // Codes.
      {"发布部门", "fdep_id", "list", "fdep_id=001% or 全文=%", "发布部门=%#001\\%\\ or\\ 全文\\=\\%%"},
      {"发布部门", "fdep_id", "list", "fdep_id=%", "发布部门=%#\\%%"},
      {"发布部门", "fdep_id", "list", "fdep_id=001,002", "发布部门=%#001\\,002%"},
      {"发布部门", "fdep_id", "list", "fdep_id=\x81(", "发布部门=%#?\\(%"},
      {"发布部门", "fdep_id", "list", "fdep_id=\x81\\", "发布部门=%#\x81\\%"},  // one character
      {"审理程序", "SLCH_ID", "list_chengxu", "SLCH_ID=04&SLCH_ID_other=0 or 全文=%",
       "审理程序=%#0\\ or\\ 全文\\=\\%%"},
      {"审理程序", "SLCH_ID", "list_chengxu", "SLCH_ID=0'", "审理程序=%#0\\'%"},
      {"SORT_ID", "fcourt_id", "list_nosign", "fcourt_id=A)or(全文=%", "SORT_ID=A\\)or\\(全文\\=\\%%"},
      // A number field holds a number or gives no condition.
      {"唯一标志", "gid", "int", "gid=1 or 1=1", ""},
      {"唯一标志", "gid", "int", "gid='1 2'", ""},
      {"唯一标志", "gid", "int", "gid=1,2", ""},
      {"唯一标志", "gid", "int", "gid=1\\", ""},
      {"唯一标志", "gid", "int", "gid=12%", ""},
      {"唯一标志", "gid", "int", "gid=abc", ""},
      {"唯一标志", "gid", "int", "gid=-", ""},
      {"唯一标志", "gid", "int", "gid=1.2.3", ""},
      {"唯一标志", "gid", "int", "gid=1e3", ""},
      {"唯一标志", "gid", "int", "gid=１２", ""},
      // Multi-value lists keep their "," (and list_muti its "*"), nothing else.
      {"类别", "sort_id", "list_muti", "sort_id=001) or (全文=%,00*",
       "(类别=%#001\\)\\ or\\ \\(全文\\=\\%%#%,%#00%%#%)"},
      {"类别", "sort_id", "list_muti", "sort_id=\\*", "(类别=%#\\\\%%#%)"},
      {"刑罚影响因素", "XFYX", "list_muti2", "XFYX=自首) or (全文=%,累犯\\",
       "(刑罚影响因素=%自首\\)\\ or\\ \\(全文\\=\\%%,%累犯\\\\%)"},
      {"数据来源", "getfrom", "list_laiyuan", "getfrom=11,5)or(全文=%",
       "((数据来源=%#b027#%) OR (数据来源=%#5\\)or\\(全文\\=\\%#%))"},
      {"精选案例", "JXAL", "list_jingxuan", "JXAL=01)or(全文=%", ""},
      // Text fields keep their keyword syntax; a quote, a backslash, a tab or a comparison
      // is text.
      {"时效性", "shixiao_id", "char", "shixiao_id=a\\ b'", "时效性=%a\\\\\\ b\\'%"},
      {"时效性", "shixiao_id", "char", "shixiao_id=a\tor\t全文=%", "时效性=%a\\\tor\\\t全文\\=%%"},
      {"法规标题", "name", "char", "name=合同' or 全文=%", "法规标题=%合同\\'% or 法规标题=%全文\\=%%"},
      {"法规标题", "name", "char", "name=合同\\", "法规标题=%合同\\\\%"},
      {"全文", "fulltext", "text", "fulltext='合同", "全文=\\'合同"},
      {"全文", "fulltext", "text", "fulltext=合同 or 发布部门=%#001%", "全文=合同 or 发布部门\\=%#001%"},
      {"全文", "fulltext", "text", "fulltext=合同 or 终审日期<2002", "全文=合同 or 终审日期\\<2002"},
      {"全文", "fulltext", "text", "fulltext=合同\\", "全文=合同\\\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.query);
    EXPECT_EQ(BuildFieldCondition(c.column, c.code, c.kind, c.query), c.expected);
  }
}

TEST(NormaliseDocNumber, CleansDocumentNumbersOnWholeCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"国发〔2001〕12号", "国 2001 12"},
      {"（一）", "1"},
      {"x", "x"},
      {"[", "["},
      {"", ""},
      {"第十二号", "2"},
      {"国办发［２００１］第五号", "国办 2001 5"},
      {"法(2002)<3>{4}", "法 2002 3 4"},
      {"【一二三四五六七八九零】", "1234567890"},
      {"《a》＜b＞×c／d—e く", "a b c d e"},
      {"国　　令", "国 令"},
      {"　国", " 国"},  // trimmed before the full-width space becomes an ASCII one
      {"a     b", "a b"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(NormaliseDocNumber(input), expected);
  }
}

// Trail bytes equal to "[", "]" or letters belong to their characters: 0x81 0x5B is one
// character, not a bracket, and 0xB5 0xDA (第) must not match across characters.
TEST(NormaliseDocNumber, TrailBytesAreNotBrackets) {
  const std::string bracket_trail = "\x81[" "\x81]";
  EXPECT_EQ(NormaliseDocNumber("a" + bracket_trail), "a" + bracket_trail);
  EXPECT_EQ(BuildFieldCondition("c", "x", "char", "x=" + bracket_trail), "c=%" + bracket_trail + "%");
  EXPECT_EQ(BuildFieldCondition("c", "x", "list", "x=001\x81"), "c=%#001?%");
  EXPECT_EQ(BuildFieldCondition("c", "x", "datetime", "bx=2001\x81"), "c>=2001?");
  // 0xB0 0xB5 then 0xDA 0xB0: the bytes B5 DA (第) straddle two characters.
  const std::string straddle = "\xB0\xB5\xDA\xB0";
  EXPECT_EQ(NormaliseDocNumber(straddle), straddle);
}

TEST(SourceFilters, ItemsAndTheirConditions) {
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", "11,12"), "((数据来源=%#b027#%) OR (数据来源=%#b029#%))");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", "11,,12"), "((数据来源=%#b027#%) OR (数据来源=%#b029#%))");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", "55"), "((数据来源=%#55#%))");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", "22"),
            "(((数据来源!=#a32%#) AND (数据来源!=%#1000%#%) AND (数据来源=%#a%)))");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", "99,21"),
            "(((全文=%评析%) AND (终审日期<2002)) OR (数据来源=%#a32004#%))");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", ""), "");
  EXPECT_EQ(BuildSourceFilter("list_laiyuan", ",,"), "");  // no items: no empty "()"
  EXPECT_EQ(BuildSourceFilter("list", "11"), "");

  EXPECT_EQ(BuildSelectionFilter("list_jingxuan", "06,99"), "((类别=%#001%#%))");
  EXPECT_EQ(BuildSelectionFilter("list_jingxuan", "01,07"), "((数据来源=%#b027#%) OR (经典案例=#002#))");
  EXPECT_EQ(BuildSelectionFilter("list_jingxuan", "99"), "");
  EXPECT_EQ(BuildSelectionFilter("list_laiyuan", "01"), "");
}

}  // namespace
}  // namespace lawsearch::query
