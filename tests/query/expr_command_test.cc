// lawsearch expr: the expression of a browser's query string, printed as UTF-8.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"

namespace {

// Standard output and exit status of `lawsearch <args>`.
std::pair<std::string, int> RunLawsearch(const std::string& args) {
  const std::string command = std::string(LAWSEARCH_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string out;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The expected texts are UTF-8 bytes (what the console shows), written as escapes because
// narrow literals are GBK here: 合同 = E5 90 88 E5 90 8C, 违约 = E8 BF 9D E7 BA A6.
const std::string kHeTong = "\xE5\x90\x88\xE5\x90\x8C";
const std::string kWeiYue = "\xE8\xBF\x9D\xE7\xBA\xA6";
const std::string kTitle = "\xE6\xB3\x95\xE8\xA7\x84\xE6\xA0\x87\xE9\xA2\x98";  // 法规标题
const std::string kIssued = "\xE5\x8F\x91\xE5\xB8\x83\xE6\x97\xA5\xE6\x9C\x9F";  // 发布日期
const std::string kFullText = "\xE5\x85\xA8\xE6\x96\x87";                        // 全文

TEST(ExprCommand, PrintsTheExpressionOfAnEncodedQuery) {
  // %u escapes, GBK byte pairs and "+" for a space, as browsers send them.
  auto [out, status] = RunLawsearch("expr --lib chl 'name=%u5408%u540C+%CE%A5%D4%BC&Db=chl'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, kTitle + "=%" + kHeTong + "% and " + kTitle + "=%" + kWeiYue + "%\n");

  // UTF-8 typed on the command line is taken as text.
  std::tie(out, status) = RunLawsearch("expr --lib chl 'name=" + kHeTong + "'");
  EXPECT_EQ(out, kTitle + "=%" + kHeTong + "%\n");

  // A date bound that carries more than a date stays one value of its column.
  std::tie(out, status) = RunLawsearch("expr --lib chl 'bfdate=2099+or+" + kFullText + "=%25'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, kIssued + ">=2099\\ or\\ " + kFullText + "\\=\\%\n");

  std::tie(out, status) = RunLawsearch("expr --lib chl 'Db=chl'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "\n");
}

TEST(ExprCommand, FoldFlagFoldsAsTheParameterDoes) {
  const std::string di = "\xE7\xAC\xAC", tiao = "\xE6\x9D\xA1", wu = "\xE4\xBA\x94";  // 第 条 五
  const std::string folded = kFullText + "=(" + di + "5" + tiao + " or " + di + wu + tiao + ")\n";
  auto [out, status] = RunLawsearch("expr --fold --lib chl 'fulltext=" + di + "5" + tiao + "'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, folded);
  std::tie(out, status) = RunLawsearch("expr --lib chl 'fold=1&fulltext=" + di + "5" + tiao + "'");
  EXPECT_EQ(out, folded);
  std::tie(out, status) = RunLawsearch("expr --lib chl 'fulltext=" + di + "5" + tiao + "'");
  EXPECT_EQ(out, kFullText + "=" + di + "5" + tiao + "\n");
}

TEST(ExprCommand, MissingLibraryIsAUsageError) {
  auto [out, status] = RunLawsearch("expr 'name=x'");
  EXPECT_NE(status, 0);
  EXPECT_EQ(out, "");
}

TEST(ExprCommand, WithSettingsTheEngineJudgesTheExpression) {
  char name[] = "/tmp/lawsearch-expr-XXXXXX";
  const std::string setup = ::mkdtemp(name);
  std::string error;
  ASSERT_TRUE(lawsearch::engine::CreateEngineDirectory(setup + "/lawfile", "abcdefghijkl", &error)) << error;
  ASSERT_TRUE(lawsearch::catalogue::EnsureLibraryTable(setup + "/lawfile", "chl", &error)) << error;
  const std::string settings = setup + "/settings.ini";
  std::ofstream(settings) << "[Software\\Velquist]\nedn15setuppath=" << setup
                          << "\nedn15engineaccess=abcdefghijkl\n";

  auto [out, status] = RunLawsearch("expr --settings " + settings + " --lib chl 'name=" + kHeTong + "'");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, kTitle + "=%" + kHeTong + "%\nok\n");

  // An unbalanced parenthesis: the engine's error text, with its position, on line two.
  std::tie(out, status) = RunLawsearch("expr --settings " + settings + " --lib chl 'name=(" + kHeTong + "'");
  EXPECT_EQ(status, 1);
  const std::size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(out.substr(0, newline), "(" + kTitle + "=%" + kHeTong + "%");
  EXPECT_GT(out.size(), newline + 2);
  EXPECT_NE(out.substr(newline + 1), "ok\n");

  // A date bound that is no date: the engine refuses it instead of finding every record.
  std::tie(out, status) = RunLawsearch("expr --settings " + settings + " --lib chl 'bfdate=2099+or+" + kFullText + "=%25'");
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("2099 or " + kFullText + "=%\n"), std::string::npos) << out;

  std::filesystem::remove_all(setup);
}

}  // namespace
