// End-to-end: `lawsearch serve` on a demo installation, spoken to over HTTP.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "host/http_client.h"
#include "host/server_process.h"

namespace lawsearch::testing {
namespace {

constexpr const char* kModule = "/weblaw/lexora.dll";
constexpr const char* kTitle = "Default MFC Web Server Extension";
// Short timeouts keep the timeout tests quick.
constexpr const char* kQuickTimeouts = "edn15headertimeout=1\r\nedn15idletimeout=3\r\n";

std::string Setting(const std::string& settings_path, const std::string& name) {
  std::ifstream in(settings_path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + "=", 0) == 0) {
      std::string value = line.substr(name.size() + 1);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      return value;
    }
  }
  return {};
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(kQuickTimeouts);
    ASSERT_TRUE(server_->started()) << server_->output();
    port_ = server_->port();
  }
  bool StillAnswers() {
    HttpReply r = GetOnce(port_, kModule);
    return r.status == 200 && r.body.find(kTitle) != std::string::npos;
  }
  std::unique_ptr<ServerProcess> server_;
  int port_ = 0;
};

TEST_F(ServerTest, AnswersDefaultAssetsAndErrors) {
  HttpReply r = GetOnce(port_, kModule);
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find(kTitle), std::string::npos);
  EXPECT_EQ(r.headers["content-type"], "text/html; charset=GBK");
  EXPECT_EQ(GetOnce(port_, "/WEBLAW/LEXORA.DLL?default").status, 200);
  EXPECT_EQ(GetOnce(port_, std::string(kModule) + "?NoSuchCommand").status, 400);
  r = GetOnce(port_, "/");
  EXPECT_EQ(r.status, 302);
  // The search form, or the library list while the search form is not built: a page either way.
  std::string start = r.headers["location"];
  EXPECT_TRUE(start == std::string(kModule) + "?ShowSearchForm" || start == std::string(kModule) + "?ShowLibInfo")
      << start;
  EXPECT_EQ(GetOnce(port_, start).status, 200);
  r = GetOnce(port_, "/weblaw/lexora.css");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.headers["content-type"], "text/css; charset=GBK");
  EXPECT_EQ(GetOnce(port_, "/weblaw/../settings.ini").status, 400);
  EXPECT_EQ(GetOnce(port_, "/weblaw/%2e%2e/settings.ini").status, 400);
  EXPECT_EQ(GetOnce(port_, "/weblaw/%2e%2e%2fsettings.ini").status, 400);
  EXPECT_EQ(GetOnce(port_, "/settings.ini").status, 404);

  // A response larger than the socket takes at once arrives whole.
  {
    std::string big(12 * 1024 * 1024, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + (i / 4096) % 26);
    std::ofstream(server_->setup_dir() + "/weblaw/big.js", std::ios::binary) << big;
    HttpConnection c(port_);
    HttpReply reply = c.Get("/weblaw/big.js");
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body == big) << reply.body.size();
    EXPECT_EQ(c.Get(kModule).status, 200);
  }

  // Two requests in one packet are answered in order.
  {
    HttpConnection pipelined(port_);
    std::string one = std::string("GET ") + kModule + " HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string two = std::string("GET ") + kModule + "?Nope HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(pipelined.Send(one + two));
    EXPECT_EQ(pipelined.Read().status, 200);
    EXPECT_EQ(pipelined.Read().status, 400);
  }

  // POST with a form body; HEAD without a body.
  HttpConnection c(port_);
  std::string body = "MfcISAPICommand=Default&x=1";
  ASSERT_TRUE(c.Send(std::string("POST ") + kModule + " HTTP/1.1\r\nHost: x\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body));
  r = c.Read();
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find(kTitle), std::string::npos);
  ASSERT_TRUE(c.Send(std::string("HEAD ") + kModule + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  r = c.Read(/*head=*/true);
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.headers["content-length"], "0");
  r = c.Get(kModule);  // no body bytes came after the HEAD answer
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find(kTitle), std::string::npos);

  // One access-log line per request, and never the engine access string.
  std::string access = Setting(server_->setup_dir() + "/settings.ini", "edn15engineaccess");
  ASSERT_EQ(access.size(), 12u);
  EXPECT_EQ(server_->Stop(SIGTERM), 0);
  std::string log = server_->output();
  EXPECT_EQ(log.find(access), std::string::npos);
  EXPECT_NE(log.find("\"GET /weblaw/lexora.dll?NoSuchCommand\" 400"), std::string::npos) << log;
  EXPECT_NE(log.find("\"HEAD /weblaw/lexora.dll\" 200"), std::string::npos) << log;
}

TEST_F(ServerTest, AnswersTwoHundredConcurrentKeepAliveClients) {
  constexpr int kClients = 200;
  constexpr int kRequestsEach = 5;
  std::atomic<int> answered{0};
  std::atomic<int> connected{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      HttpConnection c(port_);
      if (!c.ok()) return;
      ++connected;
      // Every client holds its connection open until all are connected.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (connected.load() < kClients && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      for (int k = 0; k < kRequestsEach; ++k) {
        HttpReply r = c.Get(kModule);
        if (r.status == 200 && r.body.find(kTitle) != std::string::npos) ++answered;
      }
    });
  }
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(connected.load(), kClients);
  EXPECT_EQ(answered.load(), kClients * kRequestsEach);
}

TEST_F(ServerTest, RefusesMalformedAndOversizedRequestsAndGoesOn) {
  const std::string host = " HTTP/1.1\r\nHost: x\r\n";
  struct Case {
    std::string name;
    std::string bytes;
    int status;  // 0: closed without an answer
  };
  std::string big_chunked = std::string("POST ") + kModule + host + "Transfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 12; ++i) big_chunked += "20000\r\n" + std::string(0x20000, 'a') + "\r\n";
  big_chunked += "0\r\n\r\n";
  const Case cases[] = {
      {"garbage", "GARBAGE\r\n\r\n", 400},
      {"HTTP/0.9", "GET /\r\n\r\n", 400},
      {"bad header line", std::string("GET ") + kModule + host + "Bad Header\r\n\r\n", 400},
      {"NUL in target", std::string("GET /we\0law", 11) + host + "\r\n", 400},
      {"bad Content-Length", std::string("POST ") + kModule + host + "Content-Length: abc\r\n\r\n", 400},
      {"request line of 33 KiB", "GET /" + std::string(33 * 1024, 'a') + host + "\r\n", 414},
      {"request line of 60 KiB", "GET /" + std::string(60 * 1024, 'a') + host + "\r\n", 414},
      {"headers of 17 KiB", std::string("GET ") + kModule + host + "X-A: " + std::string(17 * 1024, 'a') + "\r\n\r\n",
       431},
      {"headers of 40 KiB", std::string("GET ") + kModule + host + "X-A: " + std::string(40 * 1024, 'a') + "\r\n\r\n",
       431},
      {"long line and headers", "GET /" + std::string(30 * 1024, 'a') + host + "X-A: " +
                                    std::string(16 * 1024, 'a') + "\r\n\r\n",
       431},
      {"body of 2 MB", std::string("POST ") + kModule + host + "Content-Length: 2000000\r\n\r\n", 413},
      {"chunked body over 1 MiB", big_chunked, 413},
      {"cut off body", std::string("POST ") + kModule + host + "Content-Length: 10\r\n\r\nabc", 0},
      {"cut off header", std::string("GET ") + kModule + " HTTP/1.1\r\nHo", 0},
      // Within the limits.
      {"request line of 31 KiB", std::string(kModule) + "?Default&x=" + std::string(31 * 1024, 'a'), 200},
      {"headers of 15 KiB", std::string("GET ") + kModule + host + "X-A: " + std::string(15 * 1024, 'a') + "\r\n\r\n",
       200},
      {"body of 1 MiB", std::string("POST ") + kModule + host + "Content-Type: application/x-www-form-urlencoded\r\n" +
                            "Content-Length: 1048576\r\n\r\n" + std::string(1048576, 'a'),
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpConnection conn(port_, 5000);
    ASSERT_TRUE(conn.ok());
    std::string bytes = c.bytes;
    if (bytes.front() == '/') bytes = "GET " + bytes + host + "\r\n";
    conn.Send(bytes);  // the server may close before it has read everything
    if (c.status != 0) {
      EXPECT_EQ(conn.Read().status, c.status);
    }
    // Status 0: the client leaves mid-request.
  }
  EXPECT_TRUE(StillAnswers());
}

// Mutations of well-formed requests (bytes changed, inserted, cut), each on its own
// connection, from a fixed seed: afterwards the server still answers.
TEST_F(ServerTest, SurvivesMutatedRequests) {
  const std::string seeds[] = {
      std::string("GET ") + kModule + "?Default&a=1 HTTP/1.1\r\nHost: x\r\nCookie: k=v\r\n\r\n",
      std::string("POST ") + kModule + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
          "Content-Length: 27\r\n\r\nMfcISAPICommand=Default&x=1",
      std::string("POST ") + kModule + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
      "GET /weblaw/lexora.css HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
  };
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int i = 0; i < 300; ++i) {
    std::string bytes = seeds[i % 4];
    int edits = 1 + next() % 4;
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      std::size_t at = next() % bytes.size();
      switch (next() % 4) {
        case 0: bytes[at] = static_cast<char>(next() & 0xff); break;
        case 1: bytes.insert(at, 1, static_cast<char>(next() & 0xff)); break;
        case 2: bytes.insert(at, std::string(next() % 5000, static_cast<char>('0' + next() % 75))); break;
        default: bytes.resize(at); break;
      }
    }
    {
      HttpConnection c(port_);
      ASSERT_TRUE(c.ok()) << "case " << i;
      c.Send(bytes);
    }
    if (i % 50 == 49) {
      ASSERT_TRUE(StillAnswers()) << "after case " << i;
    }
  }
  EXPECT_TRUE(StillAnswers());
}

TEST_F(ServerTest, TimesOutSlowAndIdleClients) {
  auto start = std::chrono::steady_clock::now();
  HttpConnection slow(port_);
  HttpConnection idle(port_);
  HttpConnection silent(port_);  // connects and never sends
  ASSERT_TRUE(slow.Send(std::string("GET ") + kModule + " HTTP/1.1\r\n"));
  EXPECT_EQ(idle.Get(kModule).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(slow.Send("Host: x\r\n"));  // still trickling: the header timeout runs on
  EXPECT_TRUE(slow.ClosedWithin(4000));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(2800));  // before the idle timeout
  EXPECT_TRUE(idle.ClosedWithin(4000));
  EXPECT_TRUE(silent.ClosedWithin(4000));
  EXPECT_TRUE(StillAnswers());
}

TEST_F(ServerTest, StopsCleanlyOnSigtermAfterTheAnswersInFlight) {
  std::string big(16 * 1024 * 1024, 'y');
  std::ofstream(server_->setup_dir() + "/weblaw/big.css", std::ios::binary) << big;
  HttpConnection open_idle(port_);
  ASSERT_EQ(open_idle.Get(kModule).status, 200);
  HttpConnection downloading(port_);
  ASSERT_TRUE(downloading.Send("GET /weblaw/big.css HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // answered, not yet read
  server_->Signal(SIGTERM);
  HttpReply reply = downloading.Read();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body.size(), big.size());
  int status = server_->Wait(5000);
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(open_idle.ClosedWithin(1000));
  EXPECT_NE(server_->output().find("lawsearch: stopped"), std::string::npos);
}

}  // namespace
}  // namespace lawsearch::testing
