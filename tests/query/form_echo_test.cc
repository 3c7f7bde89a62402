/*
 * Checks the JavaScript array that carries a search form's values back to the page: the library's
 * fields come first, then orderby, then ALBD when the request has it, and PageSize last. The tests
 * share a fixture whose query memory starts empty; the last one stores a query first, so that a
 * later request can inherit its values.
 */
#include "query/form_echo.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace lawsearch::query {
namespace {

class FormEcho : public ::testing::Test {
 protected:
  // A new QueryMemory is built for each call, but it works on the fixture's string and mutex, so
  // an entry stored earlier in the test is found here.
  std::string Echo(std::string_view library, std::string_view query) {
    return EchoFormValues(QueryMemory{memory_, lock_}, library, query);
  }
  std::string memory_;
  std::mutex lock_;
};

// rep: name (char), fdate (datetime), gid (int), fulltext (text). The value of fdate is
// found inside bfdate= (parameter lookup does not look before the name).
TEST_F(FormEcho, EveryFieldWithDateBoundsThenOrderAndPageSize) {
  // orderby is written as a bare number, so 3b gives 3, while PageSize stays a quoted string. The
  // quote inside the name is escaped, or it would end the JavaScript string early.
  EXPECT_EQ(Echo("rep", "name=合同\"x&bfdate=2001&orderby=3b&PageSize=50"),
            "var m_PreSearchFieldValue =new Array(\r\n"
            "{field: \"name\",fieldvalue: \"合同\\\"x\"},\r\n"
            "{field: \"fdate\",fieldvalue: \"2001\"},\r\n"
            "{field: \"bfdate\",fieldvalue: \"2001\"},\r\n"
            "{field: \"efdate\",fieldvalue: \"\"},\r\n"
            "{field: \"gid\",fieldvalue: \"\"},\r\n"
            "{field: \"fulltext\",fieldvalue: \"\"},"
            "\r\n{field: \"orderby\",fieldvalue: 3}"
            ",\r\n{field: \"PageSize\",fieldvalue: \"50\"});\r\n");
}

TEST_F(FormEcho, ListFieldsHaveTheirTextCompanion) {
  const std::string echo = Echo("cas", "name=合同&sort_id=001&txt_sort_id=法律");
  EXPECT_NE(echo.find("{field: \"name\",fieldvalue: \"合同\"},\r\n"
                      "{field: \"sort_id\",fieldvalue: \"001\"},\r\n"
                      "{field: \"txt_sort_id\",fieldvalue: \"法律\"},\r\n"
                      "{field: \"fcourt_id\",fieldvalue: \"\"},\r\n"
                      "{field: \"txt_fcourt_id\",fieldvalue: \"\"},\r\n"),
            std::string::npos)
      << echo;
  EXPECT_NE(echo.find("{field: \"orderby\",fieldvalue: 0},\r\n{field: \"PageSize\",fieldvalue: \"20\"});\r\n"),
            std::string::npos);
  EXPECT_EQ(echo.find("ALBD"), std::string::npos);
}

TEST_F(FormEcho, LibraryWithoutFieldsHasOnlyOrderAndPageSize) {
  EXPECT_EQ(Echo("nosuch", "orderby=2"),
            "var m_PreSearchFieldValue =new Array(\r\n"
            "\r\n{field: \"orderby\",fieldvalue: 2}"
            ",\r\n{field: \"PageSize\",fieldvalue: \"20\"});\r\n");
}

TEST_F(FormEcho, InheritedValuesAndAlbdOfTheCurrentRequestOnly) {
  RememberQuery(QueryMemory{memory_, lock_}, "name=合同&ALBD=7&PreSelectId=0", "55");
  // PreSelectId=55 brings in the stored name, but not the stored ALBD=7: only this request's 1 and
  // 3 are joined.
  const std::string echo = Echo("fnln", "fulltext=违约&ALBD=1&ALBD=3&PreSelectId=55");
  EXPECT_NE(echo.find("{field: \"name\",fieldvalue: \"合同\"}"), std::string::npos);
  EXPECT_NE(echo.find("{field: \"fulltext\",fieldvalue: \"违约\"}"), std::string::npos);
  EXPECT_NE(echo.find(",\r\n{field: \"ALBD\",fieldvalue: \"1,3\"},\r\n{field: \"PageSize\""), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::query
