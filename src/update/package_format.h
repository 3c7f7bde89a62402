// The layout and byte format of an update package. Package n of an installation is the
// directory <setup>/download/PackRar/<n>/LawFile; for a table T it may hold
// <T>UpGidList.trsj (a data file with a field Gid: the ids of T's records to remove)
// and <T>u.trsj (a data file of T's new and changed records). Both are engine data
// files scrambled by PermuteGroups: within every whole 16-byte group of the file, output
// byte i is input byte kScrambleOrder[i]; a final group shorter than 16 bytes is written
// as it stands. Producer and loader use the same routine, one with the order, the other
// with its inverse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::update {

inline constexpr std::size_t kScrambleGroup = 16;
inline constexpr std::array<std::uint8_t, kScrambleGroup> kScrambleOrder = {
    7, 12, 3, 14, 0, 9, 5, 11, 2, 15, 10, 1, 13, 6, 8, 4};

enum class Scramble { kScramble, kUnscramble };

// Permutes every whole 16-byte group of `data` in place; bytes after the last whole group
// are left as they are. `data` must start at a group boundary of the file.
void PermuteGroups(char* data, std::size_t size, Scramble direction);

// Reads `source` in blocks of 1,024 bytes, permutes each block and writes it to `target`
// (created or truncated, mode 0600, synced). False with the reason in *error when a
// step fails; a partly written target is removed.
bool PermuteFile(const std::string& source, const std::string& target, Scramble direction, std::string* error);

// Where package `number` of the installation at `setup_dir` is unpacked.
std::string PackageDirectory(const std::string& setup_dir, long long number);
// The two file names of table `table` inside a package directory.
std::string GidListFileName(std::string_view table);  // <T>UpGidList.trsj
std::string RecordsFileName(std::string_view table);  // <T>u.trsj

// True when `name` may enter a file name: letters, digits and '_', 1 to 64 of them.
bool IsPlainTableName(std::string_view name);

}  // namespace lawsearch::update
