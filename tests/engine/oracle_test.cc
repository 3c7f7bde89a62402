// Counts of the engine against the brute-force oracle: a small fixture with the
// awkward cases, and the real law corpus (when present) loaded as a table.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/date_value.h"
#include "engine_fixture.h"
#include "oracle.h"
#include "text/convert.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;
using testing::Has;
using testing::OracleCase;
using testing::OracleRecord;

// The column names here must match those in ToData and in the expressions of Cases.
constexpr const char* kSchema = "唯一标志:number:key\n法规标题:char\n全文:text\n效力级别:char\n发布日期:date\n";

// Keeps the order of the records, which the ties of the relevance order rest on. The summary field
// is not loaded, as kSchema has no column for it.
std::vector<DataRecord> ToData(const std::vector<OracleRecord>& records) {
  std::vector<DataRecord> data;
  for (const OracleRecord& r : records) {
    data.push_back({{"唯一标志", r.key}, {"法规标题", r.title}, {"全文", r.text}, {"效力级别", r.level},
                    {"发布日期", r.date}});
  }
  return data;
}

// Gives the first day of the record's date as a yyyymmdd number, or 0 when the date is empty or
// cannot be parsed. A caller testing only an upper bound must rule out 0 itself, since 0 is below
// every bound.
std::uint32_t DateOf(const OracleRecord& r) {
  DateRange range;
  return ParseDate(r.date, &range) ? range.first : 0;
}

// The cases every data set is checked with.
std::vector<OracleCase> Cases() {
  std::vector<OracleCase> cases;
  auto text = [&](const std::string& kw) {
    // The predicate copies kw because it outlives the string built for this call.
    cases.push_back({"全文=" + kw, [kw](const OracleRecord& r) { return Has(r.text, kw); }, {{"text", kw}}});
  };
  // One, two, three and five characters; digits inside numbers; next to punctuation.
  for (const char* kw : {"罚", "法", "“", "合同", "违约", "检察院", "修正案", "人民检察院", "中华人民共", "“““", "20", "1",
                         "2001", "，应当", "。", "第十条", "abc", "@丂", "丂@", "丂丂", "0丂"}) {
    text(kw);
  }
  // Truth counts a title keyword at most once per record, however often the title repeats it.
  cases.push_back({"法规标题=%合同%", [](const OracleRecord& r) { return Has(r.title, "合同"); }, {{"title", "合同"}}});
  cases.push_back({"法规标题=%刑法% and 法规标题=%修正案%",
                   [](const OracleRecord& r) { return Has(r.title, "刑法") && Has(r.title, "修正案"); },
                   {{"title", "刑法"}, {"title", "修正案"}}});
  cases.push_back({"效力级别=%#XA02%", [](const OracleRecord& r) { return Has(r.level, "#XA02"); }, {{"title", ""}}});
  // With no keywords left, CheckAgainstOracle compares only the number of records for this case.
  cases.back().keywords.clear();
  cases.push_back({"(效力级别=%#XA01#%,%#XA03#%)",
                   [](const OracleRecord& r) { return Has(r.level, "#XA01#") || Has(r.level, "#XA03#"); }, {}});
  // Both bounds are inclusive: in the small fixture 2010.12.31 is found and 2011.01.01, one day
  // later, is not.
  cases.push_back({"发布日期>=2000.01.01 and 发布日期<=2010.12.31",
                   [](const OracleRecord& r) {
                     auto d = DateOf(r);
                     return d && d >= 20000101 && d <= 20101231;
                   },
                   {}});
  // The first test of DateOf keeps undated records out; their 0 would otherwise pass as earlier
  // than 2002.
  cases.push_back({"发布日期<2002", [](const OracleRecord& r) { return DateOf(r) && DateOf(r) < 20020101; }, {}});
  // Words without a column belong to 全文. The negated word is not among the keywords, as it adds no
  // occurrences: the small fixture gives records 1 and 4 with one 违约 and one 赔偿 each, so 2 records
  // and 4 keys.
  cases.push_back({"全文=违约 and 赔偿 not 刑事",
                   [](const OracleRecord& r) { return Has(r.text, "违约") && Has(r.text, "赔偿") && !Has(r.text, "刑事"); },
                   {{"text", "违约"}, {"text", "赔偿"}}});
  // 'or' binds tighter than 'and', so the level applies to both words. A record holding both words
  // adds the occurrences of each.
  cases.push_back({"全文=合同 or 协议 and 效力级别=%#XA02%",
                   [](const OracleRecord& r) {
                     return (Has(r.text, "合同") || Has(r.text, "协议")) && Has(r.level, "#XA02");
                   },
                   {{"text", "合同"}, {"text", "协议"}}});
  // No separate check for a missing date is needed here, because 0 fails the lower bound.
  cases.push_back({"效力级别=%#XA02% and 发布日期>=2000 and 发布日期<=2010 and 全文=许可",
                   [](const OracleRecord& r) {
                     auto d = DateOf(r);
                     return Has(r.level, "#XA02") && d >= 20000101 && d <= 20101231 && Has(r.text, "许可");
                   },
                   {{"text", "许可"}}});
  // A record with an empty text satisfies a negated condition too. In the small fixture records 2
  // and 6 hold the word, so the other five are found, record 5 with its empty text among them.
  cases.push_back({"(全文!=人民检察院)", [](const OracleRecord& r) { return !Has(r.text, "人民检察院"); }, {}});
  cases.push_back({"not 全文=法", [](const OracleRecord& r) { return !Has(r.text, "法"); }, {}});
  return cases;
}

// Needs a table named "laws" holding exactly `records`, since the oracle counts over that list.
// Each expression runs through both Search and SearchCounted, which must agree with the same
// truth.
void CheckAgainstOracle(EngineFixture& db, const std::vector<OracleRecord>& records) {
  for (const OracleCase& c : Cases()) {
    auto truth = testing::Truth(records, c);
    ResultInfo info;
    Handle set = db.engine().Search(db.connection(), &info, "laws", c.expression, "");
    // A search that finds nothing must still give a positive handle, as some cases match no record
    // of the small fixture. A failure here ends the function, so the cases after it are not run.
    ASSERT_GT(set, 0) << c.expression << ": " << db.engine().EngineErrorText(1024);
    EXPECT_EQ(info.records, truth.records) << c.expression;
    if (!c.keywords.empty()) {
      EXPECT_EQ(static_cast<std::uint64_t>(info.keys), truth.keys) << c.expression;
    }
    db.engine().FreeResult(set);
    // Starts at -1, which no true count equals, so a count that was never written shows up.
    int counted = -1;
    set = db.engine().SearchCounted(db.connection(), &counted, "laws", c.expression);
    ASSERT_GT(set, 0);
    EXPECT_EQ(counted, truth.records) << c.expression;
    db.engine().FreeResult(set);
  }
}

// Occurrences may overlap or touch: 丂丂丂 in record 7 holds 丂丂 twice, and 20012001 in record 3 holds
// 2001 twice.
TEST(Oracle, SmallFixture) {
  // Bytes of "啊啊啊啊" read one byte late spell "“““": the engine must not see them.
  std::vector<OracleRecord> records = {
      {"1", "中华人民共和国合同法", "第一条 合同当事人，应当遵守。违约的赔偿。\n第十条 ABC公司", "#XA01#", "1999.03.15"},
      {"2", "中华人民共和国刑法修正案（十一）", "人民检察院人民检察院，刑事", "#XA01#0102#", "2020.12.26"},
      {"3", "罚款条例", "啊啊啊啊 ““ 罚款20012001年", "#XA02#", "2001.06.30"},
      {"4", "协议", "协议违约赔偿“““", "#XA03#", "2005"},
      {"5", "空", "", "", ""},
      {"6", "人民检察院组织法", "中华人民共和国人民检察院组织法abcABC，应当", "#XA02#", "2010.12.31"},
      // 丂 is 81 40: its trail byte reads as '@' when taken alone.
      {"7", "扩展字", "丂丂丂 丂@丂 20丂", "#XA04#", "2011.01.01"},
  };
  EngineFixture db;
  db.CreateTable("laws", kSchema);
  ASSERT_EQ(db.Load("laws", ToData(records)), static_cast<int>(records.size()));
  CheckAgainstOracle(db, records);
}

// The corpus: one record per text, as a user of the engine would load it.
std::string ToGbk(const std::string& utf8) { return text::Utf8ToGbk(utf8, "?").text; }

// Appends the .md files below `dir`, in whatever order readdir gives them, so ReadCorpus sorts the
// list. Directories that cannot be opened and entries that cannot be examined are passed over
// silently.
void ListFiles(const std::string& dir, std::vector<std::string>* out) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // Following these two entries would send the recursion back into the same directory or up to
    // its parent.
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ListFiles(path, out);
    } else if (name.size() > 3 && name.substr(name.size() - 3) == ".md" && name != "_index.md") {
      out->push_back(path);
    }
  }
  ::closedir(d);
}

std::string LevelOf(const std::string& relative) {
  static const std::pair<const char*, const char*> levels[] = {
      {"行政法规/", "#XA02#"}, {"司法解释/", "#XA03#"}, {"部门规章/", "#XA04#"}, {"DLC/", "#XA05#"}, {"案例/", "#XA06#0601#"}};
  for (const auto& [folder, code] : levels) {
    // Searching backwards from position 0 can match only at the start, so a folder name deeper in
    // the path does not count.
    if (relative.rfind(folder, 0) == 0) return code;
  }
  return "#XA01#";
}

std::vector<OracleRecord> ReadCorpus(const std::string& root) {
  std::vector<std::string> files;
  ListFiles(root, &files);
  // Keys are numbered from this order, so sorting gives the same texts the same keys on each run.
  std::sort(files.begin(), files.end());
  std::vector<OracleRecord> records;
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    OracleRecord r;
    r.key = std::to_string(records.size() + 1);
    std::size_t title = text.find("\n# ");
    // A heading on the first line has no newline before it; for any other, the step moves from the
    // newline to the '#'. For "# abc\n" title is 0 and the newline is at 5, so the title is the 3
    // bytes from offset 2.
    if (text.rfind("# ", 0) == 0) title = 0; else if (title != std::string::npos) ++title;
    if (title != std::string::npos) r.title = ToGbk(text.substr(title + 2, text.find('\n', title) - title - 2));
    r.text = ToGbk(text);
    // ListFiles joins with one slash after the root, so skipping one more byte leaves the relative
    // path that LevelOf expects.
    r.level = LevelOf(path.substr(root.size() + 1));
    // The first yyyy年m月d日 of the text.
    std::size_t year = r.text.find("年");
    // Four bytes must precede 年 for the year's digits; without the check, year - 4 would wrap
    // around.
    while (year != std::string::npos && year >= 4) {
      DateRange range;
      std::size_t end = r.text.find("日", year);
      // Each of 年, 月 and 日 takes two bytes in GBK. For 2020年12月26日 at the start of a text, year is
      // 4 and end is 12: the distance 8 passes, and the 14 bytes from 0 are parsed. The limit
      // rejects a 日 that belongs to later text.
      if (end != std::string::npos && end - year < 12 && ParseDate(r.text.substr(year - 4, end + 2 - (year - 4)), &range)) {
        r.date = NormaliseDate(r.text.substr(year - 4, end + 2 - (year - 4)));
        break;
      }
      year = r.text.find("年", year + 2);
    }
    records.push_back(std::move(r));
  }
  return records;
}

TEST(Oracle, LawCorpus) {
  const char* root = std::getenv("LAWSEARCH_CORPUS");
  struct stat st;
  // The corpus is optional, so its absence skips the test instead of failing it.
  if (!root || !*root || ::stat(root, &st) != 0 || !S_ISDIR(st.st_mode)) {
    GTEST_SKIP() << "the law corpus is not here (LAWSEARCH_CORPUS names no directory): oracle over the corpus skipped";
  }
  std::vector<OracleRecord> records = ReadCorpus(root);
  ASSERT_GT(records.size(), 1000u);
  EngineFixture db;
  db.CreateTable("laws", kSchema);
  ASSERT_EQ(db.Load("laws", ToData(records)), static_cast<int>(records.size())) << db.engine().EngineErrorText(1024);
  CheckAgainstOracle(db, records);
  // The relevance order, whole, against a brute-force BM25.
  struct Ranked {
    const char* expression;
    std::vector<std::string> all, any;  // full-text keywords: every one / at least one
    std::string level;                  // the level holds this, unless empty
  };
  const Ranked ranked[] = {
      {"全文=劳动合同 and 解除", {"劳动合同", "解除"}, {}, ""},
      {"全文=人民检察院 or 抗诉", {}, {"人民检察院", "抗诉"}, ""},
      {"全文=罚 and 效力级别=%#XA03#%", {"罚"}, {}, "#XA03#"},
  };
  for (const Ranked& c : ranked) {
    std::vector<std::pair<std::string, std::string>> keywords;
    // Required and alternative words all add to the score; the level only filters.
    for (const auto* list : {&c.all, &c.any}) {
      for (const std::string& kw : *list) keywords.emplace_back("text", kw);
    }
    auto matches = [&](const OracleRecord& r) {
      if (!c.level.empty() && !Has(r.level, c.level)) return false;
      // With no alternatives the condition holds from the start; otherwise at least one word must
      // turn it true.
      bool any = c.any.empty();
      for (const std::string& kw : c.any) any = any || Has(r.text, kw);
      for (const std::string& kw : c.all) {
        if (!Has(r.text, kw)) return false;
      }
      return any;
    };
    auto found = db.Search("laws", c.expression, "RELEVANCE");
    ASSERT_TRUE(found.ok) << c.expression << ": " << found.error;
    // Comparing the whole lists checks both which records are found and their order, ties
    // included.
    EXPECT_EQ(found.ids, testing::Bm25Order(records, matches, keywords)) << c.expression;
  }
}

}  // namespace
}  // namespace lawsearch::engine
