/*
 * Checks the memory that lets a search refine an earlier one. Storing a query under an id appends
 * an entry to one shared string; a later query naming that id in PreSelectId gets the stored
 * parameters appended to its own. The merged query is what is returned and stored, so a chain of
 * refinements needs only the latest id. The last test covers the separate helper that joins
 * repeated parameters.
 */
#include "query/query_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/query_params.h"
#include "query/param_values.h"

namespace lawsearch::query {
namespace {

class QueryMemoryTest : public ::testing::Test {
 protected:
  std::string Remember(std::string_view query, std::string_view id) {
    return RememberQuery(QueryMemory{text_, lock_}, query, id);
  }
  std::string text_;
  std::mutex lock_;
};

TEST_F(QueryMemoryTest, StoresEntriesInTheirWrittenForm) {
  EXPECT_EQ(Remember("Db=chl&name=合同&PreSelectId=0", "12345"), "Db=chl&name=合同&PreSelectId=0");
  EXPECT_EQ(text_, "&PreSelectId12345=Db###chl$$$name###合同$$$PreSelectId###0");
}

// PreSelectId=0 marks a query with no predecessor: it comes back unchanged, without even the
// trailing "&" that an unknown longer id leaves.
TEST_F(QueryMemoryTest, IdOfOneCharacterNeverReadsTheMemory) {
  Remember("name=合同", "0");  // an entry under id "0" is never read back
  EXPECT_EQ(Remember("name=违约&PreSelectId=0", ""), "name=违约&PreSelectId=0");
  EXPECT_EQ(Remember("name=违约&PreSelectId=0", "77"), "name=违约&PreSelectId=0");
}

TEST_F(QueryMemoryTest, RefinementChainAccumulatesAndNewestValueWins) {
  Remember("Db=chl&name=合同&PreSelectId=0", "55");
  const std::string second = Remember("Db=chl&name=违约&fdep_id=001&PreSelectId=55", "66");
  EXPECT_EQ(second, "Db=chl&name=违约&fdep_id=001&PreSelectId=55&Db=chl&name=合同&PreSelectId=0");
  const std::string third = Remember("Db=chl&PreSelectId=66", "");
  EXPECT_EQ(third, "Db=chl&PreSelectId=66&" + second);
  // The newest query stands first in the merged text and lookup takes the first match, so 违约 hides
  // the older 合同, while fdep_id is still found further back.
  EXPECT_EQ(frame::GetQueryParam("name", third), "违约");
  EXPECT_EQ(frame::GetQueryParam("fdep_id", third), "001");
}

// 55 is a prefix of 550, so replacing an entry has to match the id up to its "="; otherwise
// storing 55 again would also remove the entry of 550.
TEST_F(QueryMemoryTest, StoringAnIdAgainReplacesItsEntryAndSparesLongerIds) {
  Remember("name=旧", "55");
  Remember("name=五五零", "550");
  Remember("name=新", "55");
  EXPECT_EQ(text_.find("PreSelectId55=name###旧"), std::string::npos);
  EXPECT_EQ(Remember("PreSelectId=55", ""), "PreSelectId=55&name=新");
  EXPECT_EQ(Remember("PreSelectId=550", ""), "PreSelectId=550&name=五五零");
}

TEST_F(QueryMemoryTest, UnknownIdAddsAnEmptyPart) {
  EXPECT_EQ(Remember("name=x&PreSelectId=99", ""), "name=x&PreSelectId=99&");
}

TEST_F(QueryMemoryTest, SeparatorLookalikesComeBackAsSeparators) {
  Remember("name=a###b$$$c", "21");
  EXPECT_EQ(Remember("PreSelectId=21", ""), "PreSelectId=21&name=a=b&c");
}

TEST_F(QueryMemoryTest, EmptiedWhenPastTheLimitBeforeTheNextEntry) {
  const std::string big(kQueryMemoryLimit, 'x');
  Remember("v=" + big, "10");  // memory now just above the limit
  ASSERT_GT(text_.size(), kQueryMemoryLimit);
  Remember("name=a", "11");
  // The size is checked before appending, so the oversized entry stayed until this call, which
  // dropped the whole text and kept only its own entry.
  EXPECT_EQ(text_, "&PreSelectId11=name###a");
  EXPECT_EQ(Remember("PreSelectId=10", ""), "PreSelectId=10&");
}

TEST_F(QueryMemoryTest, ConcurrentStoresKeepEveryEntryReadable) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        // Ids run from 1000 to 8199 without repeats, so no thread replaces another's entry. The
        // 1600 entries take 28 bytes each, 44800 in all; the ids read back below would be lost if
        // the memory were emptied on the way.
        const std::string id = std::to_string(1000 + t * 1000 + i);
        Remember("name=" + id, id);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) {
    const std::string id = std::to_string(1000 + t * 1000 + 199);
    EXPECT_EQ(Remember("PreSelectId=" + id, ""), "PreSelectId=" + id + "&name=" + id);
  }
}

TEST(CollectParamValues, JoinsNonEmptyValuesInOrder) {
  const struct {
    std::string name, query, expected;
  } cases[] = {
      {"ALBD", "Db=fnln&ALBD=1&ALBD=3&x=2", "1,3"},
      {"ALBD", "ALBD=&ALBD=2", "2"},
      {"ALBD", "ALBD=1", "1"},
      {"ALBD", "&ALBD=1&ALBD=2", "1,2"},
      {"ALBD", "xALBD=1&ALBD=2", "2"},
      {"ALBD", "Db=fnln", ""},
      {"ALBD", "", ""},
      {"", "ALBD=1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(CollectParamValues(c.name, c.query), c.expected);
  }
}

}  // namespace
}  // namespace lawsearch::query
