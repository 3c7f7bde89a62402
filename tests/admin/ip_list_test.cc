/*
 * Tests the address list file, a row of fixed-size records that each hold the begin and end of a
 * range as text. ReadListFile parses it, ListContains looks an address up in it, and AddRange,
 * RemoveRange and ClearList edit it. These calls take a path, so what they share is the file
 * itself and the .lock file beside it that edits need. A missing or empty list admits everyone, so
 * a test that expects a refusal has to add a record first.
 */
#include "admin/ip_list.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include <thread>
#include <vector>

#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::ReadBytes;
using test_support::Record;
using test_support::TempDir;
using test_support::WriteBytes;

// A range is 31 characters: two addresses of 15, with a comma at index 15. Because each group is
// padded to three digits, the order of the texts is also the order of the addresses.
constexpr const char* kLan = "192.168.000.001,192.168.000.255";

class IpListTest : public ::testing::Test {
 protected:
  std::string path() const { return (dir_.path() / "IpAllowList.ini").string(); }
  TempDir dir_;
};

TEST_F(IpListTest, MissingFileIsEmptyListAdmittingEveryone) {
  EXPECT_TRUE(ReadListFile(path()).empty());
  EXPECT_TRUE(ListContains(path(), "8.8.8.8"));
  EXPECT_TRUE(ListContains(path(), "not an address"));
}

TEST_F(IpListTest, ReadsRecordsAndIgnoresTrailingPartialRecord) {
  // Bytes after a field's NUL carry no meaning.
  std::string first = Record("010.000.000.001", "010.000.000.009");
  first[20 + 15] = 'x';
  // The 31 trailing bytes are one short of a 32-byte record and are dropped. The unpadded second
  // record comes back as stored, without being normalised.
  WriteBytes(path(), first + Record("1.2.3.4", "5.6.7.8") + std::string(31, 'z'));
  std::vector<IpRange> records = ReadListFile(path());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (IpRange{"010.000.000.001", "010.000.000.009"}));
  EXPECT_EQ(records[1], (IpRange{"1.2.3.4", "5.6.7.8"}));
}

TEST_F(IpListTest, FieldWithoutTerminatorIsReadWhole) {
  std::string record(32, '\0');
  // Sixteen characters fill the first field and leave no room for a NUL, so reading has to stop at
  // the field's edge and not run on into "end".
  record.replace(0, 16, "0123456789abcdef");
  record.replace(16, 3, "end");
  WriteBytes(path(), record);
  std::vector<IpRange> records = ReadListFile(path());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].start, "0123456789abcdef");
  EXPECT_EQ(records[0].end, "end");
}

TEST_F(IpListTest, RangeTest) {
  ASSERT_TRUE(AddRange(path(), kLan));
  ASSERT_TRUE(AddRange(path(), "010.000.000.007,010.000.000.007"));
  struct Case {
    const char* address;
    bool admitted;
  } cases[] = {
      {"192.168.0.77", true},     // normalised to 192.168.000.077
      {"192.168.000.077", true},
      {"192.168.0.1", true},      // both bounds belong to the range
      {"192.168.0.255", true},
      {"192.168.0.0", false},
      {"192.168.1.5", false},
      {"10.0.0.7", true},         // equal bounds: exactly one address
      {"10.0.0.6", false},
      {"10.0.0.8", false},
      {"::1", false},             // normalises to the empty text
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListContains(path(), c.address), c.admitted) << c.address;
  }
}

TEST_F(IpListTest, AddWritesExactRecordBytes) {
  ASSERT_TRUE(AddRange(path(), kLan));
  ASSERT_TRUE(AddRange(path(), "010.000.000.001,010.000.000.002"));
  EXPECT_EQ(ReadBytes(path()), Record("192.168.000.001", "192.168.000.255") +
                                   Record("010.000.000.001", "010.000.000.002"));
}

TEST_F(IpListTest, AddTwiceKeepsOneRecord) {
  ASSERT_TRUE(AddRange(path(), kLan));
  // Adding a range that is already listed reports success, although it leaves the list with one
  // record.
  ASSERT_TRUE(AddRange(path(), kLan));
  EXPECT_EQ(ReadListFile(path()).size(), 1u);
}

TEST_F(IpListTest, MalformedRangesChangeNothing) {
  ASSERT_TRUE(AddRange(path(), kLan));
  std::string before = ReadBytes(path());
  for (const char* range : {
           "",
           "1.2.3.4,5.6.7.8",                    // too short
           "192.168.000.001 192.168.000.255",    // no comma
           "192.168.000.001,192.168.000.2555",   // 32 characters
           "192.168.00.001,,192.168.000.255",    // first comma at 14
           ",192.168.000.001192.168.000.255",    // first comma at 0
           "192.168.000.256,192.168.000.300",    // no address
           "192.168.000.255,192.168.000.001",    // begin after end
       }) {
    EXPECT_FALSE(AddRange(path(), range)) << range;
    EXPECT_EQ(ReadBytes(path()), before) << range;
  }
}

TEST(CheckRange, Faults) {
  struct Case {
    const char* range;
    RangeFault fault;
  } cases[] = {
      {"192.168.000.001,192.168.000.255", RangeFault::kNone},
      {"000.000.000.000,255.255.255.255", RangeFault::kNone},
      {"010.000.000.007,010.000.000.007", RangeFault::kNone},
      {"", RangeFault::kShape},
      {"1.2.3.4,5.6.7.8", RangeFault::kShape},
      {"192.168.000.001 192.168.000.255", RangeFault::kShape},
      {"192.168.00.001,,192.168.000.255", RangeFault::kShape},
      {"192.168.000.001,192.168.000.2555", RangeFault::kShape},
      {"256.000.000.000,256.000.000.001", RangeFault::kBegin},
      {"192.168.0.1.001,192.168.000.255", RangeFault::kBegin},
      {"192.168.000.00a,192.168.000.255", RangeFault::kBegin},
      {"192.168.000.001,192.168.000.-01", RangeFault::kEnd},
      {"192.168.000.001,192.168.000:255", RangeFault::kEnd},
      {"192.168.000.001,192.168.000.999", RangeFault::kEnd},
      {"192.168.000.002,192.168.000.001", RangeFault::kReversed},
      {"010.000.000.000,009.255.255.255", RangeFault::kReversed},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckRange(c.range), c.fault) << c.range;
}

TEST_F(IpListTest, RemoveKeepsOrderOfTheOthers) {
  ASSERT_TRUE(AddRange(path(), "001.000.000.000,001.000.000.255"));
  ASSERT_TRUE(AddRange(path(), "002.000.000.000,002.000.000.255"));
  ASSERT_TRUE(AddRange(path(), "003.000.000.000,003.000.000.255"));
  EXPECT_TRUE(RemoveRange(path(), "002.000.000.000,002.000.000.255"));
  EXPECT_EQ(ReadBytes(path()), Record("001.000.000.000", "001.000.000.255") +
                                   Record("003.000.000.000", "003.000.000.255"));
  // Removing a range that is not listed is a failure, unlike adding one that is already there, and
  // it leaves the other records alone.
  EXPECT_FALSE(RemoveRange(path(), "002.000.000.000,002.000.000.255"));
  EXPECT_EQ(ReadListFile(path()).size(), 2u);
}

TEST_F(IpListTest, RemoveOnlyRecordLeavesEmptyFileAdmittingEveryone) {
  ASSERT_TRUE(AddRange(path(), kLan));
  // This refusal holds only while the list has a record. Once the last one is removed, the same
  // address is admitted, so deleting a range can open the list to everyone.
  EXPECT_FALSE(ListContains(path(), "8.8.8.8"));
  EXPECT_TRUE(RemoveRange(path(), kLan));
  EXPECT_TRUE(std::filesystem::exists(path()));
  EXPECT_EQ(std::filesystem::file_size(path()), 0u);
  EXPECT_TRUE(ListContains(path(), "8.8.8.8"));
}

TEST_F(IpListTest, RemoveFromMissingFileFails) { EXPECT_FALSE(RemoveRange(path(), kLan)); }

TEST_F(IpListTest, ClearTruncatesToZeroBytes) {
  ASSERT_TRUE(AddRange(path(), kLan));
  EXPECT_TRUE(ClearList(path()));
  EXPECT_EQ(std::filesystem::file_size(path()), 0u);
}

TEST_F(IpListTest, FileReplacedByHandIsSeenAtOnce) {
  ASSERT_TRUE(AddRange(path(), kLan));
  EXPECT_FALSE(ListContains(path(), "10.1.1.1"));
  // The file is written here without AddRange, so the next lookup is right only if it reads the
  // file again and does not rely on earlier contents.
  WriteBytes(path(), Record("010.000.000.000", "010.255.255.255"));
  EXPECT_TRUE(ListContains(path(), "10.1.1.1"));
  EXPECT_FALSE(ListContains(path(), "192.168.0.1"));
}

TEST_F(IpListTest, FailedWriteLeavesListAsItWas) {
  ASSERT_TRUE(AddRange(path(), kLan));
  ASSERT_TRUE(AddRange(path(), "010.000.000.001,010.000.000.002"));
  std::string before = ReadBytes(path());
  // A file size limit below the new list's size makes the write fail, as a full disk would.
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error that AddRange can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  // The new list would need three records, 96 bytes, so at most one record and 8 bytes of the next
  // fit. Only the soft limit is lowered, which lets the process raise it again afterwards.
  limit.rlim_cur = 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The result is kept and checked later, so that the limit and the signal handler are restored
  // before any expectation can write output.
  bool added = AddRange(path(), "011.000.000.001,011.000.000.002");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(added);
  EXPECT_EQ(ReadBytes(path()), before);
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    std::string name = entry.path().filename().string();
    // The lock file may remain after an edit, but any other name would be a leftover of the failed
    // write.
    EXPECT_TRUE(name == "IpAllowList.ini" || name == "IpAllowList.ini.lock") << name;
  }
}

TEST_F(IpListTest, EditWithoutLockChangesNothing) {
  ASSERT_TRUE(AddRange(path(), kLan));
  std::string before = ReadBytes(path());
  std::filesystem::remove(path() + ".lock");
  // A directory cannot be opened for writing even by root, whom permission bits would not stop, so
  // the test does not depend on who runs it.
  std::filesystem::create_directory(path() + ".lock");  // the lock cannot be opened
  EXPECT_FALSE(AddRange(path(), "010.000.000.001,010.000.000.002"));
  EXPECT_FALSE(RemoveRange(path(), kLan));
  EXPECT_FALSE(ClearList(path()));
  EXPECT_EQ(ReadBytes(path()), before);
}

TEST_F(IpListTest, RewriteKeepsFilePermissions) {
  ASSERT_TRUE(AddRange(path(), kLan));
  // A list that is replaced by a newly created file would take on default permissions, so an edit
  // has to carry the old mode over.
  ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
  ASSERT_TRUE(AddRange(path(), "010.000.000.001,010.000.000.002"));
  struct stat st {};
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IpListTest, ConcurrentAddsAllLand) {
  constexpr int kThreads = 16;
  constexpr int kPerThread = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads are already running.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        char range[32];
        std::snprintf(range, sizeof range, "010.%03d.%03d.000,010.%03d.%03d.255", t, i, t, i);
        EXPECT_TRUE(AddRange(path(), range));
        // Readers during the edits see whole files.
        EXPECT_EQ(std::filesystem::file_size(path()) % kRecordSize, 0u);
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<IpRange> records = ReadListFile(path());
  // 16 threads with 8 adds each make 128 records. Two edits that both started from the same old
  // list would lose one and lower the count.
  EXPECT_EQ(records.size(), static_cast<std::size_t>(kThreads * kPerThread));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      char address[16];
      std::snprintf(address, sizeof address, "10.%d.%d.9", t, i);
      EXPECT_TRUE(ListContains(path(), address)) << address;
    }
  }
}

}  // namespace
}  // namespace lawsearch::admin
