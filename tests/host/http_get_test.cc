// The command-line tools' HTTP client: addresses it accepts, and its answers from a
// server that answers, one that answers with an error status, one that never answers,
// and none at all.
#include "host/http_get.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace lawsearch::host {
namespace {

TEST(HttpGet, ReadsHttpAddresses) {
  struct Case {
    std::string url;
    bool ok;
    std::string host, port, path;
  };
  // A missing port becomes "80" and a missing path "/", while the brackets of an IPv6 host are
  // dropped. Port 70000 is refused because ports end at 65535. An address with a query is refused
  // too; HttpGet takes its target as a separate argument.
  const Case cases[] = {
      {"http://127.0.0.1:8432/weblaw/lexora.dll", true, "127.0.0.1", "8432", "/weblaw/lexora.dll"},
      {"http://localhost", true, "localhost", "80", "/"},
      {"http://[::1]:9000/x", true, "::1", "9000", "/x"},
      {"https://127.0.0.1/x", false, "", "", ""},
      {"http://127.0.0.1/x?GetLocalPackList", false, "", "", ""},
      {"http://user@127.0.0.1/x", false, "", "", ""},
      {"http://127.0.0.1:0/x", false, "", "", ""},
      {"http://127.0.0.1:70000/x", false, "", "", ""},
      {"http://:80/x", false, "", "", ""},
      {"127.0.0.1:80", false, "", "", ""},
  };
  for (const Case& c : cases) {
    HttpAddress address;
    std::string error;
    ASSERT_EQ(ParseHttpAddress(c.url, &address, &error), c.ok) << c.url;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.path, c.path);
  }
}

// A one-connection server on a free loopback port: reads the request head, keeps it,
// then sends `reply` (nothing when empty) and waits for the client to close.
class OneShotServer {
 public:
  // The socket is already listening when the thread starts, so a client may connect as soon as the
  // constructor returns and waits in the backlog until accept. Binding to port 0 lets the system
  // choose, and getsockname tells which port it chose.
  explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      while (request_.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request_.append(buffer, static_cast<std::size_t>(n));
      }
      if (!reply_.empty()) ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      // Holding the connection open makes an empty reply look like silence, so the client has to
      // reach its own timeout; closing here at once would show it an ended connection instead.
      while (::recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(client);
    });
  }
  ~OneShotServer() { Finish(); }
  std::string port() const { return std::to_string(port_); }
  // Stops the server (after the client has closed): the request it read.
  std::string Finish() {
    // After an explicit Finish the thread is no longer joinable, so the destructor's second call
    // does nothing. The shutdown wakes an accept that no client ever reached. Closing comes after
    // the join so that the thread cannot use a descriptor number that has been given out again.
    if (thread_.joinable()) {
      ::shutdown(fd_, SHUT_RDWR);
      thread_.join();
      ::close(fd_);
    }
    return request_;
  }

 private:
  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  // Written by the server thread and read only after the join, which is why it needs no lock.
  std::string request_;
  std::thread thread_;
};

TEST(HttpGet, ReturnsTheStatusAndBody) {
  const std::string body = "<MaxId>=2\r\n<PackList>= 0, 1, 2,\r\n";
  // An error status still counts as a successful fetch: 404 must give true with its body, just as
  // 200 does.
  for (int status : {200, 404}) {
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::string got, error;
    int got_status = 0;
    {
      OneShotServer server(reply);
      HttpAddress address{"127.0.0.1", server.port(), "/weblaw/lexora.dll"};
      ASSERT_TRUE(HttpGet(address, "/weblaw/lexora.dll?GetLocalPackList", 5000, 1 << 20, &got_status, &got, &error))
          << error;
      EXPECT_EQ(got_status, status);
      EXPECT_EQ(got, body);
      std::string request = server.Finish();
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // check on the request line.
      EXPECT_EQ(request.rfind("GET /weblaw/lexora.dll?GetLocalPackList HTTP/1.1\r\n", 0), 0u) << request;
    }
  }
}

TEST(HttpGet, FailsWhenNoAnswerComes) {
  std::string body, error;
  int status = 0;
  {
    OneShotServer silent("");
    HttpAddress address{"127.0.0.1", silent.port(), "/"};
    // The server reads the request and stays quiet, so the 300 ms limit is what ends this call.
    EXPECT_FALSE(HttpGet(address, "/?AddPack&PackId=1", 300, 1 << 20, &status, &body, &error));
    EXPECT_NE(error.find("no answer"), std::string::npos) << error;
  }
  {
    // The blank line completes the head, so the call has a whole head to judge and fails on its
    // content.
    OneShotServer garbage("not http at all\r\n\r\n");
    HttpAddress address{"127.0.0.1", garbage.port(), "/"};
    EXPECT_FALSE(HttpGet(address, "/", 2000, 1 << 20, &status, &body, &error));
  }
  std::string closed_port;
  {
    // No client connects here: leaving the block shuts the listener down and frees the port, which
    // gives a number that was valid a moment ago and now has no listener.
    OneShotServer gone("");
    closed_port = gone.port();
  }
  HttpAddress address{"127.0.0.1", closed_port, "/"};
  // Cleared so that the text checked below can come only from this last call.
  error.clear();
  EXPECT_FALSE(HttpGet(address, "/", 2000, 1 << 20, &status, &body, &error));
  EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

}  // namespace
}  // namespace lawsearch::host
