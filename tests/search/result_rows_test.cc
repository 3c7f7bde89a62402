// The rows of result lists: record ids written as plain numbers, the English version of
// national laws, and the values of each library as its lists show them.
#include "search/result_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_admin.h"
#include "search/gid_literal.h"
#include "search/result_engine.h"
#include "search/result_list.h"

namespace lawsearch::search {
namespace {

TEST(GidLiteral, OnlyDecimal32BitNumbersPass) {
  struct Case {
    const char* stored;
    const char* written;
  } cases[] = {
      {"5", "5"},          {"007", "7"},        {" 12 ", "12"},        {"-3", "-3"},
      {"4294967295", "4294967295"},             {"-2147483648", "-2147483648"},
      {"4294967296", "0"}, {"-2147483649", "0"}, {"99999999999999999999", "0"},
      {"", "0"},           {"+5", "0"},         {"5.0", "0"},          {"1e5", "0"},
      {"0x10", "0"},       {"12);alert(1)//", "0"}, {"数据长度过大或此数据不存在，读数据出错!", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(GidLiteral(c.stored), c.written) << "[" << c.stored << "]";
}

TEST(GidLiteral, ValueKeepsAll32Bits) {
  EXPECT_EQ(GidValue("5"), 5);
  EXPECT_EQ(GidValue("-3"), -3);
  EXPECT_EQ(GidValue("4278190081"), static_cast<std::int32_t>(0xFF000001u));
  EXPECT_EQ(GidValue("0"), 0);
}

class ResultRows : public testing::ResultEngine {
 protected:
  // The first row line of `library`'s list over every record, sorted by `sort`.
  std::string Rows(std::string_view library, std::string_view sort = "") {
    ResultListInput input;
    input.library = library;
    input.sort = sort;
    search::ResultList list = BuildResultList(ext(), input);
    std::size_t at = list.script.find("m_LibRecList[0][0][0] = ");
    return at == std::string::npos ? list.script : list.script.substr(at);
  }
};

TEST_F(ResultRows, ChlRowsEndWithTheirEnglishVersion) {
  Open({"chl", "eng"});
  Append("chl", "唯一标志=5\n法规标题=合同法");
  Append("chl", "唯一标志=6\n法规标题=物权法");
  Append("eng", "唯一标志=134217729\n中文标志=5\n法规标题=Contract Law");
  EXPECT_EQ(Rows("chl", "+唯一标志"),
            "m_LibRecList[0][0][0] = new Array(0,5,\"合同法\",\"\",\"\",\"\",\"\",\"\",0,134217729);\r\n"
            "m_LibRecList[0][0][1] = new Array(1,6,\"物权法\",\"\",\"\",\"\",\"\",\"\",0,0);\r\n");
}

TEST_F(ResultRows, IdsThatAreNoNumbersAreWrittenAsZero) {
  std::string error;
  ASSERT_TRUE(engine::CreateTable(dir_.path(), "chl",
                                  {{{"法规标题", engine::ColumnType::kChar}, {"唯一标志", engine::ColumnType::kChar}}},
                                  &error))
      << error;
  ASSERT_TRUE(engine::CreateTable(dir_.path(), "lar", {{{"法规标题", engine::ColumnType::kChar}}}, &error)) << error;
  Open({"chl", "lar"});
  Append("chl", "法规标题=甲\n唯一标志=007");
  Append("chl", "法规标题=乙\n唯一标志=1);alert(1)//");
  Append("lar", "法规标题=丙");
  EXPECT_EQ(Rows("chl"),
            "m_LibRecList[0][0][0] = new Array(0,7,\"甲\",\"\",\"\",\"\",\"\",\"\",0,0);\r\n"
            "m_LibRecList[0][0][1] = new Array(1,0,\"乙\",\"\",\"\",\"\",\"\",\"\",0,0);\r\n");
  // A table without the id column: the read fails, the row still stands.
  EXPECT_EQ(Rows("lar"), "m_LibRecList[0][0][0] = new Array(0,0,\"丙\",\"\",\"\",\"\",\"\",\"\",0,0);\r\n");
}

TEST_F(ResultRows, ValuesAdjustedPerLibrary) {
  Open({"art", "fnln", "syitem"});
  AppendFields("art", {{"唯一标志", "335544321"}, {"中文标题", "论合同"}, {"作者", "张三"},
                       {"写作时间", "2001.02.03"}, {"学科类别", "#D01#D02#"}});
  const std::string paragraph(240, 'p');
  AppendFields("fnln", {{"唯一标志", "9"},
                        {"案例标题", "某案"},
                        {"类别", "#A#B#"},
                        {"经典案例", "#J1#"},
                        {"摘要", "不读的摘要"},
                        {"刑罚影响因素", "x/y/z"},
                        {"刑罚", "一\r\n二"},
                        {"附带民事赔偿", "F1#"},
                        {"法条依据", "第一条\n第二条\n"},
                        {"全文", "标题<br>" + paragraph + "<br>其余"}});
  AppendFields("syitem", {{"唯一标志", "838860801"}, {"Name", "合同法释义"}, {"CTitle", "总则"}, {"ItemNum", "3"}});
  AppendFields("syitem", {{"唯一标志", "838860802"}, {"Name", "序言"}, {"ItemNum", "0"}});

  // The year of wdate; a list field's first code.
  EXPECT_EQ(Rows("art"), "m_LibRecList[0][0][0] = new Array(0,335544321,\"论合同\",\"张三\",\"2001\",\"D01\",0,0);\r\n");
  // Columns: name, sort_id, fcourt_id, fdate, SLCH_ID, JDAL_ID, ZhaiYao, XFYX, PDZM_ID,
  // XingFa, FDMS_ID, JXAL, FTYJ. Only kind "list" is cut to its first code.
  EXPECT_EQ(Rows("fnln"), "m_LibRecList[0][0][0] = new Array(0,9,\"某案\",\"#A#B#\",\"\",\"\",\"\",\"J1\",\"" + paragraph +
                              "\",\"x<y<z\",\"\",\"一二\",\"F1\",\"\",\"第一条@第二条\",0,0);\r\n");
  EXPECT_EQ(Rows("syitem", "+唯一标志"),
            "m_LibRecList[0][0][0] = new Array(0,838860801,\"合同法释义 总则 第3条\",0,0);\r\n"
            "m_LibRecList[0][0][1] = new Array(1,838860802,\"序言\",0,0);\r\n");
}

}  // namespace
}  // namespace lawsearch::search
