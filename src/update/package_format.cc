/*
 * Scrambles and unscrambles package files and builds their paths. PermuteFile reads whole blocks
 * through ReadBlock, has PermuteGroups reorder each one in memory and writes it out with WriteAll.
 * The inverse order is computed from kScrambleOrder at compile time, so the two directions can't
 * drift apart. On a failure the first error is kept and the target is removed.
 */
#include "update/package_format.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lawsearch::update {

namespace {

constexpr std::array<std::uint8_t, kScrambleGroup> Inverse(const std::array<std::uint8_t, kScrambleGroup>& order) {
  std::array<std::uint8_t, kScrambleGroup> inverse{};
  // Scrambling puts input byte order[i] at output i. With order[0] = 7, inverse[7] is 0, so
  // unscrambling fetches byte 7 back from position 0.
  for (std::size_t i = 0; i < order.size(); ++i) inverse[order[i]] = static_cast<std::uint8_t>(i);
  return inverse;
}

constexpr auto kUnscrambleOrder = Inverse(kScrambleOrder);

constexpr bool IsPermutation(const std::array<std::uint8_t, kScrambleGroup>& order) {
  unsigned seen = 0;
  // Sixteen entries can set all sixteen low bits only when none repeats; a duplicate leaves some
  // bit clear, and an entry of 16 or more sets one outside the mask.
  for (auto i : order) seen |= 1u << i;
  return seen == 0xffffu;
}

// Takes the error code as an argument because a close or unlink made before the report may change
// errno.
bool Fail(std::string* error, const std::string& what, const std::string& path, int code) {
  if (error) *error = what + " " + path + ": " + std::strerror(code);
  return false;
}

// Fills `buffer` up to `size` bytes unless the file ends first; -1 on a read error.
long ReadBlock(int fd, char* buffer, std::size_t size) {
  // One read may return less than asked for before the end of the file. Looping makes a short
  // result mean the end, and keeps each later block starting on a group boundary.
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

static_assert(IsPermutation(kScrambleOrder), "the scramble order must move every byte once");

void PermuteGroups(char* data, std::size_t size, Scramble direction) {
  const auto& order = direction == Scramble::kScramble ? kScrambleOrder : kUnscrambleOrder;
  char group[kScrambleGroup];
  for (std::size_t at = 0; at + kScrambleGroup <= size; at += kScrambleGroup) {
    // Goes through a copy, since writing in place would overwrite bytes that later positions still
    // need. For a size of 40 the groups at 0 and 16 are permuted and the last 8 bytes stay.
    for (std::size_t i = 0; i < kScrambleGroup; ++i) group[i] = data[at + order[i]];
    std::memcpy(data + at, group, kScrambleGroup);
  }
}

bool PermuteFile(const std::string& source, const std::string& target, Scramble direction, std::string* error) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(error, "cannot read", source, errno);
  // O_TRUNC empties the target at once, so source and target must be different files. The mode
  // applies only when the file is created.
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int code = errno;
    ::close(in);
    return Fail(error, "cannot write", target, code);
  }
  static_assert(1024 % kScrambleGroup == 0, "blocks must hold whole groups");
  char block[1024];
  bool ok = true;
  std::string what;
  int code = 0;
  for (;;) {
    long n = ReadBlock(in, block, sizeof block);
    if (n < 0) {
      ok = false, what = "cannot read", code = errno;
      break;
    }
    if (n == 0) break;
    PermuteGroups(block, static_cast<std::size_t>(n), direction);
    if (!WriteAll(out, block, static_cast<std::size_t>(n))) {
      ok = false, what = "cannot write", code = errno;
      break;
    }
    if (static_cast<std::size_t>(n) < sizeof block) break;
  }
  // The data is synced before success is reported, because a disk error may show up only here and
  // not in write.
  if (ok && ::fsync(out) != 0) ok = false, what = "cannot write", code = errno;
  // The descriptor is closed in either case, but a close error is recorded only when nothing
  // failed earlier.
  if (::close(out) != 0 && ok) ok = false, what = "cannot write", code = errno;
  ::close(in);
  if (!ok) {
    ::unlink(target.c_str());
    return Fail(error, what, what == "cannot read" ? source : target, code);
  }
  return true;
}

std::string PackageDirectory(const std::string& setup_dir, long long number) {
  return setup_dir + "/download/PackRar/" + std::to_string(number) + "/LawFile";
}

std::string GidListFileName(std::string_view table) { return std::string(table) + "UpGidList.trsj"; }
std::string RecordsFileName(std::string_view table) { return std::string(table) + "u.trsj"; }

bool IsPlainTableName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Slashes and dots are excluded, so a name can't lead out of its directory; "=" and line
    // breaks are too, so it fits on one journal line.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace lawsearch::update
