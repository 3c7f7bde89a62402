/*
 * Drives the engine through whole searches and compares exact ids, counts, orders and error texts.
 * The SearchTest cases share one small table, loaded anew for each test, whose five records were
 * given values that tell near-miss expressions apart. The remaining tests build their own tables
 * for the limit on open result sets, synonym expansion and views. A search yields a positive
 * handle that is then used to reopen the set, read fields and count hits until it is freed or
 * pushed out; failures come back as negative numbers. Changing a fixture record shifts expected
 * values in several tests at once.
 */
#include <thread>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

constexpr const char* kSchema =
    "唯一标志:number:key\n法规标题:char\n全文:text\n发布日期:date\n发布部门:char\nXiaoLi:number\n案件字号:char\n";

// Absent and empty values are both covered: record 4 has an empty 发布部门 and no XiaoLi, record 5 has
// neither column, and the conditions 发布部门= and XiaoLi= must find both records. The codes
// #001#0102# and #0011# separate a prefix from a whole code: %#001% finds records 1 and 3, %#001#%
// only record 1.
std::vector<DataRecord> Fixture() {
  return {
      {{"唯一标志", "1"}, {"法规标题", "中华人民共和国合同法"}, {"全文", "第一条 为了保护合同当事人的合法权益，制定本法。\n合同违约的，应当赔偿。"},
       {"发布日期", "1999.03.15"}, {"发布部门", "#001#0102#"}, {"XiaoLi", "12"}, {"案件字号", "a[1]"}},
      {{"唯一标志", "2"}, {"法规标题", "中华人民共和国刑法修正案（十一）"}, {"全文", "人民检察院依法提起公诉。人民检察院人民检察院"},
       {"发布日期", "2020.12.26"}, {"发布部门", "#002#"}, {"XiaoLi", "3"}},
      {{"唯一标志", "3"}, {"法规标题", "劳动合同法实施条例"}, {"全文", "劳动合同的解除。用人单位违约，应当赔偿；刑事责任另行追究。"},
       {"发布日期", "2008.09.18"}, {"发布部门", "#0011#"}, {"XiaoLi", "21"}},
      {{"唯一标志", "4"}, {"法规标题", "关于ABC公司的批复"}, {"全文", "abc Co. 的协议，编号2001123。罚款"}, {"发布日期", "2001.12"},
       {"发布部门", ""}},
      {{"唯一标志", "5"}, {"法规标题", "空白"}, {"全文", ""}, {"发布日期", ""}},
  };
}

class SearchTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no case runs against a half-loaded
  // table.
  void SetUp() override {
    db_.CreateTable("chl", kSchema);
    ASSERT_EQ(db_.Load("chl", Fixture()), 5) << db_.engine().EngineErrorText(1024);
  }
  EngineFixture db_;
};

TEST_F(SearchTest, ExpressionsFindExactlyTheMatchingRecords) {
  struct Case {
    const char* expression;
    const char* ids;  // comma-separated, insertion order
  };
  // A date given in part stands for its whole period: >2001 leaves out record 4, dated 2001.12,
  // while <=2001.12 includes it. Record 5 has no date and meets no date comparison. An empty value
  // finds the empty fields of a short column, but on the long text 全文 it finds every record.
  // Without % a short column must match as a whole, whereas 全文 matches anywhere, so 123 is found
  // inside 2001123.
  const Case cases[] = {
      {"", "1,2,3,4,5"},
      {"法规标题=%合同%", "1,3"},
      {"法规标题=%合同法", "1"},
      {"法规标题=%合同", ""},
      {"法规标题=劳动%", "3"},
      {"法规标题=空白", "5"},
      {"法规标题=%abc%", "4"},
      {"法规标题=%合同% and 法规标题=%劳动%", "3"},
      {"法规标题=%刑法% and 法规标题=%修正案%", "2"},
      {"唯一标志=5", "5"},
      {"唯一标志>3", "4,5"},
      {"唯一标志<=2", "1,2"},
      {"唯一标志='1','3'", "1,3"},
      {"(XiaoLi=3) or 唯一标志=1", "1,2"},
      {"XiaoLi=%1%", "1,3"},
      {"XiaoLi=%%", "1,2,3,4,5"},
      {"XiaoLi=", "4,5"},
      {"发布部门=%#001%", "1,3"},
      {"发布部门=%#001#%", "1"},
      {"(发布部门=%#001#%,%#002#%)", "1,2"},
      {"(发布部门=#002#)", "2"},
      {"(发布部门!=#002#)", "1,3,4,5"},
      {"发布部门=", "4,5"},
      {"案件字号=%a\\[1\\]%", "1"},
      {"全文=合同", "1,3"},
      {"全文=合", "1,3"},
      {"全文=%合同%", "1,3"},
      {"全文=合同 and 违约", "1,3"},
      {"全文=违约 and 赔偿 not 刑事", "1"},
      {"全文=(合同 or 协议) and 违约", "1,3"},
      {"全文=合同 not 违约", ""},
      {"(全文!=人民检察院)", "1,3,4,5"},
      {"全文=人民检察院", "2"},
      {"全文=合%权益", "1"},
      {"全文=ABC", "4"},
      {"全文=123", "4"},
      {"全文=，制定", "1"},
      {"全文=", "1,2,3,4,5"},
      {"not 全文=合同", "2,4,5"},
      {"全文=合同 or 违约 and 发布部门=%#001%", "1,3"},
      {"发布日期<2002", "1,4"},
      {"发布日期<=2001.12", "1,4"},
      {"发布日期>2001", "2,3"},
      {"发布日期=2008", "3"},
      {"发布日期>=2008-9-18", "2,3"},
      {"发布日期<2008年9月18日", "1,4"},
      {"((全文=%评析%) AND (发布日期<2002))", ""},
      {"((全文=%违约%) AND (发布日期<2002))", "1"},
      {"法规标题=%合同% AND NOT 法规标题=%劳动%", "1"},
  };
  for (const Case& c : cases) {
    auto found = db_.Search("chl", c.expression);
    ASSERT_TRUE(found.ok) << c.expression << ": " << found.error;
    std::string ids;
    for (const std::string& id : found.ids) ids += (ids.empty() ? "" : ",") + id;
    EXPECT_EQ(ids, c.ids) << c.expression;
    // The reported count must agree with the ids actually read back, not just with the expected
    // list.
    EXPECT_EQ(found.records, static_cast<int>(found.ids.size()));
  }
}

TEST_F(SearchTest, KeyCountsAreOccurrencesOfPositiveKeywords) {
  struct Case {
    const char* expression;
    int records;
    int keys;
  };
  // Occurrences are added up over all records found and all positive conditions. 合同 stands twice
  // in the text of record 1 and once in record 3, giving 3; with "not 刑事" record 3 drops out and 2
  // remain. 违约 with a title condition gives 2 in the texts plus 2 in the titles. A number
  // condition adds nothing.
  const Case cases[] = {
      {"全文=人民检察院", 1, 3},
      {"全文=合同", 2, 3},
      {"全文=合同 not 刑事", 1, 2},
      {"法规标题=%合同%", 2, 2},
      {"全文=违约 and 法规标题=%合同%", 2, 4},
      {"唯一标志=1", 1, 0},
  };
  for (const Case& c : cases) {
    auto found = db_.Search("chl", c.expression);
    ASSERT_TRUE(found.ok) << c.expression << ": " << found.error;
    EXPECT_EQ(found.records, c.records) << c.expression;
    EXPECT_EQ(found.keys, c.keys) << c.expression;
  }
}

TEST_F(SearchTest, SortOrders) {
  // Records without a value come last in both directions, so record 5 ends the descending and the
  // ascending list alike.
  EXPECT_EQ(db_.Search("chl", "", "-发布日期").ids, (std::vector<std::string>{"2", "3", "4", "1", "5"}));
  EXPECT_EQ(db_.Search("chl", "", "+ 发布日期").ids, (std::vector<std::string>{"1", "4", "3", "2", "5"}));
  // Column names ignore case, and numbers sort by value: 3, 12, 21. Compared as text, 12 and 21
  // would come before 3. Records 4 and 5 have no value and keep insertion order.
  EXPECT_EQ(db_.Search("chl", "", "xiaoli").ids, (std::vector<std::string>{"2", "1", "3", "4", "5"}));
  // An unknown column in the sort is passed over, unlike one in the expression, which is an error.
  EXPECT_EQ(db_.Search("chl", "", "-XiaoLi,nosuch").ids, (std::vector<std::string>{"3", "1", "2", "4", "5"}));
  EXPECT_EQ(db_.Search("chl", "全文=人民检察院 or 全文=合同", "RELEVANCE").ids.front(), "2");
}

TEST_F(SearchTest, ErrorsNameThePosition) {
  struct Case {
    const char* expression;
    const char* error;
  };
  // Positions count characters from 1, not bytes. Something missing at the end is reported one
  // past the last character: "(全文=合同" has six characters, so the missing bracket is at 7.
  const Case cases[] = {
      {"(全文=合同", "检索表达式第7个字符处有误：缺少右括号"},
      {"全文=合同)", "检索表达式第6个字符处有误：多余的右括号"},
      {"全文=合同 and", "检索表达式第10个字符处有误：表达式不完整，缺少检索条件"},
      {"合同", "检索表达式第1个字符处有误：检索词 合同 前缺少列名"},
      {"唯一标志=abc", "检索表达式第1个字符处有误：列 唯一标志 的值不是数字: abc"},
      {"发布日期<20x1", "检索表达式第1个字符处有误：列 发布日期 的值不是日期: 20x1"},
      {"无此列=1", "检索表达式中的列名 无此列 不存在"},
      {"=1", "检索表达式第1个字符处有误：缺少列名"},
      {"全文=合同 and or 违约", "检索表达式第11个字符处有误：运算符 or 前后缺少检索条件"},
      {"()", "检索表达式第2个字符处有误：括号内缺少检索条件"},
  };
  for (const Case& c : cases) {
    auto found = db_.Search("chl", c.expression);
    EXPECT_FALSE(found.ok) << c.expression;
    EXPECT_EQ(found.error, c.error) << c.expression;
  }
  EXPECT_EQ(db_.Search("nosuch", "").error, "表 nosuch 不存在");
  // Both sides of the nesting limit: the 101st bracket is refused at its own position, and exactly
  // 100 must still pass.
  std::string deep(101, '(');
  deep += "全文=合同" + std::string(101, ')');
  EXPECT_EQ(db_.Search("chl", deep).error, "检索表达式第101个字符处有误：括号嵌套超过100层");
  std::string fine(100, '(');
  fine += "全文=合同" + std::string(100, ')');
  EXPECT_TRUE(db_.Search("chl", fine).ok);
  EXPECT_EQ(db_.Search("chl", "全文=" + std::string(70000, 'a')).error, "检索表达式过长（超过64KB）");
}

TEST_F(SearchTest, ResultSetsReadFieldsHitsAndExpire) {
  Engine& e = db_.engine();
  ResultInfo info;
  Handle set = e.Search(db_.connection(), &info, "chl", "全文=人民检察院 and 法规标题=%刑法%", "");
  ASSERT_GT(set, 0);
  std::string text;
  ResultInfo again;
  ASSERT_EQ(e.ReopenResult(set, &again, &text), 0);
  EXPECT_EQ(text, "全文=人民检察院 and 法规标题=%刑法%");
  EXPECT_EQ(again.records, 1);
  // Hits are prepared for the long text only; the title's hits below are read without that step.
  EXPECT_EQ(e.PrepareHits(set, "全文"), 0);
  HitInfo hits;
  ASSERT_EQ(e.GetHitInfo(set, &hits, 0, "全文"), 0);
  EXPECT_EQ(hits.hits, 3);
  ASSERT_EQ(e.GetHitInfo(set, &hits, 0, "法规标题"), 0);
  EXPECT_EQ(hits.hits, 1);
  // The number is a position within the result set, not a record id. One record was found, so
  // position 1 is already out of range.
  EXPECT_LT(e.GetHitInfo(set, &hits, 1, "全文"), 0);
  // Pieces of a long value, never splitting a character.
  std::string whole, part;
  std::int64_t offset = 0;
  int n;
  // The offset advances by the bytes returned, not by the 5 asked for. These characters take two
  // bytes each, so a piece holds 4 bytes; stepping by 5 would begin the next one inside a
  // character.
  while ((n = e.ReadFieldPart(set, &part, 0, "全文", offset, 5)) > 0) {
    EXPECT_LE(n, 5);
    whole += part;
    offset += n;
  }
  // Zero means the end of the value and a negative number an error; the loop stops on both, so
  // this tells them apart.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(whole, "人民检察院依法提起公诉。人民检察院人民检察院");
  n = e.ReadField(set, &part, 0, "法规标题", 1023);
  EXPECT_EQ(n, static_cast<int>(part.size()));
  EXPECT_EQ(part, "中华人民共和国刑法修正案（十一）");
  EXPECT_LT(e.ReadField(set, &part, 0, "nosuch", 1023), 0);
  e.FreeResult(set);
  EXPECT_LT(e.ReopenResult(set, &again, &text), 0);
  EXPECT_LT(e.ReadField(set, &part, 0, "法规标题", 1023), 0);
  for (Handle h : {0, -1, 0x7FFFFFFF, 12345}) EXPECT_LT(e.ReopenResult(h, &again, &text), 0);
}

TEST(ResultSets, RandomIdsAndBoundedCache) {
  EngineOptions options;
  options.max_result_sets = 3;
  EngineFixture db(options);
  db.CreateTable("t", "a:char\n");
  std::vector<Handle> ids;
  // The table is empty, yet each search must return a positive handle: a set without records is
  // still a set. With room for three, the fourth and fifth searches push out ids[0] and ids[1].
  for (int i = 0; i < 5; ++i) {
    ResultInfo info;
    Handle h = db.engine().Search(db.connection(), &info, "t", "", "");
    ASSERT_GT(h, 0);
    ids.push_back(h);
  }
  std::string text;
  ResultInfo info;
  EXPECT_LT(db.engine().ReopenResult(ids[0], &info, &text), 0);
  EXPECT_LT(db.engine().ReopenResult(ids[1], &info, &text), 0);
  EXPECT_EQ(db.engine().ReopenResult(ids[4], &info, &text), 0);
  // Not handed out in sequence.
  int sequential = 0;
  for (std::size_t i = 1; i < ids.size(); ++i) sequential += ids[i] == ids[i - 1] + 1;
  // One neighbouring pair out of four is tolerated, since random ids may follow each other by
  // chance.
  EXPECT_LT(sequential, 2);
}

}  // namespace
}  // namespace lawsearch::engine

namespace lawsearch::engine {
namespace {

TEST(Expansion, SynonymsApplyToTheCallingThreadOnly) {
  EngineFixture db;
  db.CreateTable("t", "唯一标志:number:key\n全文:text\n");
  ASSERT_EQ(db.Load("t", {{{"唯一标志", "1"}, {"全文", "签订合同"}}, {{"唯一标志", "2"}, {"全文", "签订契约"}},
                          {{"唯一标志", "3"}, {"全文", "其他"}}}),
            3);
  {
    std::FILE* f = std::fopen((db.dir() + "/system/synonyms.txt").c_str(), "wb");
    // A comment line is no group, even with commas in it.
    std::string line = "合同, 契约,协议\n  # 不用的一组,合同,其他\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
  Engine& e = db.engine();
  EXPECT_EQ(db.Search("t", "全文=合同").records, 1);
  EXPECT_FALSE(e.ExpansionOn(db.connection()));
  e.SetExpansion(db.connection(), true);
  EXPECT_TRUE(e.ExpansionOn(db.connection()));
  // Record 2 is found through 契约, and each of the two records holds one occurrence, hence 2 keys.
  // Record 3 holds only 其他 and would appear if the comment line were read as a group.
  auto expanded = db.Search("t", "全文=合同");
  EXPECT_EQ(expanded.ids, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(expanded.keys, 2);
  // Both start with values opposite to the expected ones, so the checks fail if the thread does
  // not set them. It uses the same connection, which shows that the switch belongs to the thread;
  // join makes the results readable here.
  int other_thread = -1;
  bool other_thread_on = true;
  std::thread([&] {
    other_thread = db.Search("t", "全文=合同").records;
    other_thread_on = e.ExpansionOn(db.connection());
  }).join();
  EXPECT_EQ(other_thread, 1);
  EXPECT_FALSE(other_thread_on);
  e.SetExpansion(db.connection(), false);
  EXPECT_FALSE(e.ExpansionOn(db.connection()));
  EXPECT_EQ(db.Search("t", "全文=合同").records, 1);
}

TEST(Views, SearchEveryMemberAsOne) {
  EngineFixture db;
  db.CreateTable("a", "唯一标志:number:key\n全文:text\n");
  db.CreateTable("b", "唯一标志:number:key\n全文:text\n其他:char\n");
  ASSERT_EQ(db.Load("a", {{{"唯一标志", "1"}, {"全文", "合同"}}, {{"唯一标志", "2"}, {"全文", "无"}}}), 2);
  ASSERT_EQ(db.Load("b", {{{"唯一标志", "3"}, {"全文", "合同合同"}, {"其他", "x"}}}), 1);
  std::string error;
  ASSERT_TRUE(CreateView(db.dir(), "ab", {"a", "b"}, &error)) << error;
  auto found = db.Search("ab", "全文=合同", "-唯一标志");
  EXPECT_EQ(found.ids, (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(found.keys, 3);
  // A column that only one member has can be searched through the view; the error below comes when
  // no member has it.
  EXPECT_EQ(db.Search("ab", "其他=x").ids, (std::vector<std::string>{"3"}));
  EXPECT_EQ(db.Search("ab", "无此列=x").error, "检索表达式中的列名 无此列 不存在");
  Handle list = 0;
  ASSERT_EQ(db.engine().ListObjects(db.connection(), &list, ObjectKind::kTables, "ab", ""), 1);
  ListEntry entry;
  ASSERT_EQ(db.engine().GetListEntry(list, &entry, 0), 0);
  EXPECT_EQ(entry.members, "a,b");
  // The number listed for a view is the sum over its members: 2 records in a and 1 in b.
  EXPECT_EQ(entry.number, 3);
  db.engine().FreeList(list);
}

TEST(Views, ResultSetsNameTheTablesTheyWereSearchedIn) {
  EngineFixture db;
  db.CreateTable("a", "唯一标志:number:key\n全文:text\n");
  db.CreateTable("b", "唯一标志:number:key\n全文:text\n");
  std::string error;
  ASSERT_TRUE(CreateView(db.dir(), "ab", {"a", "b"}, &error)) << error;
  Engine& e = db.engine();
  struct Case {
    const char* searched;
    std::vector<std::string> tables;
  };
  // B is reported as b, the name it was created with; a view is resolved to its members, and a
  // list written with ; keeps the order given.
  const Case cases[] = {{"a", {"a"}}, {"B", {"b"}}, {"ab", {"a", "b"}}, {"b;a", {"b", "a"}}};
  for (const Case& c : cases) {
    ResultInfo info;
    Handle set = e.Search(db.connection(), &info, c.searched, "", "");
    ASSERT_GT(set, 0) << c.searched;
    // The old content must be replaced, not added to.
    std::vector<std::string> tables = {"left over"};
    EXPECT_EQ(e.ResultTables(set, &tables), 0);
    EXPECT_EQ(tables, c.tables) << c.searched;
    e.FreeResult(set);
    EXPECT_LT(e.ResultTables(set, &tables), 0);
  }
  std::vector<std::string> tables;
  for (Handle h : {0, -1, 12345}) EXPECT_LT(e.ResultTables(h, &tables), 0);
}

}  // namespace
}  // namespace lawsearch::engine
