// A load killed with SIGKILL at each step of a package that touches two tables: after a
// restart both tables hold the old records, nothing of the killed load is left over,
// and loading the same package again completes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "update/package_commands.h"
#include "update/package_loader.h"
#include "update/package_site.h"

namespace lawsearch::update {
namespace {

using testing::PackageSite;
using Set = std::multiset<std::string>;

void Prepare(PackageSite& site) {
  site.AddLaws("chl", {{"1", "甲法"}, {"2", "乙法"}, {"3", "丙法"}});
  site.AddLaws("lar", {{"10", "地方甲"}});
  site.AddLog(0);
  site.WriteGidList(1, "chl", {"2"});
  site.WriteRecords(1, "chl", {{"3", "丙法修正"}, {"4", "丁法"}});
  site.WriteGidList(1, "lar", {"10"});
  site.WriteRecords(1, "lar", {{"12", "地方丙"}});
}

// Runs the load of package 1 in a child process of its own engine, killed at `step`
// (at `table` for a table step).
void LoadAndDie(PackageSite& site, LoadStep step, std::string_view table) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto engine = engine::NewEngine();
    if (engine->EngineInit(site.engine_dir()) < 0) _exit(2);
    engine::Handle connection = engine->EngineConnect(testing::kAccess);
    PackageLoad load;
    std::string error;
    LoadPackage(*engine, connection, site.setup(), 1,
                [&](LoadStep at, std::string_view name) {
                  if (at == step && name == table) ::raise(SIGKILL);
                },
                &load, &error);
    _exit(3);  // the step was never reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
}

// Starts `lawsearch serve` on the installation and waits until it serves; its start-up
// has then dealt with what the killed load left. Stops it again.
void StartAndStopServer(PackageSite& site) {
  std::string log = site.setup() + "/../serve.log";
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    std::string settings = site.setup() + "/../settings.ini";
    FILE* out = std::freopen(log.c_str(), "w", stderr);
    (void)out;
    execl(LAWSEARCH_BINARY, "lawsearch", "serve", "--settings", settings.c_str(), "--listen", "127.0.0.1:0",
          "--threads", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  for (int i = 0; i < 200 && text.find("serving http://") == std::string::npos; ++i) {
    ::usleep(50 * 1000);
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  ASSERT_NE(text.find("serving http://"), std::string::npos) << text;
}

TEST(PackageCrash, KilledLoadLeavesTheOldTablesAndCompletesAfterRestart) {
  struct Case {
    LoadStep step;
    const char* table;
    bool restart_server;  // else the start-up recovery is called as the server calls it
  };
  const Case cases[] = {
      {LoadStep::kStaged, "", false},
      {LoadStep::kJournalWritten, "", false},
      {LoadStep::kTableSwitched, "chl", true},  // chl new, lar old
      {LoadStep::kTableSwitched, "chl", false},
      {LoadStep::kSwitched, "", false},  // both new, the journal not yet removed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " + c.table);
    PackageSite site;
    Prepare(site);
    site.Close();
    LoadAndDie(site, c.step, c.table);
    if (c.restart_server) StartAndStopServer(site);
    site.Open();
    if (!c.restart_server) {
      std::string error;
      ASSERT_TRUE(RecoverUpdates(site.ext(), &error)) << error;
    }
    EXPECT_EQ(site.Laws("chl"), (Set{"1:甲法", "2:乙法", "3:丙法"}));
    EXPECT_EQ(site.Laws("lar"), (Set{"10:地方甲"}));
    EXPECT_EQ(site.WorkLeftovers(), std::vector<std::string>());
    EXPECT_EQ(site.Call("AddPack&PackId=1"), "<RESULT>=1");
    EXPECT_EQ(site.Laws("chl"), (Set{"1:甲法", "3:丙法修正", "4:丁法"}));
    EXPECT_EQ(site.Laws("lar"), (Set{"12:地方丙"}));
  }
}

}  // namespace
}  // namespace lawsearch::update
