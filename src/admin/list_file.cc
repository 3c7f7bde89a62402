/*
 * Converts between the list file's bytes and IpRange records, and provides the lock for editing
 * them. ReadListFile cuts the bytes into records; WriteListFile has EncodeListFile build them back
 * in the same order and replaces the file. Neither takes the lock itself, so an editor must hold a
 * ListEditLock around both.
 */
#include "admin/list_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/files.h"

namespace lawsearch::admin {

namespace {

std::string FieldText(const char* field) {
  // A text that fills all 16 bytes has no NUL, so the search is bounded and the whole field is
  // then the text.
  const void* nul = std::memchr(field, '\0', kFieldSize);
  std::size_t n = nul ? static_cast<const char*>(nul) - field : kFieldSize;
  return std::string(field, n);
}

void AppendField(std::string& out, const std::string& text) {
  // Text up to its first NUL, at most the whole field; zeros after it.
  std::size_t n = std::min({text.size(), kFieldSize, std::strlen(text.c_str())});
  out.append(text, 0, n);
  out.append(kFieldSize - n, '\0');
}

}  // namespace

std::vector<IpRange> ReadListFile(const std::string& path) {
  std::vector<IpRange> records;
  std::string bytes;
  if (!engine::ReadWholeFile(path, &bytes)) return records;  // missing or unreadable: no records
  // Integer division leaves out a partial record: 70 bytes give 2 records, and the last 6 bytes
  // are not read.
  std::size_t count = bytes.size() / kRecordSize;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = bytes.data() + i * kRecordSize;
    records.push_back({FieldText(record), FieldText(record + kFieldSize)});
  }
  return records;
}

std::string EncodeListFile(const std::vector<IpRange>& records) {
  std::string out;
  out.reserve(records.size() * kRecordSize);
  for (const IpRange& r : records) {
    AppendField(out, r.start);
    AppendField(out, r.end);
  }
  return out;
}

bool WriteListFile(const std::string& path, const std::vector<IpRange>& records) {
  return engine::ReplaceFile(path, EncodeListFile(records));
}

ListEditLock::ListEditLock(const std::string& path) {
  // The lock sits on a file beside the list because a write replaces the list file, and a lock on
  // the old file would not stop an editor that opens the new one.
  std::string lock_path = path + ".lock";
  fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  int rc;
  // A signal can interrupt the wait, which is no failure to lock.
  do {
    rc = ::flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
}

ListEditLock::~ListEditLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace lawsearch::admin
