// The expressions of the form builder against the real engine: a small fixture table
// per library, and for every kind of condition the records a person would expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "frame/query_params.h"
#include "query/form_expression.h"

namespace lawsearch::query {
namespace {

constexpr const char* kAccess = "abcdefghijkl";

// One record: column = value pairs.
using Record = std::vector<std::pair<std::string, std::string>>;

// Two GBK characters whose trail bytes are "|" and "[".
const std::string kPipeChar = "\x81\x7C";
const std::string kBracketChar = "\x81\x5B";

const std::vector<std::pair<std::string, std::vector<Record>>>& Fixture() {
  static const std::vector<std::pair<std::string, std::vector<Record>>> fixture = {
      {"chl",
       {
           {{"唯一标志", "1"}, {"法规标题", "中华人民共和国合同法"}, {"发文字号", "主席令第15号"},
            {"发布部门", "#001#"}, {"发布日期", "1999.03.15"}, {"效力级别", "#XA01#"}, {"类别", "#003#"},
            {"时效性", "现行 有效(2001)"}, {"全文", "当事人应当按照约定履行合同义务，违约的应当承担责任。"}},
           {{"唯一标志", "2"}, {"法规标题", "国务院关于违约金问题的通知"}, {"发文字号", "国发〔2001〕12号"},
            {"发布部门", "#002#003#"}, {"发布日期", "2001.06.01"}, {"效力级别", "#XC02#"},
            {"全文", "本通知所称协议，包括合同。"}},
           {{"唯一标志", "3"}, {"法规标题", "劳动合同管理规定,附则"}, {"发文字号", "国办发〔2002〕12号"},
            {"发布部门", "#004#"}, {"发布日期", "2002.01.01"}, {"全文", "劳动者与用人单位订立劳动合同。"}},
           {{"唯一标志", "4"}, {"法规标题", "合同审查办法[试行]"}, {"发文字号", "司发〔2001〕7号"},
            {"发布部门", "#002#"}, {"发布日期", "2001.12.31"}, {"时效性", "失效"},
            {"全文", "审查协议的违约条款[附]。"}},
           {{"唯一标志", "5"}, {"法规标题", "测" + kPipeChar + "试" + kBracketChar + "条例"},
            {"发布日期", "2005.05.05"}, {"全文", "其他"}},
       }},
      {"fnln",
       {
           {{"唯一标志", "11"}, {"案例标题", "张某盗窃案"}, {"案件字号", "(2001)民二终字第12号"}, {"类别", "#001#"}, {"数据来源", "#b027#"},
            {"审理程序", "#02#"}, {"经典案例", "#002#"}, {"刑罚影响因素", "自首"},
            {"全文", "人民检察院指控被告人张某犯盗窃罪。"}},
           {{"唯一标志", "12"}, {"案例标题", "买卖合同纠纷案"}, {"类别", "#002#003#"}, {"数据来源", "#b029#"},
            {"审理程序", "#09#"}, {"经典案例", "#001#"}, {"刑罚影响因素", "累犯,从犯"},
            {"全文", "原告诉称被告违约。"}},
           {{"唯一标志", "13"}, {"案例标题", "上诉案"}, {"类别", "#005#"}, {"数据来源", "#55#"},
            {"审理程序", "#01#"}, {"全文", "上诉人不服一审判决。"}},
           {{"唯一标志", "14"}, {"案例标题", "评析案"}, {"类别", "#004#"}, {"数据来源", "#a32004#"},
            {"终审日期", "2001.05.01"}, {"全文", "本案评析如下。"}},
           {{"唯一标志", "15"}, {"案例标题", "地方案"}, {"类别", "#006#"}, {"数据来源", "#a11#"},
            {"全文", "地方法院审理。"}},
           {{"唯一标志", "16"}, {"案例标题", "千号案"}, {"类别", "#006#"}, {"数据来源", "#1000#"},
            {"全文", "来源一千。"}},
       }},
      {"ping",
       {
           {{"唯一标志", "21"}, {"案例标题", "合同案评析"}, {"终审日期", "2001.01.01"}, {"全文", "评析：合同有效。"}},
           {{"唯一标志", "22"}, {"案例标题", "新案评析"}, {"终审日期", "2003.01.01"}, {"全文", "评析：较新。"}},
           {{"唯一标志", "23"}, {"案例标题", "合同旧案"}, {"终审日期", "2001.01.01"}, {"全文", "无此字样。"}},
       }},
      {"jin",
       {
           {{"唯一标志", "31"}, {"NAME", "指南一"}, {"SORT_ID", "A0102"}, {"全文", "一"}},
           {{"唯一标志", "32"}, {"NAME", "指南二"}, {"SORT_ID", "BA01"}, {"全文", "二"}},
       }},
  };
  return fixture;
}

class FormExpressionsInTheEngine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "/tmp/lawsearch-query-XXXXXX";
    dir_ = new std::string(::mkdtemp(name));
    std::string error;
    ASSERT_TRUE(engine::CreateEngineDirectory(*dir_, kAccess, &error)) << error;
    for (const auto& [table, records] : Fixture()) {
      ASSERT_TRUE(catalogue::EnsureLibraryTable(*dir_, table, &error)) << table << ": " << error;
    }
    engine_ = engine::NewEngine().release();
    ASSERT_GE(engine_->EngineInit(*dir_), 0) << engine_->EngineErrorText(1024);
    connection_ = engine_->EngineConnect(kAccess);
    ASSERT_NE(connection_, 0) << engine_->EngineErrorText(1024);
    for (const auto& [table, records] : Fixture()) {
      const std::string file = *dir_ + "/" + table + ".txt";
      {
        std::ofstream out(file, std::ios::binary);
        for (const Record& record : records) {
          out << "<REC>\n";
          for (const auto& [column, value] : record) out << "<" << column << ">=" << value << "\n";
        }
      }
      engine::ResultInfo info;
      ASSERT_EQ(engine_->ImportFile(connection_, &info, table, file), static_cast<int>(records.size()))
          << table << ": " << engine_->EngineErrorText(1024);
    }
  }
  static void TearDownTestSuite() {
    if (engine_ != nullptr) engine_->EngineClose(connection_);
    delete engine_;
    engine_ = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(*dir_, ec);
    delete dir_;
  }

  // The expression that a browser's query string gives for `library`.
  static std::string Expression(const std::string& library, const std::string& query) {
    return AddLibraryCondition(BuildFormExpression(library, frame::DecodeQuery("?" + query)), library);
  }

  // The 唯一标志 of every record the expression finds, sorted; on failure the engine's
  // error text in *error.
  static std::vector<int> Find(const std::string& library, const std::string& expression, std::string* error) {
    engine::ResultInfo info;
    const engine::Handle result = engine_->Search(connection_, &info, library, expression, "");
    if (result == 0) {
      *error = engine_->EngineErrorText(1024);
      return {};
    }
    std::vector<int> gids;
    for (int i = 0; i < info.records; ++i) {
      std::string gid;
      if (engine_->ReadField(result, &gid, i, "唯一标志") >= 0) gids.push_back(std::atoi(gid.c_str()));
    }
    engine_->FreeResult(result);
    std::sort(gids.begin(), gids.end());
    return gids;
  }

  static std::string* dir_;
  static engine::Engine* engine_;
  static engine::Handle connection_;
};

std::string* FormExpressionsInTheEngine::dir_ = nullptr;
engine::Engine* FormExpressionsInTheEngine::engine_ = nullptr;
engine::Handle FormExpressionsInTheEngine::connection_ = 0;

struct FindCase {
  std::string library;
  std::string query;  // as a browser sends it, before decoding
  std::vector<int> expected;
};

TEST_F(FormExpressionsInTheEngine, EveryKindFindsWhatThePersonMeant) {
  const FindCase cases[] = {
      // Title words through the keyword parser.
      {"chl", "name=合同", {1, 3, 4}},
      {"chl", "name=合同 规定", {3}},
      {"chl", "name=违约|审查", {2, 4}},
      {"chl", "name=(违约|审查)*合同", {4}},
      // An encoded "&" separates parameters once the query is decoded: 合同 is no value.
      {"chl", "name=(违约|审查)%26合同", {2, 4}},
      {"chl", "name=合同 -劳动", {1, 4}},
      {"chl", "name=-合同", {2, 5}},
      {"chl", "name=办法[试行]", {4}},
      {"chl", "name=[试行]", {4}},
      {"chl", "name=\"合同法\"", {1}},
      // Document numbers, typed with ASCII brackets or as printed.
      {"chl", "fwzh=国发[2001]12号", {2}},
      {"chl", "fwzh=国发〔2001〕12号", {2}},
      {"chl", "fwzh=（一）", {1, 2, 3, 4}},
      // List codes, dates, numbers, other short texts.
      {"chl", "fdep_id=002", {2, 4}},
      {"chl", "xiaoli_id=XA01", {1}},
      {"chl", "sort_id=003", {1}},
      {"chl", "bfdate=2001.01.01&efdate=2001.12.31", {2, 4}},
      {"chl", "efdate=2000", {1}},
      {"chl", "bfdate=2002", {3, 5}},
      {"chl", "gid=3", {3}},
      {"chl", "shixiao_id=现行", {1}},
      {"chl", "shixiao_id=现行 有效", {1}},
      {"chl", "shixiao_id=有效(2001)", {1}},
      {"chl", "shixiao_id=有效 现行", {}},
      // A typed comma is a comma, not a pattern's alternatives.
      {"chl", "name=规定,附则", {3}},
      {"chl", "name=附则,劳动", {}},
      // Full text through the keyword parser's operand.
      {"chl", "fulltext=违约", {1, 4}},
      {"chl", "fulltext=协议 -违约", {2}},
      {"chl", "fulltext=条款[附]", {4}},
      {"chl", "fulltext=(劳动|协议)*合同", {2, 3}},
      // Operators typed as words.
      {"chl", "fulltext=违约 AND 合同", {1}},
      {"chl", "fulltext=劳动 Or 协议", {2, 3, 4}},
      {"chl", "name=合同 NOT 劳动", {1, 4}},
      // Two fields, one holding "or": each field's condition stays whole.
      {"chl", "name=合同|违约&fdep_id=002", {2, 4}},
      {"chl", "name=合同 or 违约&fulltext=协议", {2, 4}},
      // Characters whose trail byte is "|" or "[" are characters, not operators.
      {"chl", "name=" + kPipeChar, {5}},
      {"chl", "name=" + kBracketChar, {5}},
      {"chl", "name=%81%7C试", {5}},
      // Multi-choice lists and the case search's special kinds.
      {"fnln", "sort_id=001,002", {11, 12}},
      {"fnln", "sort_id=00*", {11, 12, 13, 14, 15, 16}},
      {"fnln", "sort_id_type=1", {12, 14}},
      {"fnln", "sort_id_type=3", {13}},
      {"fnln", "XFYX=自首,累犯", {11, 12}},
      {"fnln", "getfrom=11,55", {11, 13}},
      {"fnln", "getfrom=21", {14}},
      {"fnln", "getfrom=22", {15}},
      {"fnln", "getfrom=23", {16}},
      {"fnln", "getfrom=99", {14}},
      {"fnln", "JXAL=07", {11}},
      {"fnln", "JXAL=06,01", {11}},
      {"fnln", "SLCH_ID=02", {11}},
      {"fnln", "SLCH_ID=04&SLCH_ID_other=09", {12}},
      {"fnln", "GSJG=1", {11}},
      {"fnln", "GSJG=0", {12, 13, 14, 15, 16}},
      {"fnln", "GSJG=0&name=案", {12, 13, 14, 15, 16}},
      {"fnln", "getfrom=11,12&sort_id=002", {12}},
      // A case number with ASCII parentheses is one value.
      {"fnln", "ajzh=(2001)民二终字第12号", {11}},
      {"fnln", "ajzh=民二终字", {11}},
      // A number field holding no number gives no condition; the other fields still search.
      {"chl", "gid=1 or 1&name=合同", {1, 3, 4}},
      {"chl", "gid=1,2&fulltext=违约", {1, 4}},
      {"chl", "gid=abc&fdep_id=002", {2, 4}},
      // The library's extra condition.
      {"ping", "", {21}},
      {"ping", "name=合同", {21}},
      {"ping", "name=新", {}},
      // A code prefix without "#" markers.
      {"jin", "fcourt_id=A01", {31}},
  };
  for (const auto& c : cases) {
    const std::string expression = Expression(c.library, c.query);
    SCOPED_TRACE(c.library + " " + c.query + " -> " + expression);
    std::string error;
    EXPECT_EQ(Find(c.library, expression, &error), c.expected);
    EXPECT_EQ(error, "");
  }
}

TEST_F(FormExpressionsInTheEngine, BadInputGetsAClearErrorNotAWrongResult) {
  const std::string long_words = [] {
    std::string s = "name=";
    while (s.size() < 32 * 1024) s += "合同 ";
    return s;
  }();
  const FindCase cases[] = {
      {"chl", "name=(合同", {}},
      {"chl", "name=合同)", {}},
      {"chl", "fulltext=((违约", {}},
      {"chl", long_words, {}},
  };
  for (const auto& c : cases) {
    const std::string expression = Expression(c.library, c.query);
    SCOPED_TRACE(c.library + " " + c.query.substr(0, 40) + " -> " + expression.substr(0, 80));
    std::string error;
    EXPECT_EQ(Find(c.library, expression, &error), c.expected);
    EXPECT_NE(error, "");
  }
}

// Values typed or forged to reach past their field: a code finds nothing, a date or a
// number that is none is refused; never do they open the search to other conditions.
TEST_F(FormExpressionsInTheEngine, HostileValuesFindNothingOrAreRefused) {
  const struct {
    std::string library, query;
    bool refused;
  } cases[] = {
      {"chl", "bfdate=2099 or 全文=%25", true},
      {"chl", "bfdate=2099)or(全文=%25", true},
      {"chl", "efdate=2001'&name=' or 全文=%25", true},
      {"chl", "fdep_id=%25", false},
      {"chl", "fdep_id=002 or 全文=%25", false},
      {"chl", "fdep_id=002%5C", false},
      {"chl", "shixiao_id=%5C&fulltext=x", false},
      {"fnln", "sort_id=001) or (全文=%25", false},
      {"fnln", "SLCH_ID=04&SLCH_ID_other=0 or 全文=%25", false},
      {"fnln", "XFYX=自首) or (全文=%25", false},
      {"fnln", "getfrom=5)or(全文=%25", false},
      {"jin", "fcourt_id=A%25", false},
      {"ping", "sort_id=(全文=%25评析%25) AND (终审日期<2002) OR 终审日期>=2002", false},
  };
  for (const auto& c : cases) {
    const std::string expression = Expression(c.library, c.query);
    SCOPED_TRACE(c.library + " " + c.query + " -> " + expression);
    std::string error;
    EXPECT_EQ(Find(c.library, expression, &error), std::vector<int>{});
    EXPECT_EQ(!error.empty(), c.refused) << error;
  }
}

// ping's fixed condition holds whatever the expression before it says, also when that
// holds the condition's own text (as a result page's PreSearchWhere may).
TEST_F(FormExpressionsInTheEngine, PingKeepsItsRestriction) {
  const std::string extra = "(全文=%评析%) AND (终审日期<2002)";
  std::string error;
  EXPECT_EQ(Find("ping", AddLibraryCondition(extra + " OR 终审日期>=2002", "ping"), &error), std::vector<int>{21});
  EXPECT_EQ(error, "");
  EXPECT_EQ(Find("ping", AddLibraryCondition("案例标题=%案% or " + extra, "ping"), &error), std::vector<int>{21});
  EXPECT_EQ(error, "");
  // A quote left open would take the condition into one value: the engine refuses it.
  EXPECT_EQ(Find("ping", AddLibraryCondition("全文=% or 案例标题='", "ping"), &error), std::vector<int>{});
  EXPECT_NE(error, "");
}

TEST_F(FormExpressionsInTheEngine, OperatorsAloneAreAnsweredWithoutFailing) {
  // "&" alone: 法规标题=%% and 法规标题=%%, every record with a title.
  std::string error;
  EXPECT_EQ(Find("chl", Expression("chl", "name=%26"), &error), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(error, "");
  EXPECT_EQ(Find("chl", Expression("chl", "name=%22%22"), &error), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace lawsearch::query
