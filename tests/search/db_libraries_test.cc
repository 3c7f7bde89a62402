// The libraries a Db value names, and the values that name none.
#include "search/db_libraries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/library_schema.h"

namespace lawsearch::search {
namespace {

using Codes = std::vector<std::string>;

// Each row pairs a Db value with the codes it must give, in the order they are written: "cas;chl;"
// yields cas before chl, so the result follows the value and is not sorted.
TEST(DbLibraries, CatalogueLibrariesInOrder) {
  struct Case {
    const char* db;
    Codes codes;
  } cases[] = {
      {"chl", {"chl"}},
      {"chl;", {"chl"}},
      {"chl;lar;cas", {"chl", "lar", "cas"}},
      {"cas;chl;", {"cas", "chl"}},
      {"fnln", {"fnln"}},
      // Empty items are skipped.
      {"chl;;lar", {"chl", "lar"}},
      {";chl", {"chl"}},
      {"chl;;", {"chl"}},
      {";;cas;;", {"cas"}},
  };
  for (const Case& c : cases) {
    auto codes = DbLibraries(c.db);
    // An empty result has to end the test here, because the next line dereferences it.
    ASSERT_TRUE(codes.has_value()) << c.db;
    EXPECT_EQ(*codes, c.codes) << c.db;
  }
}

// One bad item voids the whole value: "chl;lar;cas;x" gives no list, not its three good codes.
// Case and spaces count.
TEST(DbLibraries, NoneWhenAnyItemIsNotALibrary) {
  const std::string package_log(catalogue::kPackageLogTable);
  const std::string gid_list(catalogue::kGidListTable);
  // The explicit length 4 keeps the zero byte in the string; without it the literal would end
  // there and become the valid code chl.
  const std::string rejected[] = {
      "",           ";",           ";;",
      package_log,  gid_list,      "chl;" + package_log,      gid_list + ";chl",
      "CHL",        "chl ",        " chl",        "nosuchlib", "chl;nosuchlib", "chl,lar",
      std::string("chl\0", 4),     "chl;lar;cas;x", "chl;;nosuchlib", ";" + package_log,
  };
  for (const std::string& db : rejected) EXPECT_FALSE(DbLibraries(db).has_value()) << "[" << db << "]";
}

}  // namespace
}  // namespace lawsearch::search
