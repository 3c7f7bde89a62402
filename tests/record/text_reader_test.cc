// The record text reader over the real engine: by Gid unmarked, from a held result set
// with the set's full-text keywords marked, failure texts; and over a scripted engine:
// the sets it opens itself released on every path.
#include "record/text_reader.h"

#include <gtest/gtest.h>

#include "engine/engine_admin.h"
#include "marks.h"
#include "support/library_engine.h"
#include "record/field_readers.h"
#include "scripted_engine.h"

namespace lawsearch::record {
namespace {

using test_support::LibraryEngine;
using testing::Mark;
using testing::ScriptedConnection;
using testing::ScriptedEngine;

std::string FailureScript(std::string_view reason) {
  return "<script language=javascript>m_ErrorInfo=\"查询失败:.原因:" + std::string(reason) + "系统将退出\";</script>";
}

class TextReader : public LibraryEngine {
 protected:
  void SetUp() override {
    Open({"chl", "fnl", "cas"});
    Append("chl", "唯一标志=5\n法规标题=中华人民共和国合同法\n全文=合同违约。<br>合同");
    Append("chl", "唯一标志=6\n法规标题=劳动合同法\n全文=劳动合同");
  }
  RecordText Read(std::string_view library, int position, std::int32_t gid, engine::Handle set) {
    return ReadRecordText(connection_, toolkit_, library, position, gid, set);
  }
};

TEST_F(TextReader, ByGidReadsTheRecordUnmarked) {
  RecordText read = Read("chl", 1, 5, 0);
  EXPECT_EQ(read.text, "合同违约。<br>合同");
  EXPECT_EQ(read.records, 1);
  EXPECT_EQ(read.gid, "5");

  read = Read("chl", 0, 7, 0);
  EXPECT_EQ(read.text, kResultEmpty);
  EXPECT_EQ(read.records, 0);
  EXPECT_EQ(read.gid, "");
}

TEST_F(TextReader, FromAHeldSetMarksItsFullTextKeywords) {
  engine::Handle set = Search("chl", "全文=合同 and 违约");
  RecordText read = Read("chl", 0, 0, set);
  EXPECT_EQ(read.text, Mark("合同", 0, 0, 1) + Mark("违约", 3, 0, 0) + "。<br>" + Mark("合同", 0, 1, 0));
  EXPECT_EQ(read.records, 1);
  EXPECT_EQ(read.gid, "5");
  // The set stays open for the page that holds it.
  engine::ResultInfo info;
  std::string expression;
  EXPECT_EQ(engine_->ReopenResult(set, &info, &expression), 0);

  // A position beyond the set's records reads its first record.
  set = Search("chl", "全文=合同");
  EXPECT_EQ(Read("chl", 1, 0, set).text, "劳动" + Mark("合同", 0, 0, 0));
  for (int position : {2, 99, -1}) {
    read = Read("chl", position, 0, set);
    EXPECT_EQ(read.gid, "5") << position;
    EXPECT_EQ(read.records, 2) << position;
  }

  // No full-text condition: nothing to mark.
  set = Search("chl", "法规标题=%合同%");
  EXPECT_EQ(Read("chl", 0, 0, set).text, "合同违约。<br>合同");
}

TEST_F(TextReader, MarksTakeTheColourSetting) {
  engine::Handle set = Search("chl", "全文=劳动");
  SetSetting("fontcolor", "FFFFFF");
  EXPECT_EQ(Read("chl", 0, 0, set).text,
            Mark("劳动", 0, 0, 0, "<font color=#ffffff><span style=\"background-color: #000080\">", "</span></font>") +
                "合同");
  SetSetting("fontcolor", "0000FF");
  EXPECT_EQ(Read("chl", 0, 0, set).text, Mark("劳动", 0, 0, 0, "<font color=#0000ff>") + "合同");
}

TEST_F(TextReader, AFailedSearchOrAGoneSetGivesTheFailureScript) {
  EXPECT_EQ(Read("nosuch", 0, 5, 0).text, FailureScript("表 nosuch 不存在"));
  engine::Handle set = Search("chl", "全文=合同");
  engine_->FreeResult(set);
  RecordText read = Read("chl", 0, 0, set);
  EXPECT_EQ(read.text, FailureScript("检索结果已失效，请重新检索"));
  EXPECT_EQ(read.records, 0);
  // The engine's text cannot end the script string or the script.
  read = Read("a\"b</script>", 0, 5, 0);
  const std::string_view start = "<script language=javascript>m_ErrorInfo=\"", end = "\";</script>";
  ASSERT_TRUE(read.text.starts_with(start) && read.text.ends_with(end)) << read.text;
  std::string value = read.text.substr(start.size(), read.text.size() - start.size() - end.size());
  EXPECT_NE(value.find("a\\\"b<\\/script>"), std::string::npos) << read.text;
  EXPECT_EQ(value.find("</"), std::string::npos) << read.text;
  for (std::size_t q = value.find('"'); q != std::string::npos; q = value.find('"', q + 1)) {
    EXPECT_EQ(value[q - 1], '\\') << read.text;
  }
}

// ID numbers of judgments are masked by the library the record belongs to, whatever
// library the request names.
TEST_F(TextReader, MasksIdNumbersByTheTablesOfTheSet) {
  constexpr std::int32_t kFnlGid = 0x07000001, kCasGid = 0x02000001;
  const std::string id = "原告张三，身份证号码：11010119900101123X，诉称";
  const std::string masked = "原告张三，身份证号码：××××X，诉称";
  Append("fnl", "唯一标志=" + std::to_string(kFnlGid) + "\n案例标题=买卖合同纠纷案\n全文=" + id + "合同违约");
  Append("cas", "唯一标志=" + std::to_string(kCasGid) + "\n案例标题=公报案例\n全文=" + id);
  Append("chl", "唯一标志=7\n法规标题=样式\n全文=" + id);
  std::string error;
  ASSERT_TRUE(engine::CreateView(dir_.path(), "anli", {"cas", "fnl"}, &error)) << error;

  struct Case {
    const char* name;
    const char* library;  // as the request names it
    std::int32_t gid;
    const char* table;  // searched for a held set; none: read by Gid
    const char* expression;
    std::string text;
  };
  const Case cases[] = {
      {"judgment by Gid", "fnl", kFnlGid, nullptr, nullptr, masked + "合同违约"},
      {"judgment by Gid, code in capitals", "FNL", kFnlGid, nullptr, nullptr, masked + "合同违约"},
      {"gazette case by Gid", "cas", kCasGid, nullptr, nullptr, masked},
      {"judgment through a set of its library, page naming chl", "chl", 0, "fnl", "全文=违约",
       masked + "合同" + Mark("违约", 0, 0, 0)},
      {"judgment through a view of case libraries", "chl", 0, "anli", "全文=张三",
       "原告" + Mark("张三", 0, 0, 0) + masked.substr(8)},
      {"law by Gid", "chl", 7, nullptr, nullptr, id},
      {"law through a set of chl, page naming fnl", "fnl", 0, "chl", "唯一标志=7", id},
  };
  for (const Case& c : cases) {
    engine::Handle set = c.table ? Search(c.table, c.expression) : 0;
    EXPECT_EQ(Read(c.library, 0, c.gid, set).text, c.text) << c.name;
  }
}

TEST(TextReaderPaths, ReleasesTheSetItOpensOnEveryPath) {
  std::string long_text(3000, 'x');
  ScriptedEngine fake;
  fake.fail_from_offset = 2000;
  fake.tables = {{"chl", 1, "", {}, {{{"唯一标志", "5"}, {"全文", "合同"}}}},
                 {"lar", 0, "", {}, {}},
                 {"cas", 1, "", {}, {{{"唯一标志", "5"}, {"全文", long_text}}}},
                 {"fnl", 1, "", {}, {{{"全文", "无标志"}}}}};
  ScriptedConnection c(fake);
  frame::Settings settings("");
  frame::SearchToolkit toolkit(settings);
  struct Case {
    const char* library;
    std::string text;
  };
  const Case cases[] = {
      {"chl", "合同"},
      {"lar", std::string(kResultEmpty)},
      {"cas", std::string(kReadFailed)},  // a later piece of the text fails
      {"fnl", std::string(kReadFailed)},  // the record has no 唯一标志
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ReadRecordText(c.connection, toolkit, k.library, 0, 5, 0).text, k.text) << k.library;
    EXPECT_EQ(fake.open_results(), 0u) << k.library;
  }
  // A set given by handle is the caller's and stays open.
  engine::ResultInfo info;
  engine::Handle set = fake.Search(c.connection.m_hConnection, &info, "chl", "", "");
  EXPECT_EQ(ReadRecordText(c.connection, toolkit, "chl", 0, 0, set).text, "合同");
  EXPECT_EQ(fake.open_results(), 1u);
}

}  // namespace
}  // namespace lawsearch::record
