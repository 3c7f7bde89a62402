/*
 * Checks how a form query becomes one search expression for the engine, and how a library's fixed
 * condition is joined to it. Both functions are tested as plain string transformations, with the
 * complete output compared.
 */
#include "query/form_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::query {
namespace {

TEST(BuildFormExpression, JoinsFilledFieldsInFieldOrder) {
  // Conditions follow the library's field order, not the query's: in the first case fdep_id is
  // sent before name but its condition comes after. Library names are case-sensitive, so CHL gives
  // an empty expression just as an unknown library does.
  const struct {
    std::string library, query, expected;
  } cases[] = {
      {"chl", "Db=chl&fdep_id=001&name=合同 违约&bfdate=2001.01.01",
       "法规标题=%合同% and 法规标题=%违约% and 发布部门=%#001% and 发布日期>=2001.01.01"},
      {"chl", "fwzh=国发〔2001〕12号&fulltext=合同|协议",
       "发文字号=%国% and 发文字号=%2001% and 发文字号=%12% and 全文=合同 or 协议"},
      {"lar", "name=合同", "法规标题=%合同%"},
      {"fnln", "sort_id=001,002&GSJG=1&getfrom=11&JXAL=07",
       "(类别=%#001%#%,%#002%#%) and ((数据来源=%#b027#%)) and ((经典案例=#002#)) and (全文=人民检察院)"},
      {"SimpleSearch", "name=合同&fulltext=违约", "标题=%合同% and 全文=违约"},
      {"chl", "Db=chl&Page=2", ""},
      {"chl", "", ""},
      {"nosuch", "name=合同", ""},
      {"CHL", "name=合同", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library + " " + c.query);
    EXPECT_EQ(BuildFormExpression(c.library, c.query), c.expected);
  }
}

TEST(AddLibraryCondition, OnlyPingHasAnExtraCondition) {
  const std::string extra = "(全文=%评析%) AND (终审日期<2002)";
  // With no expression before it, the condition stands alone, without a leading "and".
  EXPECT_EQ(AddLibraryCondition("", "ping"), extra);
  EXPECT_EQ(AddLibraryCondition("案例标题=%合同%", "ping"), "案例标题=%合同% and " + extra);
  // Appended even when the expression holds the condition's text: there it may stand
  // under an "or" and restrict nothing.
  EXPECT_EQ(AddLibraryCondition("案例标题=%合同% and " + extra, "ping"),
            "案例标题=%合同% and " + extra + " and " + extra);
  EXPECT_EQ(AddLibraryCondition(extra + " OR 终审日期>=2002", "ping"), extra + " OR 终审日期>=2002 and " + extra);
  EXPECT_EQ(AddLibraryCondition(extra, "ping"), extra + " and " + extra);
  EXPECT_EQ(AddLibraryCondition("", "chl"), "");
  EXPECT_EQ(AddLibraryCondition("法规标题=%合同%", "chl"), "法规标题=%合同%");
  EXPECT_EQ(AddLibraryCondition("法规标题=%合同%", "fnl"), "法规标题=%合同%");
}

}  // namespace
}  // namespace lawsearch::query
