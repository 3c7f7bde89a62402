/*
 * Checks the exact results of the request translation, the access log formatter and the worker
 * pool. The request tests build a Beast request and a Peer by hand and compare what MakeRequest
 * returns, so no socket is involved. The pool test steers a blocked job through one mutex and
 * condition variable, which makes the refusal at a full queue repeatable.
 */
#include "host/request_context.h"

#include <gtest/gtest.h>

#include "host/access_log.h"
#include "host/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace lawsearch::host {
namespace {

namespace http = boost::beast::http;

TEST(RequestContextTest, PeerAddressIsADottedQuadForMappedIpv4) {
  EXPECT_EQ(PeerAddress(boost::asio::ip::make_address("::ffff:10.1.2.3")), "10.1.2.3");
  EXPECT_EQ(PeerAddress(boost::asio::ip::make_address("127.0.0.1")), "127.0.0.1");
  EXPECT_EQ(PeerAddress(boost::asio::ip::make_address("::1")), "::1");
}

TEST(RequestContextTest, ServerVariablesAndAllHttp) {
  HttpRequest request(http::verb::post, "/weblaw/lexora.dll?ShowRaw&a=1", 11);
  request.set(http::field::host, "law.example:8080");
  request.set("X-Forwarded-Proto", "https");
  request.insert(http::field::cookie, "a=1");
  // insert adds a second Cookie field where set would replace the first. The values are joined in
  // HTTP_COOKIE but keep a line each, in request order, in ALL_HTTP.
  request.insert(http::field::cookie, "b=2");
  request.set(http::field::content_type, "application/x-www-form-urlencoded");
  request.body() = "k=v";
  Peer peer{"10.0.0.5", 40000, "127.0.0.1", 8080};
  frame::Request r = MakeRequest(request, peer);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.query, "ShowRaw&a=1");
  EXPECT_EQ(r.body, "k=v");
  EXPECT_EQ(r.content_type, "application/x-www-form-urlencoded");
  auto& v = r.server_variables;
  EXPECT_EQ(v.at("REMOTE_ADDR"), "10.0.0.5");
  EXPECT_EQ(v.at("HTTP_X_FORWARDED_PROTO"), "https");
  EXPECT_EQ(v.at("HTTP_COOKIE"), "a=1; b=2");
  EXPECT_EQ(v.at("SERVER_NAME"), "law.example");
  EXPECT_EQ(v.at("URL"), "/weblaw/lexora.dll");
  EXPECT_EQ(v.at("QUERY_STRING"), "ShowRaw&a=1");
  EXPECT_EQ(v.at("ALL_HTTP"),
            "HTTP_HOST:law.example:8080\nHTTP_X_FORWARDED_PROTO:https\nHTTP_COOKIE:a=1\nHTTP_COOKIE:b=2\n"
            "HTTP_CONTENT_TYPE:application/x-www-form-urlencoded\n");
  // What remains after the names checked above must match exactly, so an added or dropped variable
  // fails here. CONTENT_LENGTH is 3 from the body "k=v", as the request sets no such header, and
  // HTTPS stays off despite X-Forwarded-Proto.
  std::map<std::string, std::string> rest(v.begin(), v.end());
  for (const char* shown : {"REMOTE_ADDR", "HTTP_X_FORWARDED_PROTO", "HTTP_COOKIE", "SERVER_NAME", "URL",
                            "QUERY_STRING", "ALL_HTTP"}) {
    rest.erase(shown);
  }
  EXPECT_EQ(rest, (std::map<std::string, std::string>{{"CONTENT_LENGTH", "3"},
                                                      {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                                                      {"HTTPS", "off"},
                                                      {"HTTP_CONTENT_TYPE", "application/x-www-form-urlencoded"},
                                                      {"HTTP_HOST", "law.example:8080"},
                                                      {"LOCAL_ADDR", "127.0.0.1"},
                                                      {"PATH_INFO", "/weblaw/lexora.dll"},
                                                      {"REMOTE_HOST", "10.0.0.5"},
                                                      {"REMOTE_PORT", "40000"},
                                                      {"REQUEST_METHOD", "POST"},
                                                      {"SCRIPT_NAME", "/weblaw/lexora.dll"},
                                                      {"SERVER_PORT", "8080"},
                                                      {"SERVER_PROTOCOL", "HTTP/1.1"}}));
}

TEST(RequestContextTest, SplitTargetHandlesAbsoluteForm) {
  std::string_view path, query;
  SplitTarget("http://h:1/weblaw/x.css?v=1#top", &path, &query);
  EXPECT_EQ(path, "/weblaw/x.css");
  EXPECT_EQ(query, "v=1");
  // Reusing both views shows that a target without a query clears the old "v=1".
  SplitTarget("/", &path, &query);
  EXPECT_EQ(path, "/");
  EXPECT_EQ(query, "");
}

TEST(AccessLogTest, LogsNoParameterValuesAndNoControlBytes) {
  // Of the query only the part before the first "&" is logged, and 1500 microseconds print as
  // 1.500ms.
  AccessRecord record{"10.0.0.5", "GET", "/weblaw/lexora.dll", "AdminLink&action=login&pwd=secret", 200, 12, 1500};
  std::string line = AccessLog::Format(record);
  EXPECT_EQ(line, "10.0.0.5 \"GET /weblaw/lexora.dll?AdminLink\" 200 12 1.500ms");
  // Now the first part is itself name=value, so cutting at "&" alone would not be enough.
  record.query = "token=abc";
  record.path = "/x\r\nforged \"line\"";
  line = AccessLog::Format(record);
  EXPECT_EQ(line.find("abc"), std::string::npos);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST(AccessLogTest, EscapesAndTimes) {
  struct Case {
    std::string_view path;
    long long elapsed_us;
    std::string_view line;
  };
  // An empty address prints as "-" and an empty query adds no "?". Escapes use two uppercase hex
  // digits, and the fraction keeps its zeros: 90 microseconds give 0.090ms.
  const Case cases[] = {
      {"/a b", 0, "- \"GET /a\\x20b\" 404 3 0.000ms"},
      {"/\r\n\"\\\xff", 7, "- \"GET /\\x0D\\x0A\\x22\\x5C\\xFF\" 404 3 0.007ms"},
      {"/", 1234567, "- \"GET /\" 404 3 1234.567ms"},
      {"/", 90, "- \"GET /\" 404 3 0.090ms"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccessLog::Format({"", "GET", c.path, "", 404, 3, c.elapsed_us}), c.line) << c.path;
  }
}

TEST(WorkerPoolTest, RefusesOnlyWhenTheQueueIsFull) {
  // Declared before the pool so that they outlive its worker, whose jobs capture them by
  // reference.
  std::mutex m;
  std::condition_variable cv;
  bool release = false, started = false;
  std::atomic<int> done{0};
  {
    WorkerPool pool(1, 2);
    ASSERT_TRUE(pool.TrySubmit([&] {
      std::unique_lock<std::mutex> lock(m);
      started = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
      ++done;
    }));
    {
      // Once started is set, the only worker has taken the first job off the queue and both places
      // are free. Without this wait that job might still fill one, and the throwing job could be
      // refused.
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return started; });
    }
    EXPECT_TRUE(pool.TrySubmit([&] { ++done; }));
    EXPECT_TRUE(pool.TrySubmit([&] { throw 1; }));  // a throwing job ends no worker
    EXPECT_FALSE(pool.TrySubmit([&] { ++done; }));
    {
      std::lock_guard<std::mutex> lock(m);
      release = true;
    }
    cv.notify_all();
    // Must follow the release, since the worker stays inside the first job until then.
    pool.Shutdown();  // runs what was queued
    EXPECT_FALSE(pool.TrySubmit([&] { ++done; }));
  }
  // The blocked job and the first queued one count; the throwing job and the two refused ones add
  // nothing.
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace lawsearch::host
