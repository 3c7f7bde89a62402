// The durable replacement of a file that every writer of a file that must not be lost
// uses: whole contents, permissions carried over, writers at once, failures.
#include "engine/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lawsearch::engine {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/lawsearch-files-XXXXXX";
    dir_ = ::mkdtemp(name);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(Path(name), &text));
    return text;
  }
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  mode_t Mode(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(Path(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  std::string dir_;
};

TEST_F(ReplaceFileTest, WritesNewFilesAndReplacesOldOnesKeepingTheirMode) {
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("new.txt"), "first", &error, {.mode = 0600})) << error;
  EXPECT_EQ(Read("new.txt"), "first");
  EXPECT_EQ(Mode("new.txt"), 0600u);

  ASSERT_EQ(::chmod(Path("new.txt").c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceFile(Path("new.txt"), std::string("second\0with a NUL", 17), &error)) << error;
  EXPECT_EQ(Read("new.txt"), std::string("second\0with a NUL", 17));
  EXPECT_EQ(Mode("new.txt"), 0640u);  // the existing file's mode, not the default
  ASSERT_TRUE(ReplaceFile(Path("new.txt"), "", &error)) << error;
  EXPECT_EQ(Read("new.txt"), "");
  EXPECT_EQ(Entries(), 1u) << "no temporary file is left beside it";
}

TEST_F(ReplaceFileTest, WritersAtOnceNeverMixTheirContents) {
  // Each writer's text is long and its own; a shared temporary name would let one writer
  // rename another's half-written file, or fail on a file renamed away under it.
  std::vector<std::string> texts;
  for (char c : std::string("abcdefgh")) texts.push_back(std::string(1 << 20, c));
  std::vector<std::thread> writers;
  std::vector<int> failures(texts.size(), 0);
  for (std::size_t w = 0; w < texts.size(); ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 5; ++i) failures[w] += ReplaceFile(Path("shared.txt"), texts[w]) ? 0 : 1;
    });
  }
  for (std::thread& t : writers) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  std::string text = Read("shared.txt");
  ASSERT_EQ(text.size(), std::size_t{1} << 20);
  EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "one writer's text, whole";
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("kept.txt"), "old", &error));
  EXPECT_FALSE(ReplaceFile(Path("missing/kept.txt"), "new", &error));
  EXPECT_NE(error.find("missing/kept.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  // A directory where the file should be: the rename fails, nothing is left behind.
  fs::create_directory(Path("dir"));
  fs::create_directory(Path("dir/sub"));
  std::ofstream(Path("dir/sub/inside")) << "x";
  EXPECT_FALSE(ReplaceFile(Path("dir/sub"), "new", &error));
  EXPECT_TRUE(fs::is_directory(Path("dir/sub")));
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("dir")), {}), 1);
  EXPECT_EQ(Read("kept.txt"), "old");
}

}  // namespace
}  // namespace lawsearch::engine
