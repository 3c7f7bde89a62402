// The summary paragraph of judgments, over the real engine and over a scripted one.
#include "record/summary_paragraph.h"

#include <gtest/gtest.h>

#include "catalogue/library_schema.h"
#include "engine/engine_dir.h"
#include "engine/new_engine.h"
#include "support/fake_engine.h"
#include "support/installation.h"

namespace lawsearch::record {
namespace {

// Checks which paragraph ExtractSummaryParagraph picks and what it returns when it finds none.
// RealEngine stores judgments in a temporary engine directory and reads them back by Gid or
// through a result set the test holds. Scripted swaps in a fake whose reads can fail or deliver
// nothing, so that piece handling, the number of reads and result sets left open can be observed.
// In both, Summary passes result set 0, which makes the function search for the Gid itself.
constexpr std::uint32_t kFirstGid = 0x07000001;  // the first record of fnl

// A paragraph of `bytes` bytes of the character `fill` (2 bytes), an odd byte as "a".
std::string Paragraph(int bytes, std::string_view fill = "甲") {
  std::string out;
  for (int i = 0; i + 2 <= bytes; i += 2) out += fill;
  if (bytes % 2) out += "a";
  return out;
}

// An installation whose settings name its setup directory, for filter_new.txt.
class Installation : public test_support::Installation {
 public:
  void WriteFilter(const std::string& text) { test_support::WriteBytes(setup() / "weblaw" / "filter_new.txt", text); }
  const frame::SearchToolkit& toolkit() { return ext().m_toolkit; }
};

class RealEngine : public ::testing::Test {
 protected:
  // gtest's ASSERT macros return from the function and cannot stand in a constructor, so after a
  // failed EXPECT the remaining steps still run.
  RealEngine() : engine_(engine::NewEngine()), connection_(*engine_) {
    std::string error;
    EXPECT_TRUE(catalogue::EnsureLibraryTable(dir_.path(), "fnl", &error)) << error;
    EXPECT_GE(engine_->EngineInit(dir_.path()), 0) << engine_->EngineErrorText(256);
    connection_.m_hConnection = engine_->EngineConnect(engine::testing::kAccess);
    EXPECT_NE(connection_.m_hConnection, 0) << engine_->EngineErrorText(256);
    // Add joins its name=value lines with this newline, so a text passed to it must not contain
    // one.
    engine_->SetRecordFormat(connection_.m_hConnection, '\n', "");
  }

  // Appends a judgment whose 全文 is `text`; its Gid.
  std::uint32_t Add(const std::string& text) {
    std::uint32_t gid = kFirstGid + next_++;
    EXPECT_GT(engine_->AppendRecord(connection_.m_hConnection, "fnl",
                                    "唯一标志=" + std::to_string(gid) + "\n案件字号=某号\n全文=" + text),
              0)
        << engine_->EngineErrorText(256);
    return gid;
  }

  std::string Summary(std::uint32_t gid) {
    return ExtractSummaryParagraph(connection_, setup_.toolkit(), "fnl", 0, gid, 0);
  }

  engine::testing::TempEngineDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  frame::EngineConnection connection_;
  Installation setup_;
  std::uint32_t next_ = 0;
};

TEST_F(RealEngine, TakesTheFirstParagraphOfTwoToFourHundredBytes) {
  // The different fills show which paragraph came back. Text is read in pieces of 1023 bytes: 1021
  // bytes of 甲 leave room for "<b" only, so "r>" opens the second piece. In the last case the
  // wanted paragraph starts at byte 3000 + 4 + 100 + 4 = 3108, past three pieces. When no length
  // fits, the first ended paragraph is taken, even an empty one.
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"150, 250, 300", Paragraph(150, "甲") + "<br>" + Paragraph(250, "乙") + "<br>" + Paragraph(300, "丙") + "<br>",
       Paragraph(250, "乙")},
      {"the limits are in", Paragraph(199, "甲") + "<br>" + Paragraph(401, "乙") + "<br>" + Paragraph(200, "丙") + "<br>",
       Paragraph(200, "丙")},
      {"the upper limit", Paragraph(401, "甲") + "<br>" + Paragraph(400, "乙") + "<br>", Paragraph(400, "乙")},
      {"all longer: the first", Paragraph(500, "甲") + "<br>" + Paragraph(450, "乙") + "<br>", Paragraph(500, "甲")},
      {"an unended last stretch is no paragraph", Paragraph(500, "甲") + "<br>" + Paragraph(300, "乙"),
       Paragraph(500, "甲")},
      {"a break at the start: none", "<br>" + Paragraph(500, "甲") + "<br>", ""},
      {"no break: none", Paragraph(300, "甲"), ""},
      {"a break across two pieces", Paragraph(1021, "甲") + "<br>" + Paragraph(250, "乙") + "<br>", Paragraph(250, "乙")},
      {"far into the text", Paragraph(3000, "甲") + "<br>" + Paragraph(100, "丙") + "<br>" + Paragraph(260, "乙") + "<br>",
       Paragraph(260, "乙")},
  };
  for (const Case& c : cases) EXPECT_EQ(Summary(Add(c.text)), c.expected) << c.name;
}

TEST_F(RealEngine, FiltersTheSummaryWithFilterNew) {
  setup_.WriteFilter("（注\n）\n");
  // The two filter lines are the start and end of a stretch to cut. The paragraph has 240 bytes
  // with the note and 230 without, both within the limits, so filtering does not alter the choice.
  std::string paragraph = Paragraph(230, "乙") + "（注：略）";
  std::uint32_t gid = Add(Paragraph(100) + "<br>" + paragraph + "<br>");
  EXPECT_EQ(Summary(gid), Paragraph(230, "乙"));
}

TEST_F(RealEngine, SaysWhyThereIsNoSummary) {
  Add(Paragraph(250) + "<br>");
  EXPECT_EQ(Summary(kFirstGid + 99), kResultEmpty);
  EXPECT_EQ(ExtractSummaryParagraph(connection_, setup_.toolkit(), "nosuchlib", 0, kFirstGid, 0), kSearchFailed);
}

TEST_F(RealEngine, ReadsARecordOfAGivenResultSetAndLeavesItOpen) {
  std::uint32_t first = Add(Paragraph(250, "甲") + "<br>");
  std::uint32_t second = Add(Paragraph(250, "乙") + "<br>");
  engine::ResultInfo info;
  engine::Handle set = engine_->Search(connection_.m_hConnection, &info, "fnl",
                                       "唯一标志=" + std::to_string(first) + "," + std::to_string(second), "+唯一标志");
  ASSERT_GT(set, 0) << engine_->EngineErrorText(256);
  ASSERT_EQ(info.records, 2);
  const frame::SearchToolkit& toolkit = setup_.toolkit();
  // Positions count from 0 in ascending Gid order, so 1 is the second judgment; 2 and -1 lie
  // outside the set and fall back to its first record.
  EXPECT_EQ(ExtractSummaryParagraph(connection_, toolkit, "fnl", 1, 0, set), Paragraph(250, "乙"));
  EXPECT_EQ(ExtractSummaryParagraph(connection_, toolkit, "fnl", 2, 0, set), Paragraph(250, "甲"));
  EXPECT_EQ(ExtractSummaryParagraph(connection_, toolkit, "fnl", -1, 0, set), Paragraph(250, "甲"));
  std::string expression;
  EXPECT_GE(engine_->ReopenResult(set, &info, &expression), 0);
  engine_->FreeResult(set);
  EXPECT_EQ(ExtractSummaryParagraph(connection_, toolkit, "fnl", 0, 0, set), kSearchFailed);
}

// A fake engine that finds its table's records for any expression and whose reads can
// be made to fail.
class ScriptedEngine : public lawsearch::testing::FakeEngine {
 public:
  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view tables,
                        std::string_view expression, std::string_view sort) override {
    last_expression = expression;
    return FakeEngine::Search(connection, info, tables, "", sort);
  }
  int ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                    std::int64_t offset, int max_bytes) override {
    // Counted before the failure checks, so a failing read counts too.
    ++reads;
    if (fail_from >= 0 && offset >= fail_from) return -1;
    if (count_without_bytes) {
      out->clear();
      return 5;
    }
    return FakeEngine::ReadFieldPart(result, out, record, field, offset, max_bytes);
  }

  std::string last_expression;
  std::int64_t fail_from = -1;      // reads from this offset on fail
  bool count_without_bytes = false;  // reads claim bytes and give none
  int reads = 0;
};

class Scripted : public ::testing::Test {
 protected:
  Scripted() : connection_(engine_) { connection_.m_hConnection = engine_.EngineConnect(""); }

  void SetText(const std::string& text) {
    engine_.tables = {{"fnl", 1, "", {"唯一标志", "全文"}, {{{"唯一标志", std::to_string(kFirstGid)}, {"全文", text}}}}};
  }
  std::string Summary() { return ExtractSummaryParagraph(connection_, setup_.toolkit(), "fnl", 0, kFirstGid, 0); }

  ScriptedEngine engine_;
  frame::EngineConnection connection_;
  Installation setup_;
};

TEST_F(Scripted, SearchesTheGidAndReleasesTheSetOnEveryPath) {
  SetText(Paragraph(250) + "<br>");
  EXPECT_EQ(Summary(), Paragraph(250));
  EXPECT_EQ(engine_.last_expression, "唯一标志=117440513");
  EXPECT_EQ(engine_.open_results(), 0u);

  engine_.fail_from = 0;
  EXPECT_EQ(Summary(), kReadFailed);
  EXPECT_EQ(engine_.open_results(), 0u);

  // fail_from is still 0 here: with no record found nothing is read, so the empty result is
  // reported and not a read failure.
  engine_.tables[0].records.clear();
  EXPECT_EQ(Summary(), kResultEmpty);
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(Scripted, JoinsPiecesThatEndInsideACharacter) {
  // The first 1023-byte piece ends with the lead byte of the 61st 乙.
  std::string text = Paragraph(900, "甲") + "<br>" + Paragraph(250, "乙") + "<br>";
  // 904 bytes precede the 乙 run, so 119 of its bytes, an odd number, fit into the first piece; the
  // pieces must be joined as bytes to make the character whole again.
  SetText(text);
  EXPECT_EQ(Summary(), Paragraph(250, "乙"));
}

TEST_F(Scripted, AFailedOrEmptyReadEndsTheReading) {
  SetText(Paragraph(1500) + "<br>" + Paragraph(250) + "<br>");
  // The read at offset 0 succeeds but holds no break, so a second one is needed; that one fails
  // and is not retried, which gives 2 reads.
  engine_.fail_from = 1;
  EXPECT_EQ(Summary(), kReadFailed);
  EXPECT_EQ(engine_.reads, 2);
  EXPECT_EQ(engine_.open_results(), 0u);

  engine_.fail_from = -1;
  // The count of 5 comes with an empty string. A reader that went by the count alone would go on
  // without getting any text, so the missing bytes must end the loop after one read.
  engine_.count_without_bytes = true;
  engine_.reads = 0;
  EXPECT_EQ(Summary(), "");
  EXPECT_EQ(engine_.reads, 1);
}

}  // namespace
}  // namespace lawsearch::record
