#include "host/http_server.h"

#include <atomic>
#include <chrono>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/request_context.h"
#include "host/router.h"
#include "host/worker_pool.h"

namespace lawsearch::host {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kReadChunk = 8192;
// After a refused request the connection is closed once the client stops sending,
// reading (and dropping) at most this much for at most this long.
constexpr std::size_t kLingerBytes = 2 * 1024 * 1024;
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

std::chrono::milliseconds Ms(long ms) { return std::chrono::milliseconds(ms); }

bool IsHttpError(const beast::error_code& ec) {
  return &ec.category() == &http::make_error_code(http::error::bad_target).category();
}

// Header names and values from handlers go out on one line each.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

bool SameNoCase(std::string_view a, std::string_view b) { return beast::iequals(a, b); }

}  // namespace

class Session;

struct HttpServer::Impl {
  Impl(ServerOptions o, Site s, AccessLog* l)
      : options(std::move(o)),
        site(std::move(s)),
        log(l),
        ioc(options.io_threads < 1 ? 1 : options.io_threads),
        acceptor(ioc),
        signals(ioc),
        accept_timer(ioc),
        pool(options.worker_threads, options.queue_limit) {}

  void Accept();
  void DoStop();
  void Register(const std::shared_ptr<Session>& session);
  void Unregister(Session* session);

  ServerOptions options;
  Site site;
  AccessLog* log;
  asio::io_context ioc;
  tcp::acceptor acceptor;
  asio::signal_set signals;
  asio::steady_timer accept_timer;
  WorkerPool pool;
  std::atomic<bool> stopping{false};

  std::mutex sessions_mutex;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

  std::mutex done_mutex;
  std::condition_variable done_cv;
  bool done = false;
  std::thread watchdog;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Impl& server) : stream_(std::move(socket)), server_(server) {}
  ~Session() { server_.Unregister(this); }

  void Start() {
    beast::error_code ec;
    tcp::endpoint remote = stream_.socket().remote_endpoint(ec);
    if (!ec) {
      peer_.remote_addr = PeerAddress(remote.address());
      peer_.remote_port = remote.port();
    }
    tcp::endpoint local = stream_.socket().local_endpoint(ec);
    if (!ec) {
      peer_.local_addr = PeerAddress(local.address());
      peer_.local_port = local.port();
    }
    stream_.socket().set_option(tcp::no_delay(true), ec);
    server_.Register(shared_from_this());
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitRequest(); });
  }

  // On the session's strand: closes a connection that is not answering a request.
  void Stop() {
    if (state_ == State::kIdle || state_ == State::kReading) Close();
  }

  auto executor() { return stream_.get_executor(); }

 private:
  enum class State { kIdle, kReading, kProcessing, kWriting, kClosed };

  const ServerOptions& options() const { return server_.options; }

  void WaitRequest() {
    if (server_.stopping) return Close();
    if (buffer_.size() > 0) return ReadHeader();
    state_ = State::kIdle;
    stream_.expires_after(Ms(options().idle_timeout_ms));
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            beast::bind_front_handler(&Session::OnFirstBytes, shared_from_this()));
  }

  void OnFirstBytes(beast::error_code ec, std::size_t n) {
    if (ec || state_ == State::kClosed) return Close();
    buffer_.commit(n);
    ReadHeader();
  }

  void ReadHeader() {
    state_ = State::kReading;
    started_ = Clock::now();
    parser_.emplace();
    // Beast counts the request line and the headers together; each is checked on
    // its own once the header is in.
    parser_->header_limit(static_cast<std::uint32_t>(options().max_request_line + options().max_header_bytes + 8));
    parser_->body_limit(options().max_body_bytes);
    stream_.expires_after(Ms(options().header_timeout_ms));
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
  }

  bool RequestLineTooLong() const {
    auto data = buffer_.cdata();
    std::string_view text(static_cast<const char*>(data.data()), data.size());
    std::size_t end = text.find('\n');
    return end == std::string_view::npos || end > options().max_request_line + 1;
  }

  void OnHeader(beast::error_code ec, std::size_t) {
    if (state_ == State::kClosed) return;
    if (ec == http::error::header_limit) return Refuse(RequestLineTooLong() ? 414 : 431);
    if (ec == http::error::body_limit) return Refuse(413);
    if (ec) return IsHttpError(ec) && ec != http::error::partial_message ? Refuse(400) : Close();
    const HttpRequest& request = parser_->get();
    std::size_t line = request.method_string().size() + request.target().size() + 10;
    if (line > options().max_request_line) return Refuse(414);
    std::size_t header_bytes = 0;
    for (const auto& field : request) header_bytes += field.name_string().size() + field.value().size() + 4;
    if (header_bytes > options().max_header_bytes) return Refuse(431);
    if (auto length = parser_->content_length(); length && *length > options().max_body_bytes) {
      return Refuse(413);
    }
    if (parser_->is_done()) return Process();
    if (SameNoCase(request[http::field::expect], "100-continue")) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      stream_.expires_after(Ms(options().write_timeout_ms));
      asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          if (ec) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    stream_.expires_after(Ms(options().header_timeout_ms));
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnBody, shared_from_this()));
  }

  void OnBody(beast::error_code ec, std::size_t) {
    if (state_ == State::kClosed) return;
    if (ec == http::error::body_limit) return Refuse(413);
    if (ec) return IsHttpError(ec) && ec != http::error::partial_message ? Refuse(400) : Close();
    Process();
  }

  void Process() {
    state_ = State::kProcessing;
    HttpRequest request = parser_->release();
    parser_.reset();
    keep_alive_ = request.keep_alive();
    head_ = request.method() == http::verb::head;
    auto work = asio::make_work_guard(stream_.get_executor());
    auto self = shared_from_this();
    bool queued = server_.pool.TrySubmit([self, work, request = std::move(request)]() mutable {
      std::string method(request.method_string());
      std::string target(request.target());
      frame::Response response = Answer(self->server_.site, request, self->peer_);
      self->LogRequest(method, target, response.status, response.body.size());
      asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->Write(std::move(response));
      });
    });
    if (!queued) {
      frame::Response busy;
      busy.status = 503;
      busy.headers.emplace_back("Content-Type", "text/plain; charset=GBK");
      busy.headers.emplace_back("Retry-After", "1");
      busy.body = "Service Unavailable\n";
      LogRequest("-", "-", busy.status, busy.body.size());
      Write(std::move(busy));
    }
  }

  void LogRequest(std::string_view method, std::string_view target, int status, std::size_t bytes) {
    if (server_.log == nullptr) return;
    std::string_view path, query;
    SplitTarget(target, &path, &query);
    long long elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
    server_.log->Write({peer_.remote_addr, method, path, query, status, bytes, elapsed});
  }

  // Answers a request that cannot be read on and closes the connection.
  void Refuse(int status) {
    static constexpr std::pair<int, std::string_view> kTexts[] = {
        {400, "Bad Request"}, {408, "Request Timeout"}, {413, "Payload Too Large"},
        {414, "URI Too Long"}, {431, "Request Header Fields Too Large"}};
    frame::Response r;
    r.status = status;
    r.headers.emplace_back("Content-Type", "text/plain; charset=GBK");
    for (const auto& [code, text] : kTexts) {
      if (code == status) r.body = std::string(text) + "\n";
    }
    keep_alive_ = false;
    head_ = false;
    LogRequest("-", "-", status, r.body.size());
    Write(std::move(r));
  }

  void Write(frame::Response response) {
    if (state_ == State::kClosed) return;
    state_ = State::kWriting;
    response_ = {};
    response_.version(11);
    int status = response.status >= 100 && response.status <= 999 ? response.status : 500;
    response_.result(static_cast<unsigned>(status));
    for (const auto& [name, value] : response.headers) {
      if (SameNoCase(name, "Content-Length") || SameNoCase(name, "Connection") ||
          SameNoCase(name, "Transfer-Encoding") || name.empty()) {
        continue;
      }
      response_.insert(OneLine(name), OneLine(value));
    }
    response_.set(http::field::server, "lawsearch");
    response_.keep_alive(keep_alive_ && !server_.stopping);
    response_.body() = std::move(response.body);
    response_.prepare_payload();
    if (head_) {
      std::size_t size = response_.body().size();
      response_.body().clear();
      response_.content_length(size);
    }
    stream_.expires_after(Ms(options().write_timeout_ms));
    http::async_write(stream_, response_, beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
  }

  void OnWrite(beast::error_code ec, std::size_t) {
    if (ec) return Close();
    if (!response_.keep_alive()) return Linger();
    response_ = {};
    WaitRequest();
  }

  // Half-closes and drops what the client still sends, so that it reads the answer
  // before the connection goes.
  void Linger() {
    state_ = State::kIdle;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    linger_deadline_ = Clock::now() + kLingerTime;
    buffer_.clear();
    DrainSome();
  }

  void DrainSome() {
    if (Clock::now() >= linger_deadline_ || lingered_ > kLingerBytes) return Close();
    stream_.expires_at(linger_deadline_);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec) return self->Close();
                              self->lingered_ += n;
                              self->buffer_.clear();
                              self->DrainSome();
                            });
  }

  void Close() {
    if (state_ == State::kClosed) return;
    state_ = State::kClosed;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  HttpServer::Impl& server_;
  Peer peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  State state_ = State::kIdle;
  bool keep_alive_ = true;
  bool head_ = false;
  Clock::time_point started_{};
  Clock::time_point linger_deadline_{};
  std::size_t lingered_ = 0;
};

void HttpServer::Impl::Register(const std::shared_ptr<Session>& session) {
  std::lock_guard<std::mutex> lock(sessions_mutex);
  sessions.emplace(session.get(), session);
}

void HttpServer::Impl::Unregister(Session* session) {
  std::lock_guard<std::mutex> lock(sessions_mutex);
  sessions.erase(session);
}

void HttpServer::Impl::Accept() {
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: try again shortly instead of spinning.
      accept_timer.expires_after(kAcceptRetry);
      accept_timer.async_wait([this](beast::error_code) {
        if (!stopping) Accept();
      });
      return;
    }
    std::make_shared<Session>(std::move(socket), *this)->Start();
    Accept();
  });
}

void HttpServer::Impl::DoStop() {
  if (stopping.exchange(true)) return;
  beast::error_code ec;
  acceptor.close(ec);
  signals.cancel(ec);
  accept_timer.cancel();
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex);
    for (auto& [raw, weak] : sessions) {
      if (auto s = weak.lock()) open.push_back(std::move(s));
    }
  }
  for (auto& s : open) asio::post(s->executor(), [s] { s->Stop(); });
  // Requests still running after the grace time are abandoned.
  watchdog = std::thread([this] {
    std::unique_lock<std::mutex> lock(done_mutex);
    if (!done_cv.wait_for(lock, Ms(options.stop_grace_ms), [this] { return done; })) ioc.stop();
  });
}

HttpServer::HttpServer(ServerOptions options, Site site, AccessLog* log)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(site), log)) {}

HttpServer::~HttpServer() {
  {
    std::lock_guard<std::mutex> lock(impl_->done_mutex);
    impl_->done = true;
  }
  impl_->done_cv.notify_all();
  if (impl_->watchdog.joinable()) impl_->watchdog.join();
}

bool HttpServer::Listen(std::string* error) {
  beast::error_code ec;
  asio::ip::address address = asio::ip::make_address(impl_->options.address, ec);
  if (ec) {
    *error = "not an IP address: " + impl_->options.address;
    return false;
  }
  tcp::endpoint endpoint(address, impl_->options.port);
  tcp::acceptor& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec && address.is_v6()) acceptor.set_option(asio::ip::v6_only(false), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot listen on " + impl_->options.address + ":" + std::to_string(impl_->options.port) + ": " +
             ec.message();
    return false;
  }
  return true;
}

unsigned short HttpServer::port() const {
  beast::error_code ec;
  tcp::endpoint endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::Run() {
  Impl& impl = *impl_;
  impl.signals.add(SIGINT);
  impl.signals.add(SIGTERM);
  impl.signals.async_wait([&impl](beast::error_code ec, int) {
    if (!ec) impl.DoStop();
  });
  impl.Accept();
  std::vector<std::thread> threads;
  for (int i = 1; i < impl.options.io_threads; ++i) threads.emplace_back([&impl] { impl.ioc.run(); });
  impl.ioc.run();
  for (std::thread& t : threads) t.join();
  impl.pool.Shutdown();
  {
    std::lock_guard<std::mutex> lock(impl.done_mutex);
    impl.done = true;
  }
  impl.done_cv.notify_all();
  if (impl.watchdog.joinable()) impl.watchdog.join();
}

void HttpServer::Stop() {
  asio::post(impl_->ioc, [impl = impl_.get()] { impl->DoStop(); });
}

}  // namespace lawsearch::host
