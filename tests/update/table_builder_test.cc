/*
 * Checks how import records become library and link tables, how their numbers are kept between
 * imports, and how field values are escaped in data files. Law and Sample make a small set of
 * records whose texts cite one another; BuildTables numbers them through a GidMap and writes the
 * tables, which the tests read back as maps from column to value. The map has numbers to look up
 * only after a build or a load, so each test builds first and then uses Find to work out which
 * rows to expect. The last tests use GidMap and DataFileWriter without the builder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "data_file_records.h"
#include "engine/data_file.h"
#include "update/data_file_writer.h"
#include "update/gid_map.h"
#include "update/table_builder.h"

namespace lawsearch::update {
namespace {

using testing::Records;
using testing::Row;

// `title` and `date` are copied into the record, not moved, because the column list at the end
// uses them again.
ImportRecord Law(std::string key, std::string title, std::string date, std::string level, std::string text = "") {
  ImportRecord r;
  r.library = "chl";
  r.key = std::move(key);
  r.title = title;
  r.date = date;
  r.level = std::move(level);
  r.versioned = true;
  r.cite_text = std::move(text);
  r.fields = {{"法规标题", title}, {"发布日期", date}};
  return r;
}

// The two company laws share a title and differ in date, which makes them versions of one law.
// interp/a.md cites the criminal law by its full and its short title, the company law by its short
// one, and one law that no record has.
std::vector<ImportRecord> Sample() {
  return {
      Law("law/company(2018).md", "中华人民共和国公司法", "2018.10.26", "XA01"),
      Law("law/company(2023).md", "中华人民共和国公司法", "2023.12.29", "XA01"),
      Law("law/criminal.md", "中华人民共和国刑法", "1997.03.14", "XA01"),
      Law("interp/a.md", "最高人民法院关于甲的解释", "2020.01.01", "XG04",
          "依照《中华人民共和国刑法》第十二条和《公司法》第三条，又依《刑法》第十二条。《不存在法》第一条"),
      Law("interp/b.md", "最高人民法院关于乙的解释", "2021.01.01", "XG04", "《刑法》第十二条"),
      Law("rule/c.md", "国务院某条例", "2019.01.01", "XC02", "《中华人民共和国刑法》第十二条"),
  };
}

TEST(BuildTables, VersionChainsGidsAndLinkRows) {
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(Sample(), &gids, &skipped);
  EXPECT_EQ(skipped, 0);
  auto chl = Records(built.libraries["chl"]);
  ASSERT_EQ(chl.size(), 6u);
  std::map<std::string, std::map<std::string, std::string>> by_key;
  // The date is part of the key because the title alone would let one version of the company law
  // overwrite the other.
  for (auto& r : chl) by_key[r["法规标题"] + r["发布日期"]] = r;
  EXPECT_EQ((by_key["中华人民共和国公司法2023.12.29"]["时效性"]), "01");
  EXPECT_EQ((by_key["中华人民共和国公司法2018.10.26"]["时效性"]), "02");
  EXPECT_EQ((by_key["中华人民共和国刑法1997.03.14"]["时效性"]), "01");
  std::uint32_t company_new = gids.Find("chl", "law/company(2023).md");
  std::uint32_t criminal = gids.Find("chl", "law/criminal.md");
  std::uint32_t interp_a = gids.Find("chl", "interp/a.md");
  ASSERT_NE(company_new, 0u);

  // Four citations stand in interp/a.md and one each in interp/b.md and rule/c.md; only 《不存在法》
  // finds no law.
  EXPECT_EQ(built.citations.found, 6);
  EXPECT_EQ(built.citations.unresolved, 1);
  auto links = Records(built.links);
  ASSERT_EQ(links.size(), 4u);  // a→刑法12 (twice, one row), a→公司法3, b→刑法12, c→刑法12
  std::map<std::string, std::map<std::string, std::string>> rows;
  // The key reads citing number, cited number, article. The size was checked before this, on the
  // list itself, because two rows with the same key would fall together in the map.
  for (auto& r : links) rows[r["Gid"] + ">" + r["HtmGid"] + ":" + r["Tiao"]] = r;
  // If the row is missing, operator[] makes an empty one and the checks below fail on it.
  // References into a std::map stay valid when later lookups insert rows.
  auto& a_criminal = rows[std::to_string(interp_a) + ">" + std::to_string(criminal) + ":12"];
  EXPECT_EQ(a_criminal["Ci"], "2");
  EXPECT_EQ(a_criminal["Km"], "1");
  EXPECT_EQ(a_criminal["SubKm"], "8");  // a judicial interpretation
  EXPECT_EQ(a_criminal["XiaoLi"], "4");
  EXPECT_EQ(a_criminal["HtmName"], "中华人民共和国刑法");
  EXPECT_EQ(a_criminal["Name"], "最高人民法院关于甲的解释");
  EXPECT_EQ(a_criminal["HtmFdate"], "1997.03.14");
  // Every row of article 12 carries its counts: two interpretations, one regulation.
  EXPECT_EQ(a_criminal["Chl4"], "2");
  EXPECT_EQ(a_criminal["Chl2"], "1");
  EXPECT_EQ(a_criminal["Chl1"], "0");
  // 《公司法》 resolves to the newest version.
  EXPECT_EQ(rows.count(std::to_string(interp_a) + ">" + std::to_string(company_new) + ":3"), 1u);
}

TEST(BuildTables, CasesCitingArticlesGetLinkRowsOfTheirOwnGroup) {
  ImportRecord judgment;
  judgment.library = "cas";
  judgment.key = "案例/合同/甲诉乙买卖合同纠纷案.md";
  judgment.title = "甲诉乙买卖合同纠纷案";
  judgment.date = "2022.05.06";
  // Article 584 follows 、 without a title and belongs to the law named before it. Article 577 is
  // cited a second time by short title and full-width digits, which must lead to the same row as
  // the Chinese numerals.
  judgment.cite_text =
      "依照《中华人民共和国民法典》第五百七十七条、第584条的规定，判决如下。\n"
      "又依《民法典》第５７７条。《刑法》第十二条";
  judgment.fields = {{"案例标题", judgment.title}};
  std::vector<ImportRecord> records = Sample();
  records.push_back(Law("law/civil.md", "中华人民共和国民法典", "2020.05.28", "XA01"));
  // Cites the same article as the case, so that rows from two libraries meet there and each must
  // show the counts of both.
  records.push_back(Law("interp/civil.md", "最高人民法院关于丙的解释", "2021.01.01", "XG04", "《民法典》第577条"));
  records.push_back(judgment);
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(records, &gids, &skipped);
  EXPECT_EQ(skipped, 0);
  std::uint32_t civil = gids.Find("chl", "law/civil.md");
  std::uint32_t criminal = gids.Find("chl", "law/criminal.md");
  ASSERT_NE(gids.Find("cas", judgment.key), 0u);
  // The map gives a number within the library, while link rows carry it with the library's high
  // byte: number 1 of cas appears as 33554433. Numbers of chl are used as they are.
  std::uint32_t case_gid = 0x02000000u | gids.Find("cas", judgment.key);  // the case library's Gids

  std::map<std::string, std::map<std::string, std::string>> rows;
  for (auto& r : Records(built.links)) rows[r["Gid"] + ">" + r["HtmGid"] + ":" + r["Tiao"]] = r;
  std::string from_case = std::to_string(case_gid) + ">";
  auto& civil_577 = rows[from_case + std::to_string(civil) + ":577"];
  EXPECT_EQ(civil_577["Km"], "3");
  EXPECT_EQ(civil_577["SubKm"], "16");
  EXPECT_EQ(civil_577["Ci"], "2");  // Chinese numerals once, full-width digits once
  EXPECT_EQ(civil_577["Name"], "甲诉乙买卖合同纠纷案");
  EXPECT_EQ(civil_577["Fdate"], "2022.05.06");
  EXPECT_EQ(civil_577["HtmName"], "中华人民共和国民法典");
  // The article's counts: one case, one interpretation; on the interpretation's row too.
  EXPECT_EQ(civil_577["Cas"], "1");
  EXPECT_EQ(civil_577["Chl4"], "1");
  auto& interp_577 = rows[std::to_string(gids.Find("chl", "interp/civil.md")) + ">" + std::to_string(civil) + ":577"];
  EXPECT_EQ(interp_577["Km"], "1");
  EXPECT_EQ(interp_577["Cas"], "1");
  EXPECT_EQ(rows[from_case + std::to_string(civil) + ":584"]["Ci"], "1");
  EXPECT_EQ(rows[from_case + std::to_string(criminal) + ":12"]["Km"], "3");
  // Article 12 of the criminal law: its rows count the case beside the laws.
  auto& a_criminal = rows[std::to_string(gids.Find("chl", "interp/a.md")) + ">" + std::to_string(criminal) + ":12"];
  EXPECT_EQ(a_criminal["Cas"], "1");
  EXPECT_EQ(a_criminal["Chl4"], "2");

  // The counts of the summary: 6 citations of the laws, 1 of the interpretation, 4 in the case.
  EXPECT_EQ(built.citations.found, 11);
  EXPECT_EQ(built.citations.in_cases, 4);
  EXPECT_EQ(built.citations.case_rows, 3);
  // Four rows come from Sample(), one from the added interpretation and three from the case, whose
  // two citations of article 577 share a row.
  EXPECT_EQ(built.citations.rows, 4 + 1 + 3);
}

TEST(BuildTables, GidsAreUniqueStableAndNeverReused) {
  std::string dir = ::testing::TempDir() + "/gid_map_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/gid_map.txt", error;
  GidMap first;
  // The folder is new, so no map file exists yet; loading must succeed all the same and leave an
  // empty map, as on a first import.
  ASSERT_TRUE(first.Load(path, &error)) << error;
  long skipped = 0;
  BuiltTables one = BuildTables(Sample(), &first, &skipped);
  ASSERT_TRUE(first.Save(path, &error)) << error;
  EXPECT_EQ(one.gids["chl"].size(), 6u);

  // Reloaded, in another order, one file gone and one new: old numbers stay, the gone
  // file's number is not given to the new one.
  std::vector<ImportRecord> changed = Sample();
  // Reversing the input shows that a known key keeps its number wherever its record stands.
  std::reverse(changed.begin(), changed.end());
  std::uint32_t gone = first.Find("chl", "interp/b.md");
  changed.erase(std::remove_if(changed.begin(), changed.end(), [](auto& r) { return r.key == "interp/b.md"; }),
                changed.end());
  changed.push_back(Law("interp/new.md", "新解释", "2022.01.01", "XG04"));
  GidMap second;
  ASSERT_TRUE(second.Load(path, &error)) << error;
  BuiltTables two = BuildTables(changed, &second, &skipped);
  for (const char* key : {"law/company(2018).md", "law/criminal.md", "interp/a.md", "rule/c.md"}) {
    EXPECT_EQ(second.Find("chl", key), first.Find("chl", key)) << key;
  }
  // The first build used up numbers 1 to 6. The new file gets 7 although interp/b.md is gone,
  // because the map still holds that key with its old number; only the built table drops it.
  EXPECT_EQ(second.Find("chl", "interp/new.md"), 7u);
  EXPECT_EQ(second.Find("chl", "interp/b.md"), gone);
  EXPECT_FALSE(two.gids["chl"].count(gone));
  EXPECT_EQ(one.libraries["chl"].text().size() > 0, true);

  // The same input gives the same data files, byte for byte.
  GidMap third;
  // `second` was never saved, so this loads the map as the first build left it. Every key of
  // Sample() has its number there, and the build has nothing to add to the map.
  ASSERT_TRUE(third.Load(path, &error)) << error;
  BuiltTables again = BuildTables(Sample(), &third, &skipped);
  EXPECT_EQ(again.libraries["chl"].text(), one.libraries["chl"].text());
  EXPECT_EQ(again.links.text(), one.links.text());
  EXPECT_FALSE(third.changed());
  std::filesystem::remove_all(dir);
}

TEST(GidMap, RefusesABrokenFile) {
  std::string dir = ::testing::TempDir() + "/broken_gid_map_XXXXXX", error;
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/gid_map.txt";
  FILE* f = std::fopen(path.c_str(), "w");
  // The second column must be a number. The error has to name the line, which is 1 here.
  std::fputs("chl\tx\tkey\n", f);
  std::fclose(f);
  GidMap map;
  EXPECT_FALSE(map.Load(path, &error));
  EXPECT_NE(error.find(":1:"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(DataFileWriter, EscapedValuesReadBackWhole) {
  // Lines that look almost like field lines, and ones that are, survive the engine's reader.
  std::string value =
      "<p>x\n<>=empty name\n<a<b>=c\n\\\\<REC>\n<REC>x\n<名>=值\n\\\\<列>=v\n\\\\two\n\\<REC>x\n\\one\n";
  DataFileWriter file;
  file.BeginRecord();
  file.Field("全文", value);
  engine::DataFileReader reader(file.text());
  engine::DataRecord record;
  ASSERT_TRUE(reader.Next(&record)) << reader.error();
  // A line taken for a field would add a second entry, and one taken for a record marker would cut
  // the value short.
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].value, value);
}

TEST(DataFileWriter, EscapesLinesThatWouldReadAsFields) {
  DataFileWriter file;
  file.BeginRecord();
  // One backslash goes before each line that would read as a marker or a field, and before each
  // line that already starts with a backslash, so that a reader can take exactly one away again.
  // The <p> line is neither and stays as it is.
  file.Field("全文", "<p align='center'>题</p>\n<REC>\n<法规标题>=假\n\\<REC>\n\\反斜杠\n末行");
  // An empty value writes no line at all, so the expected text goes straight from the last line of
  // 全文 to 唯一标志.
  file.Field("空", "");
  file.Field("唯一标志", 7LL);
  EXPECT_EQ(file.text(),
            "<REC>\n<全文>=<p align='center'>题</p>\n\\<REC>\n\\<法规标题>=假\n\\\\<REC>\n\\\\反斜杠\n末行\n<唯一标志>=7\n");
  EXPECT_EQ(file.records(), 1);
}

}  // namespace
}  // namespace lawsearch::update
