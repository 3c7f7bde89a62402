/*
 * Puts one FileWatch through a table of file-system events and checks what Quiet() and Unchanged()
 * answer after each. Every round arms the watch, confirms that both answers start out true,
 * performs the event and asks again. The cases share one folder and run in order, so a later one
 * relies on the files an earlier one left. A second test covers paths for which arming fails.
 */
#include "frame/file_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace lawsearch::frame {
namespace {

namespace fs = std::filesystem;

// Truncates an existing file in place or creates a missing one. The temporary stream is closed at
// the end of the statement, so the bytes are written out before the caller looks at the watch.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(FileWatch, SeesWhatChangesTheFileAndNothingElse) {
  fs::path root = fs::temp_directory_path() / ("file_watch_test_" + std::to_string(::getpid()));
  fs::path dir = root / "setup";
  fs::path file = dir / "settings.ini";
  struct Case {
    const char* what;
    std::function<void()> act;
    bool unchanged;
    // False where no entry directly in the watched folder is touched. The write inside sub is such
    // a case and must leave even Quiet() true.
    bool act_on_folder = true;
  };
  const Case cases[] = {
      {"nothing", [] {}, true, false},
      {"another file written", [&] { Write(dir / "other.ini", "x"); }, true},
      {"another file removed", [&] { fs::remove(dir / "other.ini"); }, true},
      {"a subfolder made", [&] { fs::create_directories(dir / "sub"); }, true},
      {"a file in a subfolder", [&] { Write(dir / "sub" / "settings.ini", "x"); }, true, false},
      {"written in place", [&] { std::ofstream(file, std::ios::binary | std::ios::app) << "b"; }, false},
      {"rewritten, same size", [&] { Write(file, "b"); }, false},
      {"replaced by a rename", [&] { Write(dir / "new.tmp", "c"); fs::rename(dir / "new.tmp", file); }, false},
      {"permissions", [&] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }, false},
      {"removed", [&] { fs::remove(file); }, false},
      {"created", [&] { Write(file, "d"); }, false},
      {"renamed away", [&] { fs::rename(file, dir / "old.ini"); fs::rename(dir / "old.ini", file); }, false},
      {"its folder moved",
       [&] {
         // The path ends up naming a file with the same bytes in a new folder, and this must still
         // count as a change.
         fs::rename(dir, root / "moved");
         fs::create_directories(dir);
         fs::copy_file(root / "moved" / "settings.ini", file);
       },
       false},
  };
  fs::remove_all(root);
  fs::create_directories(dir);
  Write(file, "a");
  FileWatch watch(file.string());
  for (const Case& c : cases) {
    // Needed in every round, since a reported change has switched the watch off.
    ASSERT_TRUE(watch.Arm()) << c.what;
    EXPECT_TRUE(watch.Quiet()) << c.what;
    EXPECT_TRUE(watch.Unchanged()) << c.what;
    c.act();
    bool anything = c.act_on_folder;
    // Quiet() tells nothing happened at all, so anything in the folder ends it.
    EXPECT_EQ(watch.Quiet(), !anything) << c.what;
    // Asked after Quiet() because this call takes in the pending events: once other.ini is
    // written, Quiet() is false before it and true after it.
    EXPECT_EQ(watch.Unchanged(), c.unchanged) << c.what;
    if (c.unchanged) {
      EXPECT_TRUE(watch.Quiet()) << c.what;  // what was seen is told once
    } else {
      // A change is told once and for all: the watch stays off until armed again.
      EXPECT_FALSE(watch.armed()) << c.what;
      EXPECT_FALSE(watch.Unchanged()) << c.what;
      EXPECT_FALSE(watch.Quiet()) << c.what;
    }
  }
  fs::remove_all(root);
}

TEST(FileWatch, AFolderThatCannotBeWatchedIsNeverUnchanged) {
  FileWatch missing("/nonexistent-folder-of-file-watch-test/settings.ini");
  EXPECT_FALSE(missing.Arm());
  EXPECT_FALSE(missing.Unchanged());
  EXPECT_FALSE(missing.Quiet());
  FileWatch no_name("");
  EXPECT_FALSE(no_name.Arm());
}

}  // namespace
}  // namespace lawsearch::frame
