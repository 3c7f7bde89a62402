// A response body sent straight from an open file, so that large files are streamed
// rather than read whole for every request.
#pragma once

#include <cstdint>

namespace lawsearch::frame {

class FileBody {
 public:
  // Takes `fd`, an open regular file of `size` bytes; closes it when destroyed.
  FileBody(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileBody();
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;

  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace lawsearch::frame
