// One library's result list over the real engine: its lines exactly, plain and
// classified, paging, reopening, failures and the result sets it leaves open.
#include "search/result_list.h"

#include <gtest/gtest.h>

#include <string>

#include "search/result_engine.h"

namespace lawsearch::search {
namespace {

class ResultList : public testing::ResultEngine {
 protected:
  // A chl law: Gid, title, level code.
  void Law(int gid, std::string_view title, std::string_view level, std::string_view text = "") {
    Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=" + std::string(title) +
                      "\n发文字号=号" + std::to_string(gid) + "\n发布日期=2001.02.03\n时效性=01\n效力级别=#" +
                      std::string(level) + "#\n全文=" + std::string(text.empty() ? title : text));
  }
  static ResultListInput Input(std::string_view library, std::string_view expression) {
    ResultListInput input;
    input.library = library;
    input.expression = expression;
    return input;
  }
  search::ResultList Build(const ResultListInput& input) { return BuildResultList(ext(), input); }
};

TEST_F(ResultList, PlainListLines) {
  Open({"chl"});
  Law(1, "合同法", "XA01");
  Law(2, "合同法实施条例", "XC02");
  Law(3, "物权法", "XA01");
  search::ResultList list = Build(Input("chl", "法规标题=%合同%"));
  ASSERT_NE(list.select_id, 0);
  const std::string id = std::to_string(list.select_id);
  EXPECT_EQ(list.script,
            "m_PreWhereList[0]=\"法规标题=%合同%\";\r\n"
            "m_LibInfoList[0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n"
            "m_LibFldList[0]=new Array(\"id\",\"gid\",\"name\",\"fwzh\",\"fdate\",\"sdate\",\"shixiao_id\","
            "\"xiaoli_id\",\"hitcount\");\r\n"
            "m_SelectIdList[0] = " + id + ";\r\n"
            "m_SubSelectId[0]=new Array();\r\n"
            "m_SortRecNum[0]=1;\r\n"
            "m_SortField[0]=\"\";\r\n"
            "m_SortFieldMark[0]=0;\r\n"
            "m_SortList[0]=new Array();\r\n"
            "m_SortNameList[0]=new Array();\r\n"
            "m_SortInfoList[0]=new Array(1);\r\n"
            "m_LibRecList[0] = new Array(1);\r\n"
            "m_SortInfoList[0][0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n"
            "m_LibRecList[0][0] = new Array(2);\r\n"
            "m_LibRecList[0][0][0] = new Array(0,1,\"合同法\",\"号1\",\"2001.02.03\",\"\",\"01\",\"XA01\",0,0);\r\n"
            "m_LibRecList[0][0][1] = new Array(1,2,\"合同法实施条例\",\"号2\",\"2001.02.03\",\"\",\"01\",\"XC02\",0,0);\r\n");
  EXPECT_EQ(list.statistics_line,
            "m_LibInfoList[0] = {name:\"chl\", totalrec: 2, totalkey: 2, pagesize:20, pageno: 0, reccount: 2};\r\n");
  EXPECT_EQ(engine_.open_results(), 1u);
}

}  // namespace
}  // namespace lawsearch::search
