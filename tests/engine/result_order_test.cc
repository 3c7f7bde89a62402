// What later pages rely on about the order of results and the reading of fields.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "text/gbk.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

class ResultOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.CreateTable("t", "唯一标志:number:key\n法规标题:char\n全文:text\n");
    // Inserted neither in id order nor in the order of any list below.
    ASSERT_EQ(db_.Load("t", {{{"唯一标志", "12"}, {"法规标题", "乙合同"}, {"全文", "合同"}},
                             {{"唯一标志", "30"}, {"法规标题", "丙合同"}, {"全文", "合同"}},
                             {{"唯一标志", "11"}, {"法规标题", "甲合同"}, {"全文", "合同"}}}),
              3);
    // A later import comes after.
    ASSERT_EQ(db_.Load("t", {{{"唯一标志", "5"}, {"法规标题", "丁合同"}, {"全文", "合同"}}}), 1);
  }
  std::string Ids(const std::string& expression, const std::string& sort = "") {
    auto found = db_.Search("t", expression, sort);
    EXPECT_TRUE(found.ok) << expression << ": " << found.error;
    std::string ids;
    for (const std::string& id : found.ids) ids += (ids.empty() ? "" : ",") + id;
    return ids;
  }
  EngineFixture db_;
};

// Without a sort, records come in the order they were inserted, whatever the expression;
// a list of ids is no order either: its records still come in insertion order, so a page
// that pairs list values with records must pair them by id.
TEST_F(ResultOrderTest, WithoutASortRecordsComeInInsertionOrder) {
  EXPECT_EQ(Ids(""), "12,30,11,5");
  EXPECT_EQ(Ids("全文=合同"), "12,30,11,5");
  EXPECT_EQ(Ids("法规标题=%合同%"), "12,30,11,5");
  EXPECT_EQ(Ids("唯一标志='11','12'"), "12,11");
  EXPECT_EQ(Ids("唯一标志='5','11','12','30'"), "12,30,11,5");
  EXPECT_EQ(Ids("唯一标志=11,30"), "30,11");
  // A sort does order them.
  EXPECT_EQ(Ids("唯一标志='11','12'", "+唯一标志"), "11,12");
}

// A value longer than the bytes asked for is cut before the character that does not fit
// whole, never inside it.
TEST_F(ResultOrderTest, ReadFieldCutsAtACharacterBoundary) {
  ASSERT_EQ(db_.Load("t", {{{"唯一标志", "40"}, {"法规标题", "a中华人民共和国"}, {"全文", "x"}}}), 1);
  Engine& e = db_.engine();
  ResultInfo info;
  Handle set = e.Search(db_.connection(), &info, "t", "唯一标志=40", "");
  ASSERT_GT(set, 0);
  ASSERT_EQ(info.records, 1);
  const std::string title = "a中华人民共和国";  // 1 + 7 * 2 bytes
  for (int max = 1; max <= 16; ++max) {
    SCOPED_TRACE(max);
    std::string part;
    int n = e.ReadField(set, &part, 0, "法规标题", max);
    ASSERT_GE(n, 0);
    EXPECT_EQ(n, static_cast<int>(part.size()));
    // The longest whole-character prefix within max bytes: 1, 1, 3, 3, 5, ...
    const std::size_t expected = std::min<std::size_t>(title.size(), max % 2 == 1 ? max : max - 1);
    EXPECT_EQ(part, title.substr(0, expected));
    EXPECT_EQ(text::WholeChars(part), part);
  }
  e.FreeResult(set);
}

}  // namespace
}  // namespace lawsearch::engine
