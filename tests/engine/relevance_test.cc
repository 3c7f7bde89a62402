// Relevance order (BM25): statistics taken from the whole table and the searched field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// 1,000 records, 甲 in ten of them, 乙 in all. Record 1 holds 甲 four times, record 2
// holds 乙 eight times, both nine characters long: 甲 is the rare keyword, so record 1
// ranks first whatever the order of the operands and whatever the evaluation narrows.
TEST(Relevance, FrequenciesComeFromTheWholeTable) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n标题:char\n全文:text\n");
  std::vector<DataRecord> records;
  auto add = [&](const std::string& text) {
    // Records 1 and 2 are equally long; other titles differ in length, but only the
    // searched field's length counts.
    int n = static_cast<int>(records.size()) + 1;
    std::string title = Repeat("题", n <= 2 ? 100 : n % 7 * 50);
    records.push_back({{"唯一标志", std::to_string(n)}, {"标题", title}, {"全文", text}});
  };
  add(Repeat("甲", 4) + "乙" + Repeat("丙", 4));
  add("甲" + Repeat("乙", 8));
  for (int i = 3; i <= 10; ++i) add("甲乙" + Repeat("丙", 7));
  for (int i = 11; i <= 1000; ++i) add("乙" + Repeat("丙", 8));
  ASSERT_EQ(db.Load("t", records), 1000) << db.engine().EngineErrorText(1024);
  for (const char* expression : {"全文=甲 and 全文=乙", "全文=乙 and 全文=甲", "全文=甲 and 乙", "全文=乙 甲"}) {
    auto found = db.Search("t", expression, "RELEVANCE");
    ASSERT_TRUE(found.ok) << expression << ": " << found.error;
    ASSERT_EQ(found.records, 10) << expression;
    // Then record 2, whose eight 乙 weigh a little, and records 3 to 10, tied, in record order.
    std::vector<std::string> expected = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    EXPECT_EQ(found.ids, expected) << expression;
  }
}

}  // namespace
}  // namespace lawsearch::engine
