// The table builder with the study material: records naming other records' Gids,
// article joins, the libraries without a Gid prefix, the revision history of a law with
// two versions and the His/Jin/Siy counts of the link rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data_file_records.h"
#include "update/data_file_writer.h"
#include "update/gid_map.h"
#include "update/table_builder.h"

namespace lawsearch::update {
namespace {

using testing::Records;
using testing::Row;

ImportRecord Law(std::string key, std::string date, std::string body) {
  ImportRecord r;
  r.library = "chl";
  r.key = std::move(key);
  r.title = "中华人民共和国合同法";
  r.date = date;
  r.level = "XA01";
  r.versioned = true;
  r.cite_text = std::move(body);
  r.fields = {{"法规标题", r.title}, {"发布日期", date}};
  return r;
}

ImportRecord Citing(std::string key, std::string text) {
  ImportRecord r;
  r.library = "cas";
  r.key = std::move(key);
  r.title = "某案";
  r.cite_text = std::move(text);
  return r;
}

ImportRecord Guide(std::string key, std::vector<ArticleJoin> joins) {
  ImportRecord r;
  r.library = "jin";
  r.key = std::move(key);
  r.fields = {{"NAME", "指南"}};
  r.joins = std::move(joins);
  r.join_column = "GIDTIAOJOIN";
  return r;
}

const GidRef kWork{"syitem", "work", true};
const GidRef kCurrent{"chl", "law/2"};

// Two versions of a law (articles 1 and 2, then 1, 2 and 3), a case citing articles 1
// and 3, two guides on article 1 (one also on a law that was not imported), an
// interpretation work with one chapter and one item on article 1, its link row.
std::vector<ImportRecord> Fixture() {
  std::vector<ImportRecord> records = {
      Law("law/1", "1999.03.15", "第一条 旧一。\n第二条 旧二。\n"),
      Law("law/2", "2020.01.01", "第一条 新一。\n第二条 新二。\n第三条 新三。\n"),
      Citing("case/1", "依照《合同法》第一条和《中华人民共和国合同法》第三条。"),
      Guide("guide/1", {{kCurrent, 1}}),
      Guide("guide/2", {{kCurrent, 1}, {{"chl", "law/absent"}, 5}, {kCurrent, 3}}),
  };
  ImportRecord chapter;
  chapter.library = "sychapter";
  chapter.key = "work/chapter/1";
  chapter.fields = {{"Name", "第一章 总则"}};
  chapter.gid_fields = {{"TGid", kWork}};
  records.push_back(chapter);
  ImportRecord item;
  item.library = "syitem";
  item.key = "work/item/1";
  item.fields = {{"ItemNum", "1"}};
  item.gid_fields = {{"TGid", kWork}, {"CGid", {"sychapter", "work/chapter/1"}}, {"Missing", {"chl", "law/absent"}}};
  item.joins = {{kCurrent, 1}};
  records.push_back(item);
  ImportRecord link;
  link.library = "sylinklaw";
  link.key = "work/law";
  link.fields = {{"LawDate", "2020.01.01"}};
  link.gid_fields = {{"SYGid", kWork}, {"LawGid", kCurrent}};
  records.push_back(link);
  return records;
}

TEST(MaterialTables, ReferencesResolveToTheGidsOfTheRecordsNamed) {
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(Fixture(), &gids, &skipped);
  EXPECT_EQ(skipped, 0);
  const std::uint32_t law = gids.Find("chl", "law/2");
  const std::uint32_t old_law = gids.Find("chl", "law/1");
  const std::uint32_t work = (0x32u << 24) | gids.Find("syitem", "work");
  const std::uint32_t chapter = (0x32u << 24) | gids.Find("syitem", "work/chapter/1");
  const std::uint32_t item = (0x32u << 24) | gids.Find("syitem", "work/item/1");
  ASSERT_NE(law, 0u);
  ASSERT_NE(work & 0xFFFFFF, 0u);
  // Work, chapter and item take distinct numbers of syitem.
  EXPECT_NE(work, chapter);
  EXPECT_NE(work, item);
  EXPECT_NE(chapter, item);

  auto items = Records(built.libraries["syitem"]);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["唯一标志"], std::to_string(item));
  EXPECT_EQ(items[0]["TGid"], std::to_string(work));
  EXPECT_EQ(items[0]["CGid"], std::to_string(chapter));
  EXPECT_EQ(items[0].count("Missing"), 0u);  // the record named was not imported
  EXPECT_EQ(items[0].count("GIDTIAOJOIN"), 0u);  // joined, but no join column

  // The chapter's number is in its Gid column; the link row has no number of its own.
  auto chapters = Records(built.libraries["sychapter"]);
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_EQ(chapters[0]["Gid"], std::to_string(chapter));
  EXPECT_EQ(chapters[0]["TGid"], std::to_string(work));
  EXPECT_EQ(chapters[0].count("唯一标志"), 0u);
  auto links = Records(built.libraries["sylinklaw"]);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (Row{{"SYGid", std::to_string(work)}, {"LawGid", std::to_string(law)}, {"LawDate", "2020.01.01"}}));
  EXPECT_EQ(built.row_keys["sylinklaw"], (std::set<std::string>{std::to_string(work) + " " + std::to_string(law)}));

  // Guides: their pairs in order, the one of a law not imported left out.
  std::map<std::string, std::string> joins;
  for (auto& r : Records(built.libraries["jin"])) joins[r["唯一标志"]] = r["GIDTIAOJOIN"];
  const std::string l = std::to_string(law);
  EXPECT_EQ(joins[std::to_string((0x33u << 24) | gids.Find("jin", "guide/1"))], "@" + l + "#1@");
  EXPECT_EQ(joins[std::to_string((0x33u << 24) | gids.Find("jin", "guide/2"))], "@" + l + "#1@@" + l + "#3@");

  // The revision history: articles 1 and 2 were in the old version, 3 is new.
  auto history = Records(built.libraries["his"]);
  ASSERT_EQ(history.size(), 2u);
  std::map<std::string, Row> by_join;
  for (auto& r : history) by_join[r["GIDTIAOJOIN"]] = r;
  const std::string o = std::to_string(old_law);
  ASSERT_EQ(by_join.count("@" + l + "#1@@" + o + "#1@"), 1u);
  ASSERT_EQ(by_join.count("@" + l + "#2@@" + o + "#2@"), 1u);
  Row& first = by_join["@" + l + "#1@@" + o + "#1@"];
  EXPECT_EQ(first["LINKCONTENT"], "【1999.03.15】第一条 旧一。#@【2020.01.01】第一条 新一。");
  EXPECT_EQ(first["ID"], std::to_string(gids.Find("his", "law/2#1")));  // no prefix
}

TEST(MaterialTables, LinkRowsCountTheMaterialOfTheirArticle) {
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(Fixture(), &gids, &skipped);
  std::map<std::string, Row> rows;
  for (auto& r : Records(built.links)) rows[r["Tiao"]] = r;
  ASSERT_EQ(rows.size(), 2u);  // the case cites articles 1 and 3
  EXPECT_EQ(rows["1"]["Jin"], "2");
  EXPECT_EQ(rows["1"]["His"], "1");
  EXPECT_EQ(rows["1"]["Siy"], "1");
  EXPECT_EQ(rows["1"]["Cas"], "1");
  EXPECT_EQ(rows["3"]["Jin"], "1");
  EXPECT_EQ(rows["3"]["His"], "0");  // new in the current version
  EXPECT_EQ(rows["3"]["Siy"], "0");
}

TEST(MaterialTables, ReimportGivesTheSameNumbersAndFiles) {
  std::string dir = ::testing::TempDir() + "/material_gids_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string path = dir + "/gid_map.txt", error;
  GidMap first;
  long skipped = 0;
  BuiltTables one = BuildTables(Fixture(), &first, &skipped);
  ASSERT_TRUE(first.Save(path, &error)) << error;
  std::vector<ImportRecord> reversed = Fixture();
  std::reverse(reversed.begin(), reversed.end());
  GidMap second;
  ASSERT_TRUE(second.Load(path, &error)) << error;
  BuiltTables two = BuildTables(reversed, &second, &skipped);
  EXPECT_FALSE(second.changed());
  for (const char* library : {"jin", "his", "syitem", "sychapter", "sylinklaw"}) {
    EXPECT_EQ(two.libraries[library].text(), one.libraries[library].text()) << library;
  }
  EXPECT_EQ(two.links.text(), one.links.text());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lawsearch::update
