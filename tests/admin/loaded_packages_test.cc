// The loaded packages of the allow-list pages: read from the package log by number, and
// written as a script array of their own.
#include "admin/loaded_packages.h"

#include <gtest/gtest.h>

#include "support/fake_engine.h"

namespace lawsearch::admin {
namespace {

using lawsearch::testing::FakeEngine;

TEST(LoadedPackages, ListsTheLogByNumberAsAScriptArray) {
  FakeEngine engine;
  FakeEngine::Table log;
  log.name = "PackUpIdLog";
  log.fields = {"PackId", "PackFileName", "PackUpTime"};
  log.records = {
      {{"PackId", "10"}, {"PackFileName", "update10.rar"}, {"PackUpTime", "2026-12-19"}},
      {{"PackId", "0"}, {"PackFileName", "base"}, {"PackUpTime", "2026-12-01"}},
      {{"PackFileName", "no number"}, {"PackUpTime", "2026-12-02"}},
      {{"PackId", "2"}, {"PackFileName", "say \"hi\"</script>"}, {"PackUpTime", "2026-12-18"}},
  };
  engine.tables = {log};
  frame::EngineConnection connection(engine);
  connection.m_hConnection = engine.EngineConnect("");

  std::vector<LoadedPackage> packages = ReadLoadedPackages(connection);
  ASSERT_EQ(packages.size(), 3u);
  EXPECT_EQ(packages[0].number, "0");
  EXPECT_EQ(packages[1].number, "2");
  EXPECT_EQ(packages[2].number, "10");
  EXPECT_EQ(packages[2].name, "update10.rar");
  EXPECT_EQ(engine.open_results(), 0u);
  const std::string script = PackListScript(packages);
  EXPECT_EQ(script,
            "var m_PackList=new Array(\"0\",\"base\",\"2026-12-01\",\"2\",\"say \\\"hi\\\"<\\/script>\",\"2026-12-18\","
            "\"10\",\"update10.rar\",\"2026-12-19\");");

  // No log table, or no connection: an empty list.
  engine.tables.clear();
  EXPECT_TRUE(ReadLoadedPackages(connection).empty());
  connection.m_hConnection = 0;
  EXPECT_TRUE(ReadLoadedPackages(connection).empty());
  EXPECT_EQ(PackListScript({}), "var m_PackList=new Array();");
  EXPECT_EQ(engine.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::admin
