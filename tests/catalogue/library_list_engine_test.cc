// The library list, the update date and the sort field over the real engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/library_list.h"
#include "catalogue/library_schema.h"
#include "catalogue/sort_order.h"
#include "catalogue/update_time.h"
#include "engine/engine_admin.h"
#include "support/library_engine.h"

namespace lawsearch::catalogue {
namespace {

class RealEngine : public test_support::LibraryEngine {
 protected:
  void SetLastUpdate(const std::string& value) { SetSetting("lastupdate", value); }
};

TEST_F(RealEngine, ListsTheLoadedLibrariesViewsAndTheNewestUpdate) {
  for (std::string_view t : {"chl", "cas", "fnl", "alf", "dbupmaxid"}) Create(t);
  std::string error;
  ASSERT_TRUE(engine::CreateView(dir_.path(), "anli", {"cas", "fnl"}, &error)) << error;
  // The tables and the view are made in the directory before the connection is opened; the records
  // need the connection and follow it.
  Connect();
  Append("chl", "唯一标志=5\n法规标题=中华人民共和国合同法");
  Append("chl", "唯一标志=6\n法规标题=中华人民共和国民法典");
  Append("cas", "唯一标志=33554433\n案例标题=某案");
  Append("dbupmaxid", "UpTime=2009.12.31");
  Append("dbupmaxid", "UpTime=2010.03.05");
  Append("dbupmaxid", "UpTime=2008.01.01");
  SetLastUpdate("2010.01.01");

  // A table is listed with its record count, here 2, 1 and 0, while a member of a view names the
  // view in second place and has the count 0.
  std::string block = BuildLibraryList(connection_, toolkit_, StandardLibraryFilter());
  // Tables in the engine's order; alf and dbupmaxid are not in the filter.
  for (const char* item : {"\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",2",
                           "\"cas\",\"cas\",\"最高人民法院公报案例库\",1", "\"fnl\",\"fnl\",\"中国法院裁判文书库\",0",
                           "\"cas\",\"anli\",\"最高人民法院公报案例库\",0", "\"fnl\",\"anli\",\"中国法院裁判文书库\",0"}) {
    EXPECT_NE(block.find(item), std::string::npos) << item << "\n" << block;
  }
  EXPECT_EQ(block.find("alf"), std::string::npos) << block;
  EXPECT_EQ(block.find("dbupmaxid"), std::string::npos) << block;
  EXPECT_TRUE(block.starts_with("var m_ShowLibList = new Array(\"")) << block;
  EXPECT_TRUE(block.ends_with(");\r\nvar m_UpdateTime =\"20100305\";\r\n")) << block;

  // The newest record, 2010.03.05, beat the setting 2010.01.01 in the block above. Now the setting
  // is later and wins, on the same connection.
  SetLastUpdate("2011.01.01");
  EXPECT_EQ(DataUpdateTime(connection_, toolkit_), "20110101");
  // The catalogue's own schema of chl lacks the edition column, so the sort falls back to the date
  // alone.
  EXPECT_FALSE(HasSortField("chl", connection_));
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
}

TEST_F(RealEngine, EmptyUpdateTableGivesToday) {
  Create("dbupmaxid");
  Connect();
  // A table without records yields no date, so today's is used, written as yyyymmdd because the
  // pattern is empty.
  EXPECT_EQ(DataUpdateTime(connection_, toolkit_), FormatToday(""));
}

TEST_F(RealEngine, ChlWithTheEditionColumnSortsByIt) {
  // This is a copy, so the added column does not reach the catalogue's schema that other tests
  // use.
  engine::Schema schema = *TableSchema("chl");
  schema.columns.push_back(engine::Column{"编著排序", engine::ColumnType::kNumber, false});
  std::string error;
  ASSERT_TRUE(engine::CreateTable(dir_.path(), "chl", schema, &error)) << error;
  Connect();
  EXPECT_TRUE(HasSortField("chl", connection_));
  // An unknown table answers false like a table without the column.
  EXPECT_FALSE(HasSortField("nosuchtable", connection_));
  EXPECT_EQ(DefaultSort("chl", connection_), "-编著排序,-发布日期");
}

}  // namespace
}  // namespace lawsearch::catalogue
