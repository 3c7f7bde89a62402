/*
 * Sends raw bytes to a loopback port and cuts what comes back into replies. A connection holds one
 * socket and one buffer of bytes received but not yet consumed, so bytes past the end of one reply
 * stay there for the next Read. Failures show in the results: a failed connect leaves the
 * descriptor at -1, a failed send gives false, and a reply that is cut short keeps status 0.
 * ClosedWithin reads the socket directly and drops what it gets, so it belongs after the last
 * Read.
 */
#include "host/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace lawsearch::testing {

HttpConnection::HttpConnection(int port, int timeout_ms, const std::string& from) : timeout_ms_(timeout_ms) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (!from.empty()) {
    // The port stays zero from the initialisation, so the system picks a free source port and only
    // the address is fixed.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

HttpConnection::~HttpConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool HttpConnection::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// Reads what is there into `buffer`; false on close, error or timeout.
bool ReadMore(int fd, std::string* buffer, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int r = ::poll(&p, 1, timeout_ms);
  // Zero means the wait ran out. The limit applies to each wait, so a reply that trickles in can
  // take longer than timeout_ms in total.
  if (r <= 0) return false;
  char chunk[16384];
  ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer->append(chunk, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

HttpReply HttpConnection::Read(bool head_only) {
  HttpReply reply;
  std::size_t end;
  // Searching the whole buffer again after each read finds a blank line that was split across two
  // reads.
  while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadMore(fd_, &buffer_, timeout_ms_)) return reply;
  }
  std::string head = buffer_.substr(0, end);
  buffer_.erase(0, end + 4);
  std::size_t line_end = head.find("\r\n");
  std::string status_line = head.substr(0, line_end);
  // "HTTP/1.1 200" is 12 characters and its code starts at offset 9, where atoi reads 200 and
  // stops at the next non-digit.
  if (status_line.size() < 12 || status_line.compare(0, 5, "HTTP/") != 0) return reply;
  int status = std::atoi(status_line.c_str() + 9);
  std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    std::size_t next = head.find("\r\n", pos);
    if (next == std::string::npos) next = head.size();
    std::string line = head.substr(pos, next - pos);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::size_t v = line.find_first_not_of(' ', colon + 1);
      // A header that is repeated keeps its last value.
      reply.headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
    pos = next + 2;
  }
  std::size_t length = 0;
  // An answer to HEAD may state the length of a body that is not sent, and waiting for it would
  // run into the timeout. Without the header the length is 0, and any body bytes stay in the
  // buffer ahead of the next reply.
  if (auto it = reply.headers.find("content-length"); it != reply.headers.end() && !head_only) {
    length = std::strtoul(it->second.c_str(), nullptr, 10);
  }
  while (buffer_.size() < length) {
    if (!ReadMore(fd_, &buffer_, timeout_ms_)) return reply;
  }
  reply.body = buffer_.substr(0, length);
  buffer_.erase(0, length);
  // Set last, so a body that ends early returns status 0 even though the headers are already
  // filled in.
  reply.status = status;
  return reply;
}

HttpReply HttpConnection::Get(const std::string& target) {
  if (!Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return {};
  return Read();
}

bool HttpConnection::ClosedWithin(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd p{fd_, POLLIN, 0};
    // Less than a millisecond left truncates to 0, and a negative timeout would make poll wait
    // without limit, hence the floor of 1.
    if (::poll(&p, 1, left < 1 ? 1 : left) <= 0) return false;
    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return true;  // closed or reset
  }
  return false;
}

HttpReply GetOnce(int port, const std::string& target) {
  HttpConnection c(port);
  if (!c.ok()) return {};
  return c.Get(target);
}

}  // namespace lawsearch::testing
