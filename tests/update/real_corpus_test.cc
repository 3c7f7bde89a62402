// Facts of the real law corpus (LAWSEARCH_CORPUS), read and built without the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "text/trim.h"
#include "update/citations.h"
#include "update/corpus_import.h"
#include "update/table_builder.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

// Gives an empty string both when the variable is unset and when the folder it names has no 刑法
// entry. The tests take an empty result as the sign to skip, so a mistyped path skips them instead
// of failing.
std::string CorpusDir() {
  const char* dir = std::getenv("LAWSEARCH_CORPUS");
  return dir != nullptr && std::filesystem::exists(std::string(dir) + testing::Utf8(u8"/刑法")) ? dir : "";
}

// The record fields of one data-file record as a map (first line of each value).
std::map<std::string, std::string> FieldsOf(std::string_view text, std::size_t rec) {
  std::map<std::string, std::string> fields;
  // `rec` must be the offset of a "<REC>" marker, six bytes with its line end. The record runs
  // from behind it to the next marker or, for the last record, to the end of the text.
  std::size_t end = text.find("<REC>\n", rec + 6);
  std::string_view body = text.substr(rec + 6, end == std::string_view::npos ? std::string_view::npos : end - rec - 6);
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t line_end = body.find('\n', pos);
    std::string_view line = body.substr(pos, line_end - pos);
    pos = line_end + 1;
    std::size_t eq = line.find(">=");
    // Only a line that opens with "<" and holds ">=" is a field: "<时效性>=01" gives the name 时效性 and
    // the value 01, while the further lines of a longer value are passed over. A name that occurs
    // twice keeps its last value, and a field the record lacks reads as an empty string through
    // operator[] in the tests.
    if (!line.empty() && line[0] == '<' && eq != std::string_view::npos) {
      fields[std::string(line.substr(1, eq - 1))] = std::string(line.substr(eq + 2));
    }
  }
  return fields;
}

TEST(RealCorpus, RecordsPerLibraryAndKnownFacts) {
  std::string dir = CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "LAWSEARCH_CORPUS is not set to the law corpus; skipping the real-corpus test";
  std::vector<ImportRecord> records;
  CodeBook codes;
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ReadCorpus(dir, ImportTarget{}, &records, &codes, &summary, &error)) << error;
  std::map<std::string, int> per_library;
  for (const ImportRecord& r : records) ++per_library[r.library];
  EXPECT_EQ(per_library["chl"], 1512);
  EXPECT_EQ(per_library["lar"], 1911);
  EXPECT_EQ(per_library["cas"], 52);
  EXPECT_GT(summary.replaced, 0);  // the corpus has characters outside GBK

  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(records, &gids, &skipped);
  EXPECT_EQ(skipped, 0);
  std::uint32_t criminal = gids.Find("chl", testing::Utf8(u8"刑法/刑法.md"));
  ASSERT_NE(criminal, 0u);
  const std::string& chl = built.libraries["chl"].text();
  // The line end belongs to the search text, so that number 12 does not match a record numbered
  // 123.
  std::size_t at = chl.find("<唯一标志>=" + std::to_string(criminal) + "\n");
  ASSERT_NE(at, std::string::npos);
  // The record starts at the last marker before its id. The assert above has to come first: given
  // npos, rfind would search back from the end of the text and pick the last record.
  std::size_t rec = chl.rfind("<REC>\n", at);
  std::map<std::string, std::string> law = FieldsOf(chl, rec);
  EXPECT_EQ(law["法规标题"], "中华人民共和国刑法");
  EXPECT_EQ(law["发布日期"], "1979.07.01");
  EXPECT_EQ(law["效力级别"], "#XA01#");
  EXPECT_EQ(law["时效性"], "01");
  std::size_t next = chl.find("<REC>\n", rec + 6);
  // For the last record `next` is npos, and substr cuts the huge count that the subtraction then
  // gives at the end of the text.
  std::string_view text = std::string_view(chl).substr(rec, next - rec);
  EXPECT_NE(text.find("<a name='1'></a>第一条"), std::string::npos);
  EXPECT_NE(text.find("<p class='zhang' align=center>第一章 刑法的任务、基本原则和适用范围</p>"), std::string::npos);

  // A judicial interpretation cites the criminal law: a link row with SubKm 8.
  const std::string& links = built.links.text();
  bool from_interpretation = false;
  for (std::size_t pos = links.find("<REC>\n"); pos != std::string::npos; pos = links.find("<REC>\n", pos + 6)) {
    std::map<std::string, std::string> row = FieldsOf(links, pos);
    if (row["HtmGid"] == std::to_string(criminal) && row["SubKm"] == "8" && row["Km"] == "1") {
      from_interpretation = true;
      EXPECT_EQ(row["HtmName"], "中华人民共和国刑法");
      // The counts cover every link to the same article, this row included, so the row of an
      // interpretation shows at least 1.
      EXPECT_GE(std::atoi(row["Chl4"].c_str()), 1);
    }
  }
  EXPECT_TRUE(from_interpretation);
  EXPECT_GT(built.citations.resolved, 500);
  // Version chains: two versions of the company law, the 2023 one current.
  std::uint32_t old_company = gids.Find("chl", testing::Utf8(u8"民法商法/公司法(2018-10-26).md"));
  at = chl.find("<唯一标志>=" + std::to_string(old_company) + "\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(FieldsOf(chl, chl.rfind("<REC>\n", at))["时效性"], "02");
}

// Only the characters GBK really lacks stay □: the spaces of other kinds are folded.
// Citations of titles with an inner title in 〈〉, ＜＞ or <> now find their laws.
TEST(RealCorpus, SpacesFoldedAndInnerTitlesResolved) {
  std::string dir = CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "LAWSEARCH_CORPUS is not set to the law corpus; skipping the real-corpus test";
  std::vector<ImportRecord> records;
  CodeBook codes;
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ReadCorpus(dir, ImportTarget{}, &records, &codes, &summary, &error)) << error;
  for (char32_t space : {0x200B, 0x2002, 0xA0}) {
    EXPECT_GT(summary.folded[space], 0) << std::hex << static_cast<unsigned>(space);
    EXPECT_EQ(summary.unmapped.count(space), 0u) << std::hex << static_cast<unsigned>(space);
  }
  long listed = 0;
  for (const auto& [c, n] : summary.unmapped) {
    listed += n;
    EXPECT_FALSE(c == 0x3000 || (c >= 0x2000 && c <= 0x206F) || c == 0xA0 || c == 0xFEFF) << std::hex << static_cast<unsigned>(c);
  }
  // Each replaced character must be listed under its code point, so the counts by character add up
  // to the total.
  EXPECT_EQ(listed, summary.replaced);
  EXPECT_GE(summary.replaced, 20);
  EXPECT_LE(summary.replaced, 40);
  EXPECT_EQ(summary.unmapped[0x4469], 3);  // 䑩 of the fishery rules
  EXPECT_EQ(summary.unmapped[0xAE], 1);

  // The citations as matched before: a title alone, with or without 中华人民共和国.
  auto plain_key = [](std::string_view title) {
    title = text::TrimWide(title);
    if (title.starts_with("中华人民共和国")) title.remove_prefix(std::string_view("中华人民共和国").size());
    return std::string(text::TrimWide(title));
  };
  std::set<std::string> plain_titles, titles;
  for (const ImportRecord& r : records) {
    // Only titles in chl and lar count as targets, so a citation that matches nothing but a case
    // title stays unresolved here.
    if (r.library != "chl" && r.library != "lar") continue;
    plain_titles.insert(plain_key(r.title));
    titles.insert(TitleKey(r.title));
  }
  long plain_unresolved = 0, inner_brackets = 0;
  for (const ImportRecord& r : records) {
    for (const Citation& c : FindCitations(r.cite_text)) {
      // A citation that the plain key matches is left out of both counts. inner_brackets is
      // therefore a part of plain_unresolved: the citations with an inner title in one of three
      // bracket forms that match a law only through TitleKey.
      if (plain_titles.count(plain_key(c.title))) continue;
      ++plain_unresolved;
      bool inner = c.title.find("〈") != std::string::npos || c.title.find("＜") != std::string::npos ||
                   c.title.find('<') != std::string::npos;
      if (inner && titles.count(TitleKey(c.title))) ++inner_brackets;
    }
  }
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(records, &gids, &skipped);
  std::cout << "unresolved citations: " << plain_unresolved << " matching titles alone, " << built.citations.unresolved
            << " now; " << inner_brackets << " of inner titles in other brackets\n";
  EXPECT_GE(inner_brackets, 23);  // 《最高人民法院关于适用〈中华人民共和国民事诉讼法〉的解释》第X条 alone
  // As inner_brackets is a part of plain_unresolved, the builder may leave at most the rest: with
  // 100 and 23 that would be 77.
  EXPECT_LE(built.citations.unresolved, plain_unresolved - inner_brackets);
  for (const UnresolvedCitation& u : built.unresolved) {
    // A title reported as unresolved must match no law under TitleKey; a match would mean that the
    // builder passed over a target it had.
    EXPECT_EQ(titles.count(TitleKey(u.title)), 0u) << u.title;
    EXPECT_GT(u.count, 0);
  }
}

}  // namespace
}  // namespace lawsearch::update
