/*
 * Carries newline-terminated text over blocking TCP sockets. Connect installs a descriptor,
 * WriteAll sends a whole message, and ReadLine serves one line per call from a buffer that
 * outlives the call, since one read may bring several lines or part of one. ListenLoopback makes
 * the listening end.
 */
#include "line_socket.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lawsearch::bench {

LineSocket::~LineSocket() {
  if (fd_ >= 0) close(fd_);
}

bool LineSocket::Connect(const std::string& host_port, std::string* error) {
  std::size_t colon = host_port.rfind(':');
  if (colon == std::string::npos) {
    *error = "not host:port: " + host_port;
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(std::atoi(host_port.c_str() + colon + 1)));
  if (inet_pton(AF_INET, host_port.substr(0, colon).c_str(), &addr.sin_addr) != 1) {
    *error = "not an IPv4 address: " + host_port;
    return false;
  }
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *error = "cannot connect to " + host_port + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  int one = 1;
  // Otherwise Nagle's algorithm could hold a short write back until earlier data is acknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The old connection goes only once the new one stands, so a failed Connect leaves it usable.
  // Its unread bytes are dropped, or they would pass for lines of the new stream.
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  buffer_.clear();
  start_ = 0;
  return true;
}

bool LineSocket::ReadLine(std::string* line) {
  for (;;) {
    std::size_t nl = buffer_.find('\n', start_);
    if (nl != std::string::npos) {
      line->assign(buffer_, start_, nl - start_);
      start_ = nl + 1;
      if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
      }
      return true;
    }
    // Only an unfinished line remains here. After "ab" is taken from "ab\ncd", start_ is 3;
    // erasing leaves "cd" for the next chunk to complete.
    if (start_ > 0) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    char chunk[65536];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of stream; a last line without its newline stays in buffer_ and is not
    // returned.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

bool LineSocket::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write may accept only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int ListenLoopback(int port, std::string* error) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  // Lets a restarted listener bind while old connections on the port linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

}  // namespace lawsearch::bench
