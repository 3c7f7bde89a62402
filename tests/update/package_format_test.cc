/*
 * Checks the byte permutation that package files are stored with, and the rules for package paths,
 * file names and table names. Patterned bytes are permuted in memory and compared with the order
 * table, then files of many sizes are scrambled, compared with the in-memory result and turned
 * back. The file checks thus rest on PermuteGroups, which the first test verifies by itself.
 */
#include "update/package_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lawsearch::update {
namespace {

// The step 37 is odd, so 256 bytes pass before a value repeats (11, 48, 85 and so on). The bytes
// of one group all differ, and any misplaced byte shows.
std::string Bytes(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 37 + 11) & 0xff);
  return s;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PackageFormat, GroupsArePermutedAndTheTailIsKept) {
  std::string plain = Bytes(40);  // two whole groups and an 8-byte tail
  std::string scrambled = plain;
  PermuteGroups(scrambled.data(), scrambled.size(), Scramble::kScramble);
  for (std::size_t i = 0; i < kScrambleGroup; ++i) {
    // The order table gives the source position: output byte i comes from input byte
    // kScrambleOrder[i] of the same group.
    EXPECT_EQ(scrambled[i], plain[kScrambleOrder[i]]);
    EXPECT_EQ(scrambled[16 + i], plain[16 + kScrambleOrder[i]]);
  }
  EXPECT_EQ(scrambled.substr(32), plain.substr(32));
  // Without this, an order table that moves nothing would pass the checks above.
  EXPECT_NE(scrambled.substr(0, 32), plain.substr(0, 32));
  PermuteGroups(scrambled.data(), scrambled.size(), Scramble::kUnscramble);
  EXPECT_EQ(scrambled, plain);
}

TEST(PackageFormat, FilesOfEverySizeComeBackWhole) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "package_format";
  std::filesystem::create_directories(dir);
  // Sizes around the 1,024-byte read block and the 16-byte group.
  for (std::size_t size : {0, 1, 15, 16, 17, 1023, 1024, 1025, 1040, 5000}) {
    std::string plain = Bytes(size);
    { std::ofstream(dir / "plain", std::ios::binary) << plain; }
    std::string error;
    ASSERT_TRUE(PermuteFile((dir / "plain").string(), (dir / "p.trsj").string(), Scramble::kScramble, &error)) << error;
    std::string scrambled = Slurp(dir / "p.trsj");
    ASSERT_EQ(scrambled.size(), size);
    std::string expected = plain;
    PermuteGroups(expected.data(), expected.size(), Scramble::kScramble);
    EXPECT_EQ(scrambled, expected) << size;  // the groups follow the file, not the blocks
    ASSERT_TRUE(PermuteFile((dir / "p.trsj").string(), (dir / "back").string(), Scramble::kUnscramble, &error));
    EXPECT_EQ(Slurp(dir / "back"), plain) << size;
  }
  std::string error;
  // A missing source must be named in the error and must not leave an empty output file behind.
  EXPECT_FALSE(PermuteFile((dir / "missing").string(), (dir / "out").string(), Scramble::kUnscramble, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  EXPECT_FALSE(PermuteFile((dir / "plain").string(), (dir / "no/such/dir").string(), Scramble::kUnscramble, &error));
  std::filesystem::remove_all(dir);
}

TEST(PackageFormat, LayoutAndTableNames) {
  EXPECT_EQ(PackageDirectory("/srv/site", 12), "/srv/site/download/PackRar/12/LawFile");
  EXPECT_EQ(GidListFileName("chl"), "chlUpGidList.trsj");
  EXPECT_EQ(RecordsFileName("chl"), "chlu.trsj");
  for (const char* name : {"chl", "PackUpIdLog", "t_2"}) EXPECT_TRUE(IsPlainTableName(name)) << name;
  // Table names become parts of file names, as in chlu.trsj, so separators and dots are refused.
  for (const char* name : {"", "../chl", "a/b", "a.b", "法规", "a b", "chl\n"}) EXPECT_FALSE(IsPlainTableName(name)) << name;
  EXPECT_FALSE(IsPlainTableName(std::string(65, 'a')));
}

}  // namespace
}  // namespace lawsearch::update
