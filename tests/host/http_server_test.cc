// The HTTP server in this process, with handlers of the test's own.
#include "host/http_server.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "host/http_client.h"

namespace lawsearch::host {
namespace {

using testing::HttpConnection;
using testing::HttpReply;

constexpr const char* kModule = "/weblaw/lexora.dll";

// Runs a server on a free port of 127.0.0.1 until the object goes.
class RunningServer {
 public:
  RunningServer(ServerOptions options, Handler handler) {
    options.address = "127.0.0.1";
    options.port = 0;
    Site site;
    site.extension = std::move(handler);
    server_ = std::make_unique<HttpServer>(std::move(options), std::move(site), nullptr);
    std::string error;
    listening_ = server_->Listen(&error);
    if (listening_) thread_ = std::thread([this] { server_->Run(); });
  }
  ~RunningServer() {
    if (thread_.joinable()) {
      server_->Stop();
      thread_.join();
    }
  }
  bool listening() const { return listening_; }
  int port() const { return server_->port(); }
  HttpServer& server() { return *server_; }

 private:
  std::unique_ptr<HttpServer> server_;
  bool listening_ = false;
  std::thread thread_;
};

frame::Response Text(std::string body) {
  frame::Response r;
  r.headers.emplace_back("Content-Type", "text/plain");
  r.body = std::move(body);
  return r;
}

// Trailer fields come after the header's checks, so they never reach a handler as
// header fields; within the header limit the request is answered.
TEST(HttpServerTest, HandlersNeverSeeTrailerFields) {
  RunningServer running({}, [](const frame::Request& request) {
    auto it = request.server_variables.find("ALL_HTTP");
    return Text(it == request.server_variables.end() ? "" : it->second + "|" + request.body);
  });
  ASSERT_TRUE(running.listening());
  HttpConnection c(running.port());
  ASSERT_TRUE(c.Send(std::string("POST ") + kModule +
                     " HTTP/1.1\r\nHost: x\r\nX-Head: 1\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "5\r\nhello\r\n0\r\nHost: evil\r\nCookie: k=v\r\nX-Tail: 2\r\n\r\n"));
  HttpReply reply = c.Read();
  ASSERT_EQ(reply.status, 200);
  EXPECT_NE(reply.body.find("HTTP_X_HEAD:1"), std::string::npos) << reply.body;
  EXPECT_NE(reply.body.find("|hello"), std::string::npos) << reply.body;
  EXPECT_EQ(reply.body.find("evil"), std::string::npos) << reply.body;
  EXPECT_EQ(reply.body.find("COOKIE"), std::string::npos) << reply.body;
  EXPECT_EQ(reply.body.find("X_TAIL"), std::string::npos) << reply.body;
  // The connection goes on.
  EXPECT_EQ(c.Get(kModule).status, 200);
}

// A handler that never returns holds its worker for good; once the stop grace has
// passed, the process exits all the same.
TEST(HttpServerDeathTest, ExitsAfterTheStopGraceWhenAHandlerNeverReturns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    ::alarm(20);  // a server that does not exit ends here, with a signal the test does not expect
    std::promise<void> entered;
    std::promise<void> never;
    std::shared_future<void> forever = never.get_future().share();
    ServerOptions options;
    options.stop_grace_ms = 300;
    options.notice = [](std::string_view text) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    };
    options.address = "127.0.0.1";
    options.port = 0;
    Site site;
    site.extension = [&entered, forever](const frame::Request&) {
      entered.set_value();
      forever.wait();
      return Text("never");
    };
    HttpServer server(options, std::move(site), nullptr);
    std::string error;
    if (!server.Listen(&error)) std::_Exit(3);
    std::thread client([&server, &entered] {
      HttpConnection c(server.port());
      c.Send(std::string("GET ") + kModule + " HTTP/1.1\r\nHost: x\r\n\r\n");
      entered.get_future().wait();
      server.Stop();
      c.Read();  // held until the process ends
    });
    client.detach();
    server.Run();
    std::_Exit(0);  // Run returned although its worker is still held
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "requests still running 300 ms after the stop");
}

}  // namespace
}  // namespace lawsearch::host
