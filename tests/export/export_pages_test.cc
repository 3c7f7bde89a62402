// The download commands over the real engine, reached through the command table: the
// response headers and their order, the file name, the contents of every format, the
// header block, the English clean-up, the gates that run first and the answers to a Gid
// no record carries and to hostile input.
#include "export/pages/export_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "commands/dispatch.h"
#include "export/download_name.h"
#include "search/result_engine.h"
#include "text/convert.h"

namespace lawsearch::exporting {
namespace {

// The download commands are given a Gid and no library name, so the number itself has to lead to
// the library. Small numbers such as 1 to 4 belong to chl, 0x01000001 to lar and 0x08000001 to
// eng, and SetUp must store each record in the library its number stands for.
constexpr std::string_view kEngGid = "134217729";  // 0x08000001
constexpr std::string_view kLarGid = "16777217";   // 0x01000001

// Each test gets its own fixture, so a filter file, allow list or startup error set in one test
// does not reach the next. Within a test, the Call invocations share the same ext() and engine_,
// so such settings last from one call to the next.
class ExportPages : public search::testing::ResultEngine {
 protected:
  void SetUp() override {
    // The directory has to exist first: an ofstream creates none, and its failed open would go
    // unnoticed here, leaving the tests without filters.
    std::filesystem::create_directories(dir_.path() + "/weblaw");
    // filter.txt cuts "CUTOLD", filter_new.txt cuts "CUTNEW" (a start marker without an end
    // marker removes every occurrence).
    std::ofstream(dir_.path() + "/weblaw/filter.txt", std::ios::binary) << "CUTOLD\n\n";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // any command runs.
    std::ofstream(dir_.path() + "/weblaw/filter_new.txt", std::ios::binary) << "CUTNEW\n\n";
    Open({"chl", "lar", "eng"});
    // Record 1 carries both filter markers, a CR LF pair and a run of three line feeds, so one
    // text shows which filter and which line rule a format used. The "#" signs in the category and
    // department let the header test show that only XA01 and D01 come out.
    AppendFields("chl", {{"唯一标志", "1"},
                         {"法规标题", "中华人民共和国合同法"},
                         {"类别", "XA01#"},
                         {"发文字号", "主席令第15号"},
                         {"发布部门", "#D01#D02#"},
                         {"发布日期", "1999.03.15"},
                         {"全文", "第一条CUTOLD　总则CUTNEW\r\nb\n\n\nc"}});
    // Has no 全文 at all: the case of a document whose download is the header block alone.
    AppendFields("chl", {{"唯一标志", "2"}, {"法规标题", "空"}, {"类别", "XB02#"}});
    // The title mixes a quote, a line break, a semicolon, path steps and percent signs, the
    // characters that could end or split the file name in a header.
    AppendFields("chl", {{"唯一标志", "3"},
                         {"法规标题", "a\"b\r\nSet-Cookie: x=1;../../c%d%s"},
                         {"全文", "正文"}});
    AppendFields("chl", {{"唯一标志", "4"}, {"法规标题", "长"}, {"全文", big_text_}});
    // Holds the same breaks and wide space as the eng record, so a difference in the output can
    // come only from the library.
    AppendFields("lar", {{"唯一标志", std::string(kLarGid)}, {"法规标题", "地方"}, {"全文", "甲<BR>　乙&lt;BR&gt;"}});
    AppendFields("eng", {{"唯一标志", std::string(kEngGid)}, {"法规标题", "Contract Law"},
                         {"全文", "Article 1<BR>　Text&lt;BR&gt;\nmore"}});
  }

  // The query starts with the bare command name, followed by its arguments. Going through Dispatch
  // means that argument checks and gates run as well, not just the export code.
  frame::Response Call(std::string_view query, std::string_view address = "127.0.0.1") {
    frame::Request request;
    request.method = "GET";
    request.query = std::string(query);
    request.server_variables["REMOTE_ADDR"] = std::string(address);
    return commands::Dispatch(ext(), request);
  }

  // Compares names exactly, including case, and returns the first match. The "(none)" result keeps
  // an absent header apart from one with an empty value.
  static std::string Header(const frame::Response& r, std::string_view name) {
    for (const auto& [n, v] : r.headers) {
      if (n == name) return v;
    }
    return "(none)";
  }

  // A download: status 200, the legacy type, the disposition, the length, in that order.
  static void ExpectDownload(const frame::Response& r, std::string_view type, std::string_view file_name) {
    ASSERT_EQ(r.status, 200) << r.body;
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on to its own checks.
    ASSERT_EQ(r.headers.size(), 3u);
    EXPECT_EQ(r.headers[0].first, "Content-Type");
    EXPECT_EQ(r.headers[0].second, type);
    EXPECT_EQ(r.headers[1].first, "Content-Disposition");
    EXPECT_TRUE(r.headers[1].second.starts_with("attachment;filename=\"" + std::string(file_name) + "\";filename*=UTF-8''"))
        << r.headers[1].second;
    EXPECT_EQ(r.headers[2].first, "Content-Length");
    EXPECT_EQ(r.headers[2].second, std::to_string(r.body.size()));
  }

  // Initialised when the fixture is constructed, which is before SetUp stores it in record 4.
  std::string big_text_ = std::string(2 * 1024 * 1024, 'x') + "\n\n尾";
};

TEST_F(ExportPages, PlainTextFormats) {
  // Everything but 1, 2 and 4 means plain text; the last two values are the ends of the 32-bit
  // range, which must still be accepted as numbers.
  for (std::string_view made : {"0", "3", "5", "-7", "2147483647", "-2147483648"}) {
    const frame::Response r = Call("ExportDocument&gid=1&made=" + std::string(made));
    ExpectDownload(r, "QZTR/LAWFILE", "中华人民共和国合同法.txt");
    // filter.txt applies, filter_new.txt does not; CR LF pairs go, the run of three line
    // feeds ends as one CR LF.
    EXPECT_EQ(r.body, "第一条　总则CUTNEWb\r\nc") << made;
  }
}

TEST_F(ExportPages, TextWithHeaderBlock) {
  frame::Response r = Call("ExportDocumentSfx&gid=1");
  ExpectDownload(r, "QZTR/LAWFILE", "中华人民共和国合同法.doc");
  // The block follows the first character, 第. Unlike plain text, this form keeps the CR LF pair,
  // and the three line feeds before "c" become CR CR LF.
  EXPECT_EQ(r.body,
            "第[法规名称]中华人民共和国合同法\r\n[法规分类]XA01\r\n[发文字号]主席令第15号\r\n"
            "[发布部门]D01\r\n[发布日期]1999.03.15\r\n[正文]\r\n一条　总则CUTNEW\r\nb\r\r\nc");
  r = Call("ExportDocumentSfx&gid=2");
  ExpectDownload(r, "QZTR/LAWFILE", "空.doc");
  EXPECT_TRUE(r.body.starts_with("[法规名称]空\r\n[法规分类]XB02\r\n")) << r.body;
  EXPECT_TRUE(r.body.ends_with("[正文]\r\n")) << r.body;
}

TEST_F(ExportPages, EnglishDocumentsLoseBreaksAndWideSpaces) {
  frame::Response r = Call("ExportDocument&gid=" + std::string(kEngGid) + "&made=0");
  ExpectDownload(r, "QZTR/LAWFILE", "Contract Law.txt");
  // The wide space turns into an ordinary one, both spellings of the break vanish, and the single
  // line feed becomes CR LF.
  EXPECT_EQ(r.body, "Article 1 Text\r\nmore");
  // Other libraries keep them.
  r = Call("ExportDocument&gid=" + std::string(kLarGid) + "&made=0");
  EXPECT_EQ(r.body, "甲<BR>　乙&lt;BR&gt;");
}

TEST_F(ExportPages, WordForms) {
  const frame::Response doc = Call("ExportDocument&gid=1&made=1");
  ExpectDownload(doc, "QZTR/LAWFILE", "中华人民共和国合同法.doc");
  const frame::Response htm = Call("ExportDocument&gid=1&made=2");
  ExpectDownload(htm, "QZTR/LAWFILE", "中华人民共和国合同法.htm");
  EXPECT_EQ(doc.body, htm.body);
  const frame::Response xml = Call("ExportDocument&gid=1&made=4");
  ExpectDownload(xml, "QZTR/LAWFILE", "中华人民共和国合同法.xml");
  // The declaration opens the file; a word processor reads it as text otherwise.
  EXPECT_TRUE(xml.body.starts_with("<?xml")) << xml.body.substr(0, 40);
  // The .htm answer needs no turn here, since its body was just found equal to the .doc one.
  for (const frame::Response* r : {&doc, &xml}) {
    // filter_new.txt applies to the whole text before the conversion (which applies
    // filter.txt only to the lines of the title area and the note).
    EXPECT_NE(r->body.find("总则"), std::string::npos);
    EXPECT_EQ(r->body.find("CUTNEW"), std::string::npos);
  }
  const frame::Response docx = Call("ExportDocx&gid=1");
  ExpectDownload(docx, "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                 "中华人民共和国合同法.docx");
  EXPECT_TRUE(docx.body.starts_with("PK\x03\x04")) << "a zip package";
}

TEST_F(ExportPages, EnglishCleanupInEveryForm) {
  for (std::string_view made : {"1", "2", "4"}) {
    const frame::Response r = Call("ExportDocument&gid=" + std::string(kEngGid) + "&made=" + std::string(made));
    ASSERT_EQ(r.status, 200) << made;
    EXPECT_NE(r.body.find("Article 1"), std::string::npos) << made;
    for (std::string_view gone : {"<BR>", "　", "&lt;BR&gt;"}) EXPECT_EQ(r.body.find(gone), std::string::npos) << made << " " << gone;
  }
}

TEST_F(ExportPages, TwoMegabyteTextInTheWordForms) {
  for (std::string_view query : {"ExportDocument&gid=4&made=1", "ExportDocument&gid=4&made=4", "ExportDocx&gid=4"}) {
    const frame::Response r = Call(query);
    ASSERT_EQ(r.status, 200) << query;
    // The package is compressed and 2 MiB of one letter shrinks to very little, so only a low
    // floor applies to it; the other forms must be larger than the text they carry.
    EXPECT_GT(r.body.size(), query.ends_with("Docx&gid=4") ? 1000u : big_text_.size()) << query;
    EXPECT_EQ(Header(r, "Content-Length"), std::to_string(r.body.size()));
  }
}

TEST_F(ExportPages, UnknownRecordAnswersAnErrorNotAFile) {
  // A Gid of a known library no record carries, one of no library, and a negative one.
  for (std::string_view gid : {"99", "1073741825", "-1"}) {
    for (std::string query : {"ExportDocument&made=1&gid=", "ExportDocument&made=0&gid=", "ExportDocumentSfx&gid=",
                              "ExportDocx&gid="}) {
      const frame::Response r = Call(query + std::string(gid));
      EXPECT_EQ(r.status, 404) << query << gid;
      EXPECT_EQ(Header(r, "Content-Disposition"), "(none)");
      EXPECT_EQ(Header(r, "Content-Type"), "text/html; charset=GBK");
      EXPECT_NE(r.body.find("不存在"), std::string::npos) << r.body;
    }
  }
  // Error paths must free their result sets too; a handle left open would show up here.
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ExportPages, FailedReadAnswersAnErrorNotAFile) {
  engine_.fail_reads = true;
  for (std::string_view query : {"ExportDocument&gid=1&made=0", "ExportDocument&gid=1&made=4", "ExportDocumentSfx&gid=1",
                                 "ExportDocx&gid=1"}) {
    const frame::Response r = Call(query);
    // A record that exists but cannot be read gives 500, which keeps it apart from the 404 for an
    // unknown Gid.
    EXPECT_EQ(r.status, 500) << query;
    EXPECT_EQ(Header(r, "Content-Disposition"), "(none)") << query;
    EXPECT_NE(r.body.find("读数据出错"), std::string::npos) << r.body;
  }
  engine_.fail_reads = false;
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ExportPages, MalformedArgumentsAreRefusedByTheTable) {
  // In order: a number beyond 32 bits, a missing made, a Gid that is no number, no arguments, and
  // digits followed by a letter.
  for (std::string_view query : {"ExportDocument&gid=1&made=99999999999", "ExportDocument&gid=1",
                                 "ExportDocument&gid=abc&made=1", "ExportDocumentSfx", "ExportDocx&gid=1x"}) {
    const frame::Response r = Call(query);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_EQ(Header(r, "Content-Disposition"), "(none)") << query;
  }
}

TEST_F(ExportPages, HostileTitleMakesASafeName) {
  for (std::string_view query : {"ExportDocument&gid=3&made=0", "ExportDocumentSfx&gid=3"}) {
    const frame::Response r = Call(query);
    ASSERT_EQ(r.status, 200) << query;
    for (const auto& [name, value] : r.headers) {
      EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos) << name << ": " << value;
    }
    const std::string disposition = Header(r, "Content-Disposition");
    // One quoted name without quotes, separators or path steps inside it.
    const std::size_t open = disposition.find('"'), close = disposition.find('"', open + 1);
    // Also covers a missing opening quote: open + 1 then wraps to 0 and the second search finds
    // nothing either.
    ASSERT_NE(close, std::string::npos);
    const std::string name = disposition.substr(open + 1, close - open - 1);
    EXPECT_EQ(name.find_first_of("\";/\\%"), std::string::npos) << name;
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_EQ(disposition.find('"', close + 1), std::string::npos) << disposition;
    // The 20 characters are the 18 of ;filename*=UTF-8'' and the first two of the name, where the
    // title's quote has become "_".
    EXPECT_EQ(disposition.substr(close + 1, 20), ";filename*=UTF-8''a_");
  }
}

TEST_F(ExportPages, TwoMegabyteText) {
  const frame::Response r = Call("ExportDocument&gid=4&made=0");
  ExpectDownload(r, "QZTR/LAWFILE", "长.txt");
  EXPECT_EQ(r.body, std::string(2 * 1024 * 1024, 'x') + "\r\n尾");
  const frame::Response sfx = Call("ExportDocumentSfx&gid=4");
  ExpectDownload(sfx, "QZTR/LAWFILE", "长.doc");
  // The sizes add up exactly because the two line feeds before 尾 become one CR LF, also two bytes.
  EXPECT_EQ(sfx.body.size(), big_text_.size() + std::string("[法规名称]长\r\n[法规分类]\r\n[发文字号]\r\n[发布部门]\r\n[发布日期]\r\n[正文]\r\n").size());
}

TEST_F(ExportPages, GatesRunFirst) {
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  const int searches = engine_.searches();
  for (std::string_view query : {"ExportDocument&gid=1&made=1", "ExportDocumentSfx&gid=1", "ExportDocx&gid=1"}) {
    const frame::Response r = Call(query, "192.168.1.5");
    EXPECT_TRUE(r.body.starts_with("您的IP(192.168.1.5)")) << r.body;
    EXPECT_EQ(Header(r, "Content-Disposition"), "(none)");
    EXPECT_EQ(Call(query, "10.0.0.5").body.find("您的IP"), std::string::npos) << query;
  }
  // Taken after the admitted calls: its growth proves that the counter moves, which gives the
  // equality at the end its meaning.
  const int admitted = engine_.searches();
  EXPECT_GT(admitted, searches);
  ext().m_strStartupError = "引擎无法连接";
  for (std::string_view query : {"ExportDocument&gid=1&made=0", "ExportDocumentSfx&gid=1", "ExportDocx&gid=1"}) {
    // Uses an admitted address, so the refusal comes from the startup error and not from the
    // address check.
    const frame::Response r = Call(query, "10.0.0.5");
    EXPECT_NE(r.body.find("引擎无法连接"), std::string::npos) << r.body;
    EXPECT_EQ(Header(r, "Content-Disposition"), "(none)");
  }
  EXPECT_EQ(engine_.searches(), admitted) << "nothing is read for a refused request";
  EXPECT_EQ(engine_.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::exporting
