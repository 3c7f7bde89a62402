#include <gtest/gtest.h>

#include <map>

#include "catalogue/catalogue.h"
#include "update/sample_generator.h"
#include "update/table_builder.h"

namespace lawsearch::update {
namespace {

TEST(GenerateSample, SameRecordsEveryTimeAcrossTheSampleLibraries) {
  SampleData one = GenerateSample();
  SampleData two = GenerateSample();
  ASSERT_EQ(one.records.size(), two.records.size());
  std::map<std::string, int> per_library;
  for (std::size_t i = 0; i < one.records.size(); ++i) {
    EXPECT_EQ(one.records[i].key, two.records[i].key);
    EXPECT_EQ(one.records[i].fields, two.records[i].fields);
    ++per_library[one.records[i].library];
  }
  // The revision history is made from the law versions by the table builder.
  for (const std::string& library : SampleLibraries()) {
    if (library != "his") EXPECT_GT(per_library[library], 0) << library;
  }
  EXPECT_EQ(per_library["his"], 0);
  EXPECT_GE(one.records.size(), 300u);
  EXPECT_LE(one.records.size(), 600u);
}

TEST(GenerateSample, CitationsResolveAndEnglishVersionsPointAtTheirLaws) {
  SampleData sample = GenerateSample();
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(sample.records, &gids, &skipped);
  EXPECT_EQ(skipped, 0);
  EXPECT_GT(built.citations.found, 100);
  EXPECT_EQ(built.citations.unresolved, 0);
  EXPECT_GT(built.citations.rows, 100);
  // Links come from every citing library: Km 1 to 5.
  for (const char* km : {"<Km>=1\n", "<Km>=2\n", "<Km>=3\n", "<Km>=4\n", "<Km>=5\n"}) {
    EXPECT_NE(built.links.text().find(km), std::string::npos) << km;
  }
  const std::string& eng = built.libraries["eng"].text();
  std::uint32_t first_law = gids.Find("chl", "sample/chl/0002");  // the current version
  EXPECT_NE(eng.find("<中文标志>=" + std::to_string(first_law) + "\n"), std::string::npos);
  // fnln holds the same judgments under the same Gids as fnl: a Gid alone names fnl,
  // never fnln, so a page that must reach fnln is told the library, not left to the Gid.
  EXPECT_EQ(built.gids["fnl"], built.gids["fnln"]);
  ASSERT_FALSE(built.gids["fnln"].empty());
  for (std::uint32_t gid : built.gids["fnln"]) EXPECT_EQ(catalogue::LibraryFromGid(gid), "fnl") << gid;
  // The older version of a law is marked amended.
  EXPECT_NE(built.libraries["chl"].text().find("<时效性>=02\n"), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::update
