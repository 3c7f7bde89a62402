/*
 * Tests that Settings reads values from an ini file and that each finished edit shows at the next
 * read. Values come from the section Software\Velquist, where the key is the requested name with
 * edn15 in front. The tests edit the file both by renaming a new one over it and by rewriting it
 * in place, and keep using the same Settings object across the edits. The threaded test has
 * readers compare what they see with a counter raised after each edit.
 */
#include "frame/settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lawsearch::frame {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteFile(const std::string& text) {
    // Write a new file and rename it, as an editor or an installer does.
    std::string tmp = path_ + ".tmp";
    { std::ofstream(tmp, std::ios::binary) << text; }
    // The rename swaps the file in one step, so a reader finds either the whole old text or the
    // whole new one.
    fs::rename(tmp, path_);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsFile, MissingFileSectionOrValueGiveEmpty) {
  // Made before the file exists; the later reads must pick the file up without a new object.
  Settings settings(path_);
  EXPECT_EQ(settings.Read("setuppath"), "");
  WriteFile("[Other]\nedn15setuppath=/x\n");
  EXPECT_EQ(settings.Read("setuppath"), "");
  WriteFile("[Software\\Velquist]\nedn15other=1\n");
  EXPECT_EQ(settings.Read("setuppath"), "");
  EXPECT_EQ(Settings("").Read("other"), "");
}

TEST_F(SettingsFile, ReadsValuesOfTheSection) {
  WriteFile("; comment\r\n[Software\\Velquist]\r\nedn15setuppath = /srv/law \r\nEDN15FontColor=00ff00\r\n"
            "[Next]\r\nedn15lastupdate=2001\r\n");
  Settings settings(path_);
  // The spaces around the equals sign and before the line end are not part of the value, and the
  // key is matched without regard to case.
  EXPECT_EQ(settings.Read("setuppath"), "/srv/law");
  EXPECT_EQ(settings.Read("fontcolor"), "00ff00");
  EXPECT_EQ(settings.Read("lastupdate"), "");
}

TEST_F(SettingsFile, ValueOf255BytesOrMoreCannotBeRead) {
  WriteFile("[Software\\Velquist]\nedn15a=" + std::string(254, 'a') + "\nedn15b=" + std::string(255, 'b') + "\n");
  Settings settings(path_);
  EXPECT_EQ(settings.Read("a"), std::string(254, 'a'));
  // A value that is too long reads as empty, not as its first 254 bytes.
  EXPECT_EQ(settings.Read("b"), "");
}

TEST_F(SettingsFile, AnEditIsSeenWithoutRestart) {
  WriteFile("[Software\\Velquist]\nedn15fontcolor=ff0000\n");
  Settings settings(path_);
  EXPECT_EQ(settings.Read("fontcolor"), "ff0000");
  // The new value has the same length as the old one, so the file size alone would not reveal this
  // edit.
  WriteFile("[Software\\Velquist]\nedn15fontcolor=0000ff\n");
  EXPECT_EQ(settings.Read("fontcolor"), "0000ff");
  fs::remove(path_);
  EXPECT_EQ(settings.Read("fontcolor"), "");
}

TEST_F(SettingsFile, InPlaceEditAndSeveralAtOneLook) {
  { std::ofstream(path_, std::ios::binary) << "[Software\\Velquist]\nedn15a=1\nedn15b=2\n"; }
  Settings settings(path_);
  // Answers come in the order of the names, with an empty string holding the place of a missing
  // one.
  EXPECT_EQ(settings.ReadSeveral({"a", "b", "c"}), (std::vector<std::string>{"1", "2", ""}));
  // Rewritten in place: same file, same size.
  { std::ofstream(path_, std::ios::binary | std::ios::trunc) << "[Software\\Velquist]\nedn15a=3\nedn15b=4\n"; }
  EXPECT_EQ(settings.Read("a"), "3");
}

// Reads between edits are answered from what was read; every kind of edit still shows
// at the next read.
TEST_F(SettingsFile, EveryEditShowsAtTheNextReadAfterQuietReads) {
  WriteFile("[Software\\Velquist]\nedn15a=1\n");
  Settings settings(path_);
  auto quiet_reads = [&](const std::string& expected) {
    // The first read after an edit must pick it up and the other 99 must repeat it. A failed
    // ASSERT here leaves only the lambda, not the test.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(settings.Read("a"), expected);
  };
  quiet_reads("1");
  { std::ofstream(path_, std::ios::binary | std::ios::trunc) << "[Software\\Velquist]\nedn15a=2\n"; }
  quiet_reads("2");
  WriteFile("[Software\\Velquist]\nedn15a=3\n");
  quiet_reads("3");
  fs::remove(path_);
  quiet_reads("");
  WriteFile("[Software\\Velquist]\nedn15a=4\n");
  quiet_reads("4");
  // The folder moved away and another put in its place.
  fs::rename(dir_, dir_.string() + ".old");
  fs::create_directories(dir_);
  // The folder moved away still holds a=4, so a read that followed it there would give 4 instead
  // of 5.
  WriteFile("[Software\\Velquist]\nedn15a=5\n");
  quiet_reads("5");
  // This folder lies beside dir_, so TearDown would not remove it.
  fs::remove_all(dir_.string() + ".old");
}

// Readers in several threads: a read that starts after an edit is done shows it.
TEST_F(SettingsFile, ReadersInThreadsSeeEveryFinishedEdit) {
  constexpr int kEdits = 200;
  WriteFile("[Software\\Velquist]\nedn15n=0\n");
  Settings settings(path_);
  std::atomic<int> written{0};
  std::atomic<int> stale{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (true) {
        // Must be loaded before the read. With 7 loaded, edit 7 was finished before Read began, so
        // seeing 8 is fine but 6 is stale.
        int done = written.load();
        std::string seen = settings.Read("n");
        // Empty while a later edit in place is half done.
        if (!seen.empty() && std::stoi(seen) < done) ++stale;
        // Since done was loaded before the read, each reader makes at least one read after the
        // last edit before it stops.
        if (done == kEdits) return;
      }
    });
  }
  for (int i = 1; i <= kEdits; ++i) {
    if (i % 2 == 0) {
      WriteFile("[Software\\Velquist]\nedn15n=" + std::to_string(i) + "\n");
    } else {  // in place
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << "[Software\\Velquist]\nedn15n=" << i << "\n";
    }
    // Raised only once the edit is complete; raised earlier, it would make readers count correct
    // old values as stale.
    written.store(i);
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(stale.load(), 0);
}

TEST(SettingsPath, OptionElseEnvironment) {
  ::setenv("LAWSEARCH_SETTINGS", "/from/env.ini", 1);
  // The environment variable is still set here, so this shows that the option wins.
  EXPECT_EQ(Settings::PathFrom("/from/option.ini"), "/from/option.ini");
  EXPECT_EQ(Settings::PathFrom(""), "/from/env.ini");
  ::unsetenv("LAWSEARCH_SETTINGS");
  EXPECT_EQ(Settings::PathFrom(""), "");
}

}  // namespace
}  // namespace lawsearch::frame
