// The subcommand table, `lawsearch demo` and the argument checks of `serve`.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs lawsearch with `args`; its exit code.
int Lawsearch(const std::string& args) {
  int status = std::system((std::string(LAWSEARCH_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> ReadSettings(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("demo_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DemoTest, WritesAnInstallation) {
  ASSERT_EQ(Lawsearch("demo " + (dir_ / "a").string()), 0);
  fs::path a = dir_ / "a";
  EXPECT_TRUE(fs::is_directory(a / "weblaw"));
  EXPECT_TRUE(fs::is_directory(a / "lawfile"));
  EXPECT_TRUE(fs::is_regular_file(a / "IpAllowList.ini"));
  EXPECT_EQ(fs::file_size(a / "IpAllowList.ini"), 0u);
  std::string first_line;
  std::getline(std::ifstream(a / "settings.ini") >> std::ws, first_line);
  EXPECT_EQ(first_line, "[Software\\Velquist]\r");
  auto values = ReadSettings(a / "settings.ini");
  EXPECT_EQ(values["edn15setuppath"], a.string());
  EXPECT_EQ(values["edn15updateauto"], "0");
  std::string access = values["edn15engineaccess"];
  EXPECT_EQ(access.size(), 12u);
  for (char c : access) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << access;
  // The settings hold a secret: the owner alone reads them.
  struct stat st {};
  ASSERT_EQ(::stat((a / "settings.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  // The access string is kept in the engine directory only as a hash.
  for (const auto& entry : fs::recursive_directory_iterator(a / "lawfile")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(access), std::string::npos) << entry.path();
  }

  // A second installation has its own access string; an existing one is refused as it is.
  ASSERT_EQ(Lawsearch("demo " + (dir_ / "b").string()), 0);
  EXPECT_NE(ReadSettings(dir_ / "b" / "settings.ini")["edn15engineaccess"], access);
  EXPECT_EQ(Lawsearch("demo " + a.string()), 1);
  EXPECT_EQ(ReadSettings(a / "settings.ini")["edn15engineaccess"], access);
}

TEST(SubcommandsTest, UsageAndArgumentErrors) {
  EXPECT_EQ(Lawsearch(""), 2);
  EXPECT_EQ(Lawsearch("--help"), 0);
  EXPECT_EQ(Lawsearch("no-such-subcommand"), 2);
  EXPECT_NE(Lawsearch("demo"), 0);  // DIR is required
  EXPECT_EQ(Lawsearch("serve --settings /nonexistent.ini --listen nonsense"), 2);
  EXPECT_EQ(Lawsearch("serve --settings /nonexistent.ini --listen 127.0.0.1:99999"), 2);
  EXPECT_NE(Lawsearch("serve --threads 0"), 0);
}

}  // namespace
