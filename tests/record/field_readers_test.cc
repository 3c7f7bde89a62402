// The field readers over the real engine (values by kind, codes in any case, long
// texts whole) and over a scripted engine (pieces cut inside a character, read errors,
// result sets released on every path).
#include "record/field_readers.h"

#include <gtest/gtest.h>

#include "scripted_engine.h"
#include "support/library_engine.h"

namespace lawsearch::record {
namespace {

using test_support::LibraryEngine;
using testing::ScriptedConnection;
using testing::ScriptedEngine;

// A text of more than three pieces of 1023 bytes: double-byte characters with markup.
std::string LongText() {
  std::string text = "a";
  for (int i = 0; i < 1600; ++i) text += i % 100 == 99 ? "。<br>" : "合";
  return text;
}

constexpr std::int32_t kFnlGid = 0x07000001;

class FieldReaders : public LibraryEngine {
 protected:
  void SetUp() override {
    Open({"chl", "fnl"});
    Append("chl", "唯一标志=5\n法规标题=中华人民共和国合同法\n类别=#0102#05#\n发布部门=0102\n全文=" + LongText());
    Append("chl", "唯一标志=6\n法规标题=中华人民共和国民法典\n类别=#03#\n全文=短");
    Append("fnl", "唯一标志=" + std::to_string(kFnlGid) + "\n案例标题=某某买卖合同纠纷案\n全文=判决如下");
  }
};

TEST_F(FieldReaders, ByGidReadEachKindFromTheLibraryOfTheGid) {
  struct Case {
    std::int32_t gid;
    const char* code;
    std::string value;
  };
  const Case cases[] = {
      {5, "name", "中华人民共和国合同法"},
      {5, "NAME", "中华人民共和国合同法"},
      {5, "Sort_ID", "0102"},       // list: its first code
      {6, "sort_id", "03"},
      {5, "fdep_id", ""},           // list without "#" after its first byte
      {5, "fulltext", LongText()},  // text: whole, in pieces
      {6, "fulltext", "短"},
      {5, "gid", "5"},
      {kFnlGid, "name", "某某买卖合同纠纷案"},
      {0x0A000005, "name", ""},  // no library has the prefix 0x0A
      {-1, "name", ""},
      {7, "name", ""},           // no such record
      {5, "nosuch", ""},         // no such field
      {5, "法规标题", ""},       // a column name is no field code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFieldByGid(connection_, c.gid, c.code), c.value) << c.gid << " " << c.code;
  }
}

TEST_F(FieldReaders, ByQueryReadTheFirstMatchOfTheLibraryNamed) {
  struct Case {
    const char* expression;
    const char* library;
    const char* code;
    std::string value;
  };
  const Case cases[] = {
      {"法规标题=%中华人民共和国%", "chl", "name", "中华人民共和国合同法"},
      {"法规标题=%民法%", "chl", "SORT_ID", "03"},
      {"全文=判决", "fnl", "name", "某某买卖合同纠纷案"},
      {"法规标题=%合同%", "chl", "fulltext", LongText()},
      {"法规标题=%无此%", "chl", "name", ""},
      {"法规标题=%合同%", "", "name", ""},
      {"法规标题=%合同%", "nosuch", "name", ""},
      {"法规标题=%合同%", "lar", "name", ""},  // in the catalogue, not in the engine
      {"法规标题=(", "chl", "name", ""},      // the search fails
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFieldByQuery(connection_, c.expression, c.library, c.code), c.value)
        << c.expression << " " << c.library << " " << c.code;
  }
}

TEST_F(FieldReaders, RecordFieldReadsTheRawValueFromAHeldSet) {
  engine::Handle set = Search("chl", "唯一标志=5");
  std::string value = "left over";
  EXPECT_TRUE(ReadRecordField(*engine_, set, "text", "全文", 0, &value));
  EXPECT_EQ(value, LongText());
  EXPECT_TRUE(ReadRecordField(*engine_, set, "list", "类别", 0, &value));
  EXPECT_EQ(value, "#0102#05#");
  EXPECT_TRUE(ReadRecordField(*engine_, set, "char", "法规标题", 0, &value));
  EXPECT_EQ(value, "中华人民共和国合同法");
  value = "left over";
  EXPECT_FALSE(ReadRecordField(*engine_, set, "char", "法规标题", 1, &value));
  EXPECT_EQ(value, "");
  value = "left over";
  EXPECT_FALSE(ReadRecordField(*engine_, set, "text", "无此列", 0, &value));
  EXPECT_EQ(value, "");
  value = "left over";
  EXPECT_FALSE(ReadRecordField(*engine_, 0, "char", "法规标题", 0, &value));
  EXPECT_EQ(value, "");
  engine_->FreeResult(set);
  EXPECT_FALSE(ReadRecordField(*engine_, set, "text", "全文", 0, &value));
}

// The scripted engine cuts pieces byte-wise, as an engine may.
TEST(FieldPieces, APieceCutInsideACharacterLeavesItsFirstByteToTheNextPiece) {
  const std::string chars(1200, 'x');
  std::string hanzi;
  for (int i = 0; i < 600; ++i) hanzi += "中";  // the byte at 1022 is a lead byte
  const std::string lone_lead = std::string(1022, 'a') + "\x81" + "xyz";  // a lead byte standing alone at 1022

  ScriptedEngine fake;
  fake.tables = {{"chl", 3, "", {}, {{{"全文", hanzi}}, {{"全文", lone_lead}}, {{"全文", chars}}}}};
  ScriptedConnection c(fake);
  engine::ResultInfo info;
  engine::Handle set = fake.Search(c.connection.m_hConnection, &info, "chl", "", "");
  ASSERT_GT(set, 0);

  struct Case {
    int record;
    const char* kind;
    std::string value;
  };
  const Case cases[] = {
      {0, "text", hanzi},
      {1, "text", lone_lead},
      {2, "text", chars},
      {0, "char", hanzi.substr(0, 1022)},  // one piece, cut back to whole characters
      {1, "char", lone_lead.substr(0, 1022)},
      {2, "char", chars.substr(0, 1023)},
  };
  for (const Case& k : cases) {
    std::string value;
    EXPECT_TRUE(ReadRecordField(fake, set, k.kind, "全文", k.record, &value)) << k.record << " " << k.kind;
    EXPECT_EQ(value, k.value) << k.record << " " << k.kind;
  }
  fake.FreeResult(set);
}

TEST(FieldPieces, AFailedPieceEndsTheReadWithAnEmptyValue) {
  ScriptedEngine fake;
  fake.fail_from_offset = 1000;  // the second piece of a long text
  fake.tables = {{"chl", 2, "", {}, {{{"唯一标志", "5"}, {"全文", LongText()}}, {{"唯一标志", "6"}, {"全文", "短"}}}}};
  ScriptedConnection c(fake);
  engine::ResultInfo info;
  engine::Handle set = fake.Search(c.connection.m_hConnection, &info, "chl", "", "");
  std::string value = "left over";
  EXPECT_FALSE(ReadRecordField(fake, set, "text", "全文", 0, &value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(ReadRecordField(fake, set, "text", "全文", 1, &value));  // one piece: no later one
  EXPECT_EQ(value, "短");
  fake.FreeResult(set);

  EXPECT_EQ(ReadFieldByGid(c.connection, 5, "fulltext"), kReadFailed);
  EXPECT_EQ(ReadFieldByQuery(c.connection, "唯一标志=5", "chl", "fulltext"), "");
  EXPECT_EQ(fake.open_results(), 0u);
}

TEST(FieldPieces, ReadersReleaseTheirSetOnEveryPath) {
  ScriptedEngine fake;
  fake.tables = {{"chl", 1, "", {}, {{{"唯一标志", "5"}, {"法规标题", "合同法"}, {"类别", "#01#"}}}},
                 {"fnl", 0, "", {}, {}}};
  ScriptedConnection c(fake);
  struct Case {
    std::int32_t gid;
    const char* code;
    std::string by_gid;
    std::string by_query;
  };
  const Case cases[] = {
      {5, "name", "合同法", "合同法"},
      {5, "sort_id", "01", "01"},
      {5, "fulltext", kReadFailed.data(), ""},  // the record lacks the column: a read error
      {5, "fwzh", kReadFailed.data(), ""},
      {kFnlGid, "name", "", ""},  // no record
  };
  for (const Case& k : cases) {
    const char* library = k.gid == kFnlGid ? "fnl" : "chl";
    EXPECT_EQ(ReadFieldByGid(c.connection, k.gid, k.code), k.by_gid) << k.gid << " " << k.code;
    EXPECT_EQ(fake.open_results(), 0u) << k.gid << " " << k.code;
    EXPECT_EQ(ReadFieldByQuery(c.connection, "any", library, k.code), k.by_query) << k.gid << " " << k.code;
    EXPECT_EQ(fake.open_results(), 0u) << k.gid << " " << k.code;
  }
}

}  // namespace
}  // namespace lawsearch::record
