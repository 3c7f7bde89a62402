// Relevance order (BM25): statistics taken from the whole table and the searched field.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/table.h"
#include "engine_fixture.h"
#include "oracle.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;
using testing::Has;
using testing::OracleRecord;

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
  // In a list the score comes first; the columns order equal scores.
  EXPECT_EQ(db.Search("t", "全文=甲 and 乙", "-唯一标志, RELEVANCE").ids,
            (std::vector<std::string>{"1", "2", "10", "9", "8", "7", "6", "5", "4", "3"}));
}

constexpr const char* kRankingSchema = "唯一标志:number:key\n标题:char\n全文:text\n摘要:text\n级别:char\n";

// Texts of a few characters drawn at random (seeded), so that keywords repeat, overlap and
// differ in rarity: 甲 common, 己 rare, letters in both cases. Every ninth record repeats
// the texts of an earlier one, for exact ties.
std::vector<OracleRecord> RankingFixture() {
  std::uint32_t state = 20240601;
  auto next = [&](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  std::vector<std::string> alphabet;
  auto add = [&](const char* c, int weight) { alphabet.insert(alphabet.end(), weight, c); };
  add("甲", 12), add("乙", 8), add("丙", 6), add("丁", 4), add("戊", 4), add("己", 1), add("a", 2), add("B", 2), add("，", 1);
  std::vector<OracleRecord> records;
  for (int i = 0; i < 400; ++i) {
    OracleRecord r;
    r.key = std::to_string(i + 1);
    r.title = "题" + r.key;
    r.level = i % 3 == 0 ? "#1#" : "#2#";
    if (i % 9 == 8) {
      r.text = records[i - 5].text;
      r.summary = records[i - 5].summary;
    } else {
      for (std::uint32_t n = next(90); n > 0; --n) r.text += alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
      for (std::uint32_t n = next(25); n > 0; --n) r.summary += alphabet[next(18)];  // 甲 乙 丙 only
    }
    records.push_back(std::move(r));
  }
  return records;
}

std::vector<DataRecord> RankingData(const std::vector<OracleRecord>& records) {
  std::vector<DataRecord> data;
  for (const OracleRecord& r : records) {
    data.push_back({{"唯一标志", r.key}, {"标题", r.title}, {"全文", r.text}, {"摘要", r.summary}, {"级别", r.level}});
  }
  return data;
}

// Stores the records as tables written before the lengths of the long texts were kept:
// the columns and the character positions, nothing after them.
void LoadWithoutLengths(EngineFixture& db, const std::string& name, const std::vector<OracleRecord>& records) {
  db.CreateTable(name, kRankingSchema);
  std::string error;
  auto table = Table::Open(db.dir(), name, &error);
  ASSERT_TRUE(table) << error;
  int written = table->Write(
      [&](WriteSession& session, std::string* e) {
        for (const OracleRecord& r : records) {
          PreparedRecord prepared;
          if (!PrepareRecord(table->schema(), {r.key, r.title, r.text, r.summary, r.level}, &prepared, e)) return false;
          prepared.values.pop_back();
          if (!session.AddPrepared(std::move(prepared), e)) return false;
        }
        return true;
      },
      1000, &error);
  ASSERT_EQ(written, static_cast<int>(records.size())) << error;
}

struct RankingCase {
  std::string expression;
  std::function<bool(const OracleRecord&)> matches;
  std::vector<std::pair<std::string, std::string>> keywords;  // the positive long-text keywords
};

std::vector<RankingCase> RankingCases() {
  auto text = [](const char* kw) { return [kw](const OracleRecord& r) { return Has(r.text, kw); }; };
  return {
      {"全文=己", text("己"), {{"text", "己"}}},
      {"全文=甲乙", text("甲乙"), {{"text", "甲乙"}}},
      // Keywords of three characters confirmed among the records of a commoner one.
      {"全文=乙 and 甲乙丙", [](const OracleRecord& r) { return Has(r.text, "乙") && Has(r.text, "甲乙丙"); },
       {{"text", "乙"}, {"text", "甲乙丙"}}},
      {"全文=甲乙丙 and 全文=乙", [](const OracleRecord& r) { return Has(r.text, "乙") && Has(r.text, "甲乙丙"); },
       {{"text", "甲乙丙"}, {"text", "乙"}}},
      // ... and among the records of a short-text condition, which weighs nothing.
      {"级别=#2# and 全文=丙丁丙", [](const OracleRecord& r) { return r.level == "#2#" && Has(r.text, "丙丁丙"); },
       {{"text", "丙丁丙"}}},
      // Records found by one side of an 'or' weigh the other side's keywords too.
      {"(全文=戊戊 and 全文=丁丁丁) or 全文=甲乙丙",
       [](const OracleRecord& r) { return (Has(r.text, "戊戊") && Has(r.text, "丁丁丁")) || Has(r.text, "甲乙丙"); },
       {{"text", "戊戊"}, {"text", "丁丁丁"}, {"text", "甲乙丙"}}},
      {"全文=丙丁,甲乙丙", [](const OracleRecord& r) { return Has(r.text, "丙丁") || Has(r.text, "甲乙丙"); },
       {{"text", "丙丁"}, {"text", "甲乙丙"}}},
      // A keyword under 'not' weighs nothing, also where two of them let it through.
      {"全文=甲 not (全文=乙乙 not 全文=丙丙)",
       [](const OracleRecord& r) { return Has(r.text, "甲") && !(Has(r.text, "乙乙") && !Has(r.text, "丙丙")); },
       {{"text", "甲"}}},
      // Each long text with its own lengths; letters without regard to case.
      {"全文=己 or 摘要=丙丙", [](const OracleRecord& r) { return Has(r.text, "己") || Has(r.summary, "丙丙"); },
       {{"text", "己"}, {"summary", "丙丙"}}},
      {"全文=ab", text("ab"), {{"text", "ab"}}},
      {"全文=Bab", text("bab"), {{"text", "bab"}}},
  };
}

std::string Joined(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

// The whole order of every case against a brute-force BM25, on a table as stored today
// and on one stored without the lengths of its long texts; each search twice, as the
// table's keyword counts are kept after the first.
TEST(Relevance, WholeOrderMatchesBruteForceBm25) {
  std::vector<OracleRecord> records = RankingFixture();
  EngineFixture db;
  db.CreateTable("now", kRankingSchema);
  ASSERT_EQ(db.Load("now", RankingData(records)), static_cast<int>(records.size())) << db.engine().EngineErrorText(1024);
  LoadWithoutLengths(db, "before", records);
  // The 'or' case must hold records whose 丁丁丁 the left side never examined.
  int outside = 0;
  for (const OracleRecord& r : records) outside += Has(r.text, "甲乙丙") && Has(r.text, "丁丁丁") && !Has(r.text, "戊戊");
  ASSERT_GT(outside, 0);
  for (const char* table : {"now", "before"}) {
    for (const RankingCase& c : RankingCases()) {
      std::vector<std::string> truth = testing::Bm25Order(records, c.matches, c.keywords);
      ASSERT_GT(truth.size(), 1u) << c.expression;
      for (int round = 0; round < 2; ++round) {
        auto found = db.Search(table, c.expression, "RELEVANCE");
        ASSERT_TRUE(found.ok) << c.expression << ": " << found.error;
        EXPECT_EQ(Joined(found.ids), Joined(truth)) << table << ": " << c.expression << " (search " << round + 1 << ")";
      }
    }
  }
}

}  // namespace
}  // namespace lawsearch::engine
