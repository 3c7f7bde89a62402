// lawsearch load and lawsearch search over a temporary installation.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data_file.h"
#include "engine_dir.h"
#include "text/convert.h"

namespace lawsearch::engine {
namespace {

struct Ran {
  int status = -1;
  std::string out;
};

std::string Utf8(const std::string& gbk) { return text::GbkToUtf8(gbk).text; }

Ran Lawsearch(const std::string& arguments) {
  Ran run;
  std::FILE* p = ::popen((std::string(LAWSEARCH_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) run.out.append(buffer, n);
  int status = ::pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, LoadCreatesTheTableAndSearchPrintsCountsAndRecords) {
  char name[] = "/tmp/lawsearch-cli-XXXXXX";
  std::string setup = ::mkdtemp(name);
  std::string error;
  ASSERT_TRUE(CreateEngineDirectory(setup + "/lawfile", testing::kAccess, &error)) << error;
  std::ofstream(setup + "/settings.ini") << "[Software\\Velquist]\nedn15setuppath=" << setup
                                         << "\nedn15engineaccess=" << testing::kAccess << "\n";
  // The schema file is UTF-8; data files are GBK.
  std::ofstream(setup + "/schema.txt") << Utf8("唯一标志:number:key\n法规标题:char\n全文:text\n");
  std::string data;
  WriteDataRecord({{"唯一标志", "1"}, {"法规标题", "合同法"}, {"全文", "合同违约"}}, &data);
  WriteDataRecord({{"唯一标志", "2"}, {"法规标题", "刑法"}, {"全文", "刑事合同合同"}}, &data);
  std::ofstream(setup + "/data.txt", std::ios::binary) << data;

  std::string settings = "--settings " + setup + "/settings.ini";
  Ran load = Lawsearch("load " + settings + " --table t --schema " + setup + "/schema.txt " + setup + "/data.txt");
  EXPECT_EQ(load.status, 0) << load.out;
  EXPECT_NE(load.out.find("loaded 2 records into t"), std::string::npos) << load.out;

  // Arguments and output are UTF-8.
  Ran search = Lawsearch("search " + settings + " --table t --sort -" + Utf8("唯一标志 '全文=合同'"));
  EXPECT_EQ(search.status, 0) << search.out;
  EXPECT_EQ(search.out, Utf8("totalrec=2 totalkey=3\n2\t刑法\n1\t合同法\n"));

  Ran bad = Lawsearch("search " + settings + " --table t " + Utf8("'(全文=合同'"));
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find(Utf8("检索表达式第7个字符处有误：缺少右括号")), std::string::npos) << bad.out;
  Ran missing = Lawsearch("load " + settings + " --table nosuch " + setup + "/data.txt");
  EXPECT_NE(missing.status, 0);
  Ran all = Lawsearch("search " + settings + " --table t ''");
  EXPECT_EQ(all.out.substr(0, 22), "totalrec=2 totalkey=0\n");
  std::system(("rm -rf " + setup).c_str());
}

}  // namespace
}  // namespace lawsearch::engine
