/*
 * Checks how values are written into the [Software\Velquist] section of the settings.
 * SetSettingValues works on the text alone, and UpdateSettingsFile applies such a change to a file
 * on disk. The file test reads the result back through frame::Settings, which takes names without
 * their edn15 prefix.
 */
#include "admin/settings_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "frame/settings.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

TEST(SetSettingValues, Table) {
  // The map sorts its keys, so lines that are added come out with the password hash before the
  // token hash, whatever the order here.
  const std::map<std::string, std::string> values = {{"edn15admintokenhash", "T"},
                                                     {"edn15adminpasswordhash", "P"}};
  // A replaced line is written anew: "EDN15AdminTokenHash = old" becomes "edn15admintokenhash=T",
  // and a later line of that name is dropped. A last line without a line end gets one before the
  // new section follows.
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  } cases[] = {
      {"empty file", "", "[Software\\Velquist]\nedn15adminpasswordhash=P\nedn15admintokenhash=T\n"},
      {"other section only", "[Other]\na=1",
       "[Other]\na=1\n[Software\\Velquist]\nedn15adminpasswordhash=P\nedn15admintokenhash=T\n"},
      {"added at the end of the section, before the next one",
       "; comment\n[Software\\Velquist]\nedn15setuppath=/srv/law\n\n[Other]\nb=2\n",
       "; comment\n[Software\\Velquist]\nedn15setuppath=/srv/law\nedn15adminpasswordhash=P\n"
       "edn15admintokenhash=T\n\n[Other]\nb=2\n"},
      {"replaced in place, case-insensitive, duplicates dropped",
       "[Software\\Velquist]\nEDN15AdminTokenHash = old\nedn15setuppath=/x\nedn15admintokenhash=older\n"
       "edn15adminpasswordhash=oldp\n",
       "[Software\\Velquist]\nedn15admintokenhash=T\nedn15setuppath=/x\nedn15adminpasswordhash=P\n"},
      {"same names in another section stay",
       "[Other]\nedn15admintokenhash=keep\n[Software\\Velquist]\nedn15admintokenhash=old\n",
       "[Other]\nedn15admintokenhash=keep\n[Software\\Velquist]\nedn15admintokenhash=T\n"
       "edn15adminpasswordhash=P\n"},
      {"CR LF kept", "[Software\\Velquist]\r\nedn15setuppath=/x\r\n",
       "[Software\\Velquist]\r\nedn15setuppath=/x\r\nedn15adminpasswordhash=P\r\nedn15admintokenhash=T\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetSettingValues(c.in, values), c.out) << c.name;
  }
}

TEST(UpdateSettingsFile, RewritesAtomicallyAndTheSettingsReaderSeesIt) {
  test_support::TempDir dir;
  std::string path = (dir.path() / "settings.ini").string();
  test_support::WriteBytes(path, "[Software\\Velquist]\nedn15setuppath=/srv/law\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  frame::Settings settings(path);
  // Reading before the update matters: a reader that held on to its first answer would fail the
  // check after it.
  EXPECT_EQ(settings.Read("admintokenhash"), "");
  std::string error;
  ASSERT_TRUE(UpdateSettingsFile(path, {{"edn15admintokenhash", "abc$def"}}, &error)) << error;
  EXPECT_EQ(settings.Read("admintokenhash"), "abc$def");
  EXPECT_EQ(settings.Read("setuppath"), "/srv/law");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits; the permissions set above must survive the rewrite.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Only settings.ini may be left in the directory, no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(UpdateSettingsFile, MissingDirectoryIsAnError) {
  test_support::TempDir dir;
  std::string error;
  EXPECT_FALSE(UpdateSettingsFile((dir.path() / "no" / "settings.ini").string(), {{"a", "b"}}, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::admin
