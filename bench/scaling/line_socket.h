// A TCP connection read and written as lines, for the shard protocol.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::bench {

class LineSocket {
 public:
  explicit LineSocket(int fd = -1) : fd_(fd) {}
  ~LineSocket();
  LineSocket(const LineSocket&) = delete;
  LineSocket& operator=(const LineSocket&) = delete;
  LineSocket(LineSocket&& other) noexcept
      : fd_(other.fd_), buffer_(std::move(other.buffer_)), start_(other.start_) {
    other.fd_ = -1;
  }

  // Connects to host:port (numeric IPv4), Nagle off. False with *error.
  bool Connect(const std::string& host_port, std::string* error);
  bool open() const { return fd_ >= 0; }
  // The next line without its '\n'. False at end of stream or on error.
  bool ReadLine(std::string* line);
  bool WriteAll(std::string_view bytes);

 private:
  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the unread part of buffer_ begins
};

// A listening socket on 127.0.0.1:port; -1 with *error.
int ListenLoopback(int port, std::string* error);

}  // namespace lawsearch::bench
