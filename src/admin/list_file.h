// The allow-list file: a plain sequence of 32-byte records, each a 16-byte start
// address and a 16-byte end address, NUL-terminated text with zeros after it. No
// header, no count; a trailing partial record is ignored.
#pragma once

#include <string>
#include <vector>

namespace lawsearch::admin {

inline constexpr std::size_t kFieldSize = 16;
inline constexpr std::size_t kRecordSize = 2 * kFieldSize;

struct IpRange {
  std::string start;  // text up to the first NUL of its field
  std::string end;
  bool operator==(const IpRange&) const = default;
};

// The records of the file in file order; none when it is missing or unreadable.
std::vector<IpRange> ReadListFile(const std::string& path);

// The file bytes of `records`. A field keeps at most 16 bytes of its text.
std::string EncodeListFile(const std::vector<IpRange>& records);

// Replaces the file by one holding `records`, durably (engine::ReplaceFile): readers see
// the old list or the new one, never a part, and a failed write leaves the old file. The
// new file keeps the old one's permissions.
bool WriteListFile(const std::string& path, const std::vector<IpRange>& records);

// Serialises edits of one list file, across threads and processes: an exclusive
// lock on "<path>.lock" for the lifetime of the object.
class ListEditLock {
 public:
  explicit ListEditLock(const std::string& path);
  ~ListEditLock();
  ListEditLock(const ListEditLock&) = delete;
  ListEditLock& operator=(const ListEditLock&) = delete;

  // False when the lock file could not be opened or locked; the edit must not run.
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace lawsearch::admin
