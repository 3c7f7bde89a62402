// End-to-end: `lawsearch serve` on a demo installation, spoken to over HTTP.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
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
constexpr const char* kQuickTimeouts = "edn15headertimeout=1\r\nedn15idletimeout=3\r\nedn15stopgrace=3\r\n";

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
  // "/" opens the search form.
  std::string start = r.headers["location"];
  EXPECT_EQ(start, std::string(kModule) + "?ShowSearchForm");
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
    ASSERT_TRUE(c.Send("HEAD /weblaw/big.js HTTP/1.1\r\nHost: x\r\n\r\n"));
    reply = c.Read(/*head=*/true);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers["content-length"], std::to_string(big.size()));
    EXPECT_EQ(c.Get(kModule).status, 200);  // no body bytes came after the HEAD answer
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
  const std::string post = std::string("POST ") + kModule + host;
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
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
      {"HTTP/1.1 without Host", std::string("GET ") + kModule + " HTTP/1.1\r\n\r\n", 400},
      {"two Host fields", std::string("GET ") + kModule + host + "Host: y\r\n\r\n", 400},
      {"gzip coding", post + "Transfer-Encoding: gzip\r\n\r\nabc", 400},
      {"gzip then chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400},
      {"chunked twice in one field", post + "Transfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n", 400},
      {"chunked in two fields", post + chunked + chunked + "\r\n0\r\n\r\n", 400},
      {"gzip field and chunked field", post + "Transfer-Encoding: gzip\r\n" + chunked + "\r\n0\r\n\r\n", 400},
      {"chunked with a length", post + chunked + "Content-Length: 3\r\n\r\n0\r\n\r\n", 400},
      {"chunked with a parameter", post + "Transfer-Encoding: chunked;x=1\r\n\r\n0\r\n\r\n", 400},
      {"empty coding", post + "Transfer-Encoding: \r\n\r\n", 400},
      {"unknown coding", post + "Transfer-Encoding: frobnicate\r\n\r\nabc", 501},
      {"unknown coding before chunked", post + "Transfer-Encoding: br, chunked\r\n\r\n0\r\n\r\n", 501},
      {"trailer of 17 KiB", post + chunked + "\r\n3\r\nabc\r\n0\r\nX-T: " + std::string(17 * 1024, 'a') + "\r\n\r\n",
       431},
      {"trailer of 1 MiB", post + chunked + "\r\n0\r\nX-T: " + std::string(1024 * 1024, 'a') + "\r\n\r\n", 431},
      {"chunk extension of 17 KiB", post + chunked + "\r\n3;x=" + std::string(17 * 1024, 'a') + "\r\nabc\r\n0\r\n\r\n",
       431},
      // Within the limits.
      {"request line of 31 KiB", std::string(kModule) + "?Default&x=" + std::string(31 * 1024, 'a'), 200},
      {"headers of 15 KiB", std::string("GET ") + kModule + host + "X-A: " + std::string(15 * 1024, 'a') + "\r\n\r\n",
       200},
      {"body of 1 MiB", std::string("POST ") + kModule + host + "Content-Type: application/x-www-form-urlencoded\r\n" +
                            "Content-Length: 1048576\r\n\r\n" + std::string(1048576, 'a'),
       200},
      {"HTTP/1.0 without Host", std::string("GET ") + kModule + " HTTP/1.0\r\n\r\n", 200},
      {"chunked body with a small trailer", post + form + "Transfer-Encoding: Chunked\r\n\r\n17\r\n" +
                                                "MfcISAPICommand=Default\r\n0\r\nX-T: 1\r\n\r\n",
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
  // Each refusal has its line in the log.
  EXPECT_EQ(server_->Stop(SIGTERM), 0);
  std::string log = server_->output();
  EXPECT_NE(log.find("\"- -\" 431"), std::string::npos) << log;
  EXPECT_NE(log.find("\"- -\" 501"), std::string::npos) << log;
}

// Mutations of well-formed requests (bytes changed, inserted, cut), each on its own
// connection, from a fixed seed: afterwards the server still answers.
TEST_F(ServerTest, SurvivesMutatedRequests) {
  const std::string seeds[] = {
      std::string("GET ") + kModule + "?Default&a=1 HTTP/1.1\r\nHost: x\r\nCookie: k=v\r\n\r\n",
      std::string("POST ") + kModule + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
          "Content-Length: 27\r\n\r\nMfcISAPICommand=Default&x=1",
      std::string("POST ") + kModule + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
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
  // A connection that never sends a byte has the header timeout from its accept on.
  EXPECT_TRUE(silent.ClosedWithin(4000));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(2800));  // before the idle timeout
  EXPECT_TRUE(idle.ClosedWithin(4000));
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

// A client that stops reading holds its download past the stop grace: the server
// abandons it and still ends cleanly.
TEST_F(ServerTest, AbandonsADownloadThatOutlastsTheStopGrace) {
  std::ofstream(server_->setup_dir() + "/weblaw/huge.css", std::ios::binary) << std::string(48 * 1024 * 1024, 'z');
  HttpConnection stalled(port_);
  ASSERT_TRUE(stalled.Send("GET /weblaw/huge.css HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The access log has the line once the answer is under way.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server_->output().find("\"GET /weblaw/huge.css\" 200") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(server_->output().find("\"GET /weblaw/huge.css\" 200"), std::string::npos) << server_->output();
  server_->Signal(SIGTERM);
  int status = server_->Wait(3000 + 5000);  // the stop grace, and time to exit
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(server_->output().find("lawsearch: stopped"), std::string::npos);
}

// A FIFO is no file to serve, and opening one never holds a worker (it would wait for
// a writer for good, and the process would outlive SIGTERM).
TEST_F(ServerTest, FifoUnderWeblawIsNotServedAndSigtermStillStops) {
  std::string fifo = server_->setup_dir() + "/weblaw/stuck.css";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  HttpConnection c(port_, 5000);
  EXPECT_EQ(c.Get("/weblaw/stuck.css").status, 404);
  EXPECT_EQ(c.Get(kModule).status, 200);
  HttpConnection waiting(port_, 5000);
  ASSERT_TRUE(waiting.Send("GET /weblaw/stuck.css HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(waiting.Read().status, 404);
  server_->Signal(SIGTERM);
  int status = server_->Wait(3000 + 2000);  // the stop grace, and time to exit
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Connections that never send a byte, from one address, far more than the server has
// descriptors for: the server keeps its share for others, so a request from another
// address is answered at once; the flood ends with the test.
TEST(ConnectionLimits, SilentFloodFromOneAddressLeavesOthersServed) {
  constexpr int kFlood = 300;
  // Defaults from 256 descriptors: 128 connections, 64 per client.
  ServerProcess server("edn15headertimeout=30\r\n", /*open_files=*/256);
  ASSERT_TRUE(server.started()) << server.output();
  std::vector<std::unique_ptr<HttpConnection>> flood;
  for (int i = 0; i < kFlood; ++i) {
    flood.push_back(std::make_unique<HttpConnection>(server.port(), 1000, "127.0.0.1"));
    ASSERT_TRUE(flood.back()->ok()) << i;
  }
  auto start = std::chrono::steady_clock::now();
  HttpConnection other(server.port(), /*timeout_ms=*/1000, "127.0.0.2");
  HttpReply reply = other.Get(kModule);
  EXPECT_EQ(reply.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The flooding address gets no further connection while its own are open.
  HttpConnection more(server.port(), 1000, "127.0.0.1");
  EXPECT_TRUE(more.ClosedWithin(5000));
  EXPECT_EQ(other.Get(kModule).status, 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  std::string log = server.output();
  EXPECT_NE(log.find("connection limit reached: 64 connections open from 127.0.0.1; refusing a new one"),
            std::string::npos)
      << log;
  // Not a line per refused connection.
  std::size_t lines = CountOf(log, "connection limit reached");
  EXPECT_GE(lines, 1u);
  EXPECT_LT(lines, 10u);
}

TEST(ConnectionLimits, CapsInAllAndPerClientRefuseOnlyTheNewest) {
  ServerProcess server("edn15maxconnections=6\r\nedn15maxclientconnections=3\r\nedn15headertimeout=30\r\n");
  ASSERT_TRUE(server.started()) << server.output();
  HttpConnection kept(server.port(), 5000, "127.0.0.2");
  EXPECT_EQ(kept.Get(kModule).status, 200);
  std::vector<std::unique_ptr<HttpConnection>> silent;
  for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<HttpConnection>(server.port(), 5000, "127.0.0.1"));
  // A fourth from the same address passes its limit (the header timeout is far off).
  HttpConnection fourth(server.port(), 5000, "127.0.0.1");
  EXPECT_TRUE(fourth.ClosedWithin(5000));
  for (int i = 0; i < 2; ++i) silent.push_back(std::make_unique<HttpConnection>(server.port(), 5000, "127.0.0.3"));
  // Six open: a new address is refused too.
  HttpConnection seventh(server.port(), 5000, "127.0.0.4");
  EXPECT_TRUE(seventh.ClosedWithin(5000));
  // What is open goes on being served.
  EXPECT_EQ(kept.Get(kModule).status, 200);
  for (auto& c : silent) EXPECT_FALSE(c->ClosedWithin(100));
  // When one goes, a new connection gets its place.
  silent.pop_back();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  HttpReply reply;
  while (reply.status == 0 && std::chrono::steady_clock::now() < deadline) {
    reply = HttpConnection(server.port(), 5000, "127.0.0.4").Get(kModule);
  }
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  EXPECT_NE(server.output().find("connection limit reached: 3 connections open from 127.0.0.1; refusing a new one"),
            std::string::npos)
      << server.output();
}

}  // namespace
}  // namespace lawsearch::testing
