// The update tool's side: reading the servers' answers, and the order of the calls it
// makes against a server that keeps its own package log.
#include "update/update_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "update/package_maker.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing package file shows up as a
// failed comparison and not as an exception.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parent folders are made first because an ofstream creates none. The temporary stream is closed
// at the end of the statement, so the text is on disk when the function returns.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The last field has two uses. For a good answer it is the list exactly as sent, with its leading
// blank and trailing comma; for a bad one it is the server's own message, or empty when the answer
// holds none. 99999999999 would fit a long long, yet it must be rejected as an id.
TEST(UpdateClient, ReadsTheLoadedPackageList) {
  struct Case {
    std::string answer;
    bool ok;
    long long max_id;
    std::string list_or_error;
  };
  const Case cases[] = {
      {"<MaxId>=2\r\n<PackList>= 0, 1, 2,\r\n", true, 2, " 0, 1, 2,"},
      {"<MaxId>=0\r\n<PackList>=\r\n", true, 0, ""},
      {"<ERRORNUMSTRING>=没有连接到TRS数据库", false, 0, "没有连接到TRS数据库"},
      {"<MaxId>=2\n<PackList>= 0, 1, 2,\n", false, 0, ""},     // line feeds alone
      {"<MaxId>=2\r\n<PackList>= 0, 1, 2,", false, 0, ""},     // no line end
      {"<MaxId>=x\r\n<PackList>=\r\n", false, 0, ""},
      {"<MaxId>=-1\r\n<PackList>=\r\n", false, 0, ""},
      {"<MaxId>=99999999999\r\n<PackList>=\r\n", false, 0, ""},
      {"<html>not found</html>", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    LoadedPackages loaded;
    std::string error;
    // An assertion that ends the test, since the fields checked below mean nothing when the
    // verdict itself is wrong.
    ASSERT_EQ(ParseLoadedPackages(c.answer, &loaded, &error), c.ok) << c.answer;
    if (c.ok) {
      EXPECT_EQ(loaded.max_id, c.max_id);
      EXPECT_EQ(loaded.list, c.list_or_error);
    } else if (!c.list_or_error.empty()) {
      EXPECT_EQ(error, c.list_or_error);
    } else {
      // With no message from the server, the error has to name the query whose answer could not be
      // read.
      EXPECT_NE(error.find("GetLocalPackList"), std::string::npos) << c.answer;
    }
  }
}

// Success is the whole answer, give or take a line end: "<RESULT>=1 trailing" starts well and
// still fails. A marked error yields its text without the line end, and an unknown answer is
// handed back as it came.
TEST(UpdateClient, TellsSuccessFromRefusal) {
  struct Case {
    std::string answer;
    bool ok;
    std::string refusal;
  };
  const Case cases[] = {
      {"<RESULT>=1", true, ""},
      {"<RESULT>=1\r\n", true, ""},
      {"<ERRORNUMSTRING>=缺少3号更新包，无法继续更新", false, "缺少3号更新包，无法继续更新"},
      {"<ERRORNUMSTRING>=busy\r\n", false, "busy"},
      {"<RESULT>=0", false, "<RESULT>=0"},
      {"<RESULT>=1 trailing", false, "<RESULT>=1 trailing"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string refusal;
    EXPECT_EQ(ParseCommandAnswer(c.answer, &refusal), c.ok) << c.answer;
    EXPECT_EQ(refusal, c.refusal) << c.answer;
  }
}

// Bytes are escaped one at a time with upper-case hex, so a two-byte GBK character becomes two
// escapes. A blank is %20, not a plus sign, and & and = are escaped because they would otherwise
// split the query.
TEST(UpdateClient, EncodesGbkBytesForTheQuery) {
  EXPECT_EQ(UrlEncode("Pack-1_a.b~"), "Pack-1_a.b~");
  EXPECT_EQ(UrlEncode("a b&c=\r\n"), "a%20b%26c%3D%0D%0A");
  EXPECT_EQ(UrlEncode("\xB8\xFC\xB0\xFC"), "%B8%FC%B0%FC");  // 更包 in GBK
}

// A server with a package log: loads package n only when n is the highest plus one and
// its directory is in the download folder; refuses the numbers in `refuse`.
class FakeServer {
 public:
  explicit FakeServer(fs::path download) : download_(std::move(download)) {}
  // Starts with 0, so back() has a value from the outset and the first package that can be loaded
  // is 1.
  std::vector<long long> log = {0};
  std::set<long long> refuse;
  bool reachable = true;
  std::vector<std::string> calls;
  std::vector<std::string> names;  // PackName values, as sent

  // False stands for a failed connection only. A refusal is a delivered answer: it returns true
  // and puts the error text in the body. The query is recorded before either is decided, so tests
  // see unanswered calls too.
  bool Answer(const std::string& query, std::string* body, std::string* error) {
    calls.push_back(query);
    if (!reachable) {
      *error = "connection refused";
      return false;
    }
    long long max = log.back();
    if (query == "GetLocalPackList") {
      std::string list;
      for (long long n : log) list += " " + std::to_string(n) + ",";
      *body = "<MaxId>=" + std::to_string(max) + "\r\n<PackList>=" + list + "\r\n";
      return true;
    }
    // Seven is the length of "PackId=". stoll stops at the first non-digit, so "1&PackName=2"
    // reads as 1.
    long long n = std::stoll(query.substr(query.find("PackId=") + 7));
    if (query.rfind("AddPack&", 0) == 0) {
      if (n != max + 1 || refuse.count(n)) {
        *body = "<ERRORNUMSTRING>=缺少" + std::to_string(max + 1) + "号更新包，无法继续更新";
      } else if (!fs::is_directory(download_ / std::to_string(n) / "LawFile")) {
        *body = "<ERRORNUMSTRING>=no package directory";
      } else {
        // Loaded but not yet logged: the highest number stays the same until AddPackUpIdLog
        // arrives for this package. A client that leaves out the log call is refused the next
        // package.
        pending_ = n;
        *body = "<RESULT>=1";
      }
      return true;
    }
    if (query.rfind("AddPackUpIdLog&", 0) == 0) {
      names.push_back(query.substr(query.find("PackName=") + 9));
      // Only the package accepted last by AddPack may be logged, which enforces the order load,
      // then log.
      if (n != pending_) {
        *body = "<ERRORNUMSTRING>=not loaded";
        return true;
      }
      log.push_back(n);
      *body = "<RESULT>=1";
      return true;
    }
    *body = "unknown";
    return true;
  }

 private:
  fs::path download_;
  long long pending_ = 0;
};

class UpdateRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("update_client_test_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind, as old packages would
    // change the outcome.
    fs::remove_all(root_);
    setup_ = root_ / "setup";
    packages_ = root_ / "packages";
    fs::create_directories(setup_);
    fs::create_directories(packages_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Without a name no name file is written, and the tool is then expected to send the number as
  // the name, as in PackName=2.
  void AddPackage(long long n, const std::string& name = "") {
    Write(packages_ / std::to_string(n) / "LawFile" / "chlu.trsj", "records of " + std::to_string(n));
    Write(packages_ / std::to_string(n) / "LawFile" / "chlUpGidList.trsj", "ids of " + std::to_string(n));
    if (!name.empty()) Write(packages_ / std::to_string(n) / kPackageNameFile, name + "\n");
  }
  // The fake server looks for packages under this same path, so the tool must have put a package
  // here before it sends AddPack.
  fs::path Download() const { return setup_ / "download" / "PackRar"; }

  UpdateOutcome Run(FakeServer& server, const fs::path& packages) {
    UpdateRequest request;
    request.setup_dir = setup_.string();
    request.packages_dir = packages.string();
    request.transport = [&](const std::string& q, std::string* body, std::string* error) {
      return server.Answer(q, body, error);
    };
    UpdateOutcome outcome;
    bool ok = RunPackageUpdate(request, &outcome);
    // Checked on every run through this helper: the return value and the outcome must tell the
    // same story.
    EXPECT_EQ(ok, outcome.ok());
    return outcome;
  }

  fs::path root_, setup_, packages_;
};

// With 3 refused, 1 and 2 are loaded and logged, the run ends at AddPack for 3, and 4 is neither
// asked for nor copied. The second run starts from the log's highest number, 2, and the third
// finds nothing left.
TEST_F(UpdateRun, LoadsThePackagesInOrderAndStopsAtTheFirstRefusal) {
  for (long long n : {1, 2, 3, 4}) AddPackage(n, n == 1 ? "\xE6\x9B\xB4\xE6\x96\xB0 1" : "");  // 更新 1, UTF-8
  FakeServer server(Download());
  server.refuse = {3};
  UpdateOutcome outcome = Run(server, packages_);
  EXPECT_EQ(outcome.loaded, (std::vector<long long>{1, 2}));
  EXPECT_EQ(outcome.refused, 3);
  EXPECT_EQ(outcome.refusal, "缺少3号更新包，无法继续更新");
  EXPECT_EQ(server.calls, (std::vector<std::string>{"GetLocalPackList", "AddPack&PackId=1",
                                                    "AddPackUpIdLog&PackId=1&PackName=%B8%FC%D0%C2%201",
                                                    "AddPack&PackId=2", "AddPackUpIdLog&PackId=2&PackName=2",
                                                    "AddPack&PackId=3"}));
  EXPECT_EQ(server.log, (std::vector<long long>{0, 1, 2}));
  // Each package went whole into the download folder.
  EXPECT_EQ(Slurp(Download() / "2" / "LawFile" / "chlu.trsj"), "records of 2");
  EXPECT_EQ(Slurp(Download() / "2" / "LawFile" / "chlUpGidList.trsj"), "ids of 2");
  EXPECT_FALSE(fs::exists(Download() / "4"));
  EXPECT_NE(FormatUpdateOutcome(outcome).find("package 3 refused"), std::string::npos);

  // The next run goes on from the log: 3 is loaded once allowed, then 4.
  server.refuse.clear();
  server.calls.clear();
  outcome = Run(server, packages_);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.max_before, 2);
  EXPECT_EQ(outcome.loaded, (std::vector<long long>{3, 4}));

  // And then there is nothing to do: one question, no load.
  server.calls.clear();
  outcome = Run(server, packages_);
  EXPECT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.loaded.empty());
  EXPECT_EQ(server.calls, std::vector<std::string>{"GetLocalPackList"});
  EXPECT_NE(FormatUpdateOutcome(outcome).find("nothing to do"), std::string::npos);
}

// The log ends at 0, so 1 is needed next. Packages 2 and 3 are reported as waiting behind the
// missing 1; this is no failure, and the server gets only the list question.
TEST_F(UpdateRun, AGapInTheDirectoryLoadsNothing) {
  AddPackage(2);
  AddPackage(3);
  FakeServer server(Download());
  UpdateOutcome outcome = Run(server, packages_);
  EXPECT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.loaded.empty());
  EXPECT_EQ(outcome.missing, 1);
  EXPECT_EQ(outcome.waiting, (std::vector<long long>{2, 3}));
  EXPECT_EQ(server.calls.size(), 1u);
}

// A package counts as loaded only once it is logged. Here AddPack for 1 succeeds and the log call
// does not, so 1 is reported as refused and 2 is never tried.
TEST_F(UpdateRun, ARefusedLogEntryStopsTheRun) {
  AddPackage(1);
  AddPackage(2);
  FakeServer server(Download());
  UpdateRequest request;
  request.setup_dir = setup_.string();
  request.packages_dir = packages_.string();
  // The server loads the package but refuses to log it.
  request.transport = [&](const std::string& q, std::string* body, std::string* error) {
    // Answered here without reaching the fake server, which is why its last recorded call is still
    // AddPack.
    if (q.rfind("AddPackUpIdLog&", 0) == 0) {
      *body = "<ERRORNUMSTRING>=1添加更新记录失败";
      return true;
    }
    return server.Answer(q, body, error);
  };
  UpdateOutcome outcome;
  EXPECT_FALSE(RunPackageUpdate(request, &outcome));
  EXPECT_EQ(outcome.refused, 1);
  EXPECT_EQ(outcome.refusal, "1添加更新记录失败");
  EXPECT_TRUE(outcome.loaded.empty());
  EXPECT_EQ(server.calls.back(), "AddPack&PackId=1");
}

TEST_F(UpdateRun, PackagesInTheDownloadFolderAreReadInPlace) {
  // Source and destination are now one folder. Clearing the destination before copying would
  // destroy the package, and the extra note file would reveal it.
  packages_ = Download();
  AddPackage(1, "in place");
  Write(Download() / "1" / "LawFile" / "note", "kept");
  FakeServer server(Download());
  UpdateOutcome outcome = Run(server, Download());
  EXPECT_EQ(outcome.loaded, std::vector<long long>{1});
  EXPECT_EQ(Slurp(Download() / "1" / "LawFile" / "note"), "kept");
  EXPECT_TRUE(fs::exists(Download() / "1" / kPackageNameFile));
  EXPECT_EQ(server.names, std::vector<std::string>{"in%20place"});
}

TEST_F(UpdateRun, AnUnreachableServerIsAFailure) {
  AddPackage(1);
  FakeServer server(Download());
  server.reachable = false;
  UpdateOutcome outcome = Run(server, packages_);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error, "connection refused");
  // Nothing is copied until the server has told which packages it holds.
  EXPECT_FALSE(fs::exists(Download() / "1"));
  EXPECT_NE(FormatUpdateOutcome(outcome).find("update failed"), std::string::npos);

  // Nor is a packages directory that is not there asked about at all.
  server.reachable = true;
  // The server answers again and its record is empty, so the error that follows can come only from
  // the check of the folder, made before the first query.
  server.calls.clear();
  outcome = Run(server, root_ / "no such folder");
  EXPECT_FALSE(outcome.ok());
  EXPECT_NE(outcome.error.find("does not exist"), std::string::npos) << outcome.error;
  EXPECT_TRUE(server.calls.empty());
}

}  // namespace
}  // namespace lawsearch::update
