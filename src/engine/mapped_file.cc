/*
 * Maps a file read-only and lets callers give back the memory of pages they have finished reading.
 */
#include "engine/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lawsearch::engine {

// Does not return null on failure: a file that is missing, empty or cannot be mapped gives an
// object with no data.
std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
  std::shared_ptr<MappedFile> file(new MappedFile);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = ::mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      file->data_ = static_cast<const char*>(p);
      file->size_ = st.st_size;
    }
  }
  ::close(fd);
  return file;
}

// Both ends round down to whole pages, and the result is where the next release can start. With
// 4096-byte pages and a larger file, 5000 to 9000 releases bytes 4096 to 8191 and returns 8192.
std::size_t MappedFile::Release(std::size_t from, std::size_t end) const {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  from = from / page * page;
  end = (end < size_ ? end : size_) / page * page;
  if (end <= from) return from;
  ::madvise(const_cast<char*>(data_) + from, end - from, MADV_DONTNEED);
  return end;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

}  // namespace lawsearch::engine
