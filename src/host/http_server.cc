#include "host/http_server.h"

#include <array>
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
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <sys/sendfile.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/header_checks.h"
#include "host/plain_response.h"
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
constexpr auto kSweepInterval = std::chrono::milliseconds(100);
// A file body goes out in slices of this size per turn of the I/O thread.
constexpr std::size_t kFileSlice = 1024 * 1024;
// Refused connections are logged at most once in this time, with a count.
constexpr auto kRefusalNoticeInterval = std::chrono::seconds(10);
// After the stop grace, the time the worker pool gets to come back before the
// process exits without it.
constexpr auto kExitMargin = std::chrono::milliseconds(500);

std::chrono::milliseconds Ms(long ms) { return std::chrono::milliseconds(ms); }

// Header names and values from handlers go out on one line each.
void AppendOneLine(std::string* out, std::string_view text) {
  std::size_t start = out->size();
  out->append(text);
  for (std::size_t i = start; i < out->size(); ++i) {
    char& c = (*out)[i];
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
}

// The bytes of a response body.
std::uint64_t BodySize(const frame::Response& response) {
  return response.file ? response.file->size() : response.body.size();
}

// The bytes of the header fields, as the header limit counts them.
template <class Fields>
std::size_t FieldBytes(const Fields& fields) {
  std::size_t bytes = 0;
  for (const auto& field : fields) bytes += field.name_string().size() + field.value().size() + 4;
  return bytes;
}

// Whom a connection counts against: an IPv4 address, or an IPv6 /64 (one network's
// hosts share a /64, and a client in it can pick any of its addresses).
using ClientKey = asio::ip::address_v6::bytes_type;

ClientKey ClientOf(const asio::ip::address& address) {
  if (address.is_v4()) return asio::ip::make_address_v6(asio::ip::v4_mapped, address.to_v4()).to_bytes();
  asio::ip::address_v6 v6 = address.to_v6();
  ClientKey key = v6.to_bytes();
  if (!v6.is_v4_mapped()) std::fill(key.begin() + 8, key.end(), 0);
  return key;
}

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
        sweep_timer(ioc),
        pool(options.worker_threads, options.queue_limit) {}

  void Accept();
  bool Admit(const tcp::socket& socket, ClientKey* client);
  void Release(const ClientKey& client);
  void NoteRefusal(std::string text);
  void Notice(std::string_view text) const {
    if (options.notice) options.notice(text);
  }
  void Sweep();
  void DoStop();
  void Register(const std::shared_ptr<Session>& session);
  void Unregister(Session* session);

  ServerOptions options;
  Site site;
  AccessLog* log;

  // What a session's destructor updates comes before the io_context: after a stop
  // grace, the io_context destroys the handlers it still holds, and their sessions, as
  // it goes.
  std::mutex sessions_mutex;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  // Open connections, in all and per client.
  std::mutex clients_mutex;
  std::size_t open_connections = 0;
  std::map<ClientKey, std::size_t> client_connections;

  asio::io_context ioc;
  tcp::acceptor acceptor;
  asio::signal_set signals;
  asio::steady_timer accept_timer;
  asio::steady_timer sweep_timer;
  WorkerPool pool;
  std::atomic<bool> stopping{false};

  // Written by the accept handler only (one accept runs at a time).
  Clock::time_point last_refusal_notice{};
  bool refusal_noticed = false;
  std::size_t refusals_unnoticed = 0;

  std::mutex done_mutex;
  std::condition_variable done_cv;
  bool done = false;
  std::thread watchdog;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Impl& server, const ClientKey& client)
      : socket_(std::move(socket)),
        server_(server),
        client_(client),
        chunk_line_check_{server.options.max_header_bytes} {}
  ~Session() {
    server_.Unregister(this);
    server_.Release(client_);
  }

  void Start() {
    beast::error_code ec;
    tcp::endpoint remote = socket_.remote_endpoint(ec);
    if (!ec) {
      peer_.remote_addr = PeerAddress(remote.address());
      peer_.remote_port = remote.port();
    }
    tcp::endpoint local = socket_.local_endpoint(ec);
    if (!ec) {
      peer_.local_addr = PeerAddress(local.address());
      peer_.local_port = local.port();
    }
    socket_.set_option(tcp::no_delay(true), ec);
    // Writes from workers must never block them.
    socket_.non_blocking(true, ec);
    server_.Register(shared_from_this());
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->StartRequest(); });
  }

  // On the session's strand: closes a connection that is not answering a request.
  void Stop() {
    if (state_ == State::kIdle || state_ == State::kReading || state_ == State::kLinger) Close();
  }

  // On the session's strand: the sweeper found the deadline passed.
  void OnDeadline() {
    if (state_ != State::kProcessing && Clock::now() >= Deadline()) Close();
  }

  Clock::time_point Deadline() const { return Clock::time_point(Clock::duration(deadline_.load(std::memory_order_relaxed))); }
  auto executor() { return socket_.get_executor(); }

 private:
  enum class State { kIdle, kReading, kProcessing, kWriting, kLinger, kClosed };

  const ServerOptions& options() const { return server_.options; }

  void SetDeadline(long ms) {
    deadline_.store((Clock::now() + Ms(ms)).time_since_epoch().count(), std::memory_order_relaxed);
  }
  void ClearDeadline() { deadline_.store(Clock::duration::max().count(), std::memory_order_relaxed); }

  // Waits for the next request of the connection.
  void StartRequest() {
    if (server_.stopping) return Close();
    parser_.emplace();
    // Beast counts the request line and the headers together; each is checked on
    // its own once the header is in.
    parser_->header_limit(static_cast<std::uint32_t>(options().max_request_line + options().max_header_bytes + 8));
    parser_->body_limit(options().max_body_bytes);
    parser_->on_chunk_header(chunk_line_check_);
    header_checked_ = false;
    checked_header_.reset();
    state_ = State::kIdle;
    // A new connection's first request has the header time from the accept on; a
    // connection that never sends a byte costs no more than that.
    SetDeadline(first_request_ ? options().header_timeout_ms : options().idle_timeout_ms);
    if (buffer_.size() > 0) {
      BeginReading();
      return Parse();
    }
    ReadMore();
  }

  void BeginReading() {
    state_ = State::kReading;
    started_ = Clock::now();
    if (!first_request_) SetDeadline(options().header_timeout_ms);
  }

  void ReadMore() {
    socket_.async_read_some(buffer_.prepare(kReadChunk),
                            beast::bind_front_handler(&Session::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code ec, std::size_t n) {
    if (state_ == State::kClosed) return;
    if (ec) return Close();  // the client left, or the deadline closed the socket
    buffer_.commit(n);
    if (state_ == State::kIdle) BeginReading();
    Parse();
  }

  // Feeds the parser what has arrived, then answers, refuses or reads on.
  void Parse() {
    while (buffer_.size() > 0 && !parser_->is_done()) {
      beast::error_code ec;
      std::size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == http::error::need_more) {
        // After the header the parser holds back only a chunk line or the trailer,
        // which it leaves unbounded: neither may pass the header limit.
        if (header_checked_ && buffer_.size() > options().max_header_bytes) return Refuse(431);
        break;
      }
      if (ec == http::error::header_limit) return Refuse(!header_checked_ && RequestLineTooLong() ? 414 : 431);
      if (ec == http::error::body_limit) return Refuse(413);
      if (ec) return Refuse(400);
      if (parser_->is_header_done() && !header_checked_) {
        header_checked_ = true;
        if (int status = CheckHeader()) return Refuse(status);
        if (parser_->chunked()) checked_header_ = parser_->get().base();
        if (!parser_->is_done()) SetDeadline(options().header_timeout_ms);  // the body's own time
        if (!parser_->is_done() && beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
          return SendContinue();
        }
      }
    }
    if (parser_->is_done()) {
      if (int status = TakeTrailer()) return Refuse(status);
      return Process();
    }
    ReadMore();
  }

  bool RequestLineTooLong() const {
    auto data = buffer_.cdata();
    std::string_view text(static_cast<const char*>(data.data()), data.size());
    std::size_t end = text.find('\n');
    return end == std::string_view::npos || end > options().max_request_line + 1;
  }

  // 0 when the header is within the limits, else the status that refuses it.
  int CheckHeader() const {
    const HttpRequest& request = parser_->get();
    std::size_t line = request.method_string().size() + request.target().size() + 10;
    if (line > options().max_request_line) return 414;
    if (FieldBytes(request) > options().max_header_bytes) return 431;
    if (auto length = parser_->content_length(); length && *length > options().max_body_bytes) return 413;
    return HeaderConformanceStatus(request);
  }

  // The parser merges a chunked body's trailer fields into the header. They are not
  // header fields and passed none of its checks: past the header limit they refuse the
  // request (431), else the header goes back to what was checked. 0 when the request
  // goes on.
  int TakeTrailer() {
    if (!checked_header_) return 0;
    HttpRequest& request = parser_->get();
    if (FieldBytes(request) - FieldBytes(*checked_header_) > options().max_header_bytes) return 431;
    request.base() = std::move(*checked_header_);
    checked_header_.reset();
    return 0;
  }

  void SendContinue() {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec) return self->Close();
                        if (self->state_ == State::kClosed) return;
                        self->Parse();
                      });
  }

  void Process() {
    state_ = State::kProcessing;
    ClearDeadline();
    request_ = parser_->release();
    parser_.reset();
    first_request_ = false;
    keep_alive_ = request_.keep_alive();
    http10_ = request_.version() == 10;
    head_ = request_.method() == http::verb::head;
    // While a worker has the request, busy_ keeps the session and work_ the server's
    // run; the job itself is a plain pointer, which std::function holds without an
    // allocation.
    busy_ = shared_from_this();
    work_.emplace(server_.ioc.get_executor());
    bool queued = server_.pool.TrySubmit([this] { Respond(); });
    if (!queued) {
      busy_.reset();
      work_.reset();
      frame::Response busy = PlainResponse(503, "Service Unavailable");
      busy.headers.emplace_back("Retry-After", "1");
      LogRequest("-", "-", busy.status, busy.body.size());
      Write(std::move(busy));
    }
  }

  // On a worker: answers request_, sends what the socket takes at once and leaves the
  // rest to the strand.
  void Respond() {
    std::shared_ptr<Session> self = std::move(busy_);
    std::optional<WorkGuard> work = std::move(work_);
    work_.reset();
    frame::Response response = Answer(server_.site, request_, peer_);
    LogRequest(request_.method_string(), request_.target(), response.status, BodySize(response));
    request_ = {};  // an idle connection holds no request
    Serialize(std::move(response));
    beast::error_code ec;
    std::size_t sent = SendNow(&ec);
    asio::post(socket_.get_executor(), [self = std::move(self), sent, ec] {
      if (ec) return self->Close();
      self->WriteFrom(sent);
    });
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
    frame::Response r =
        PlainResponse(status, std::string_view(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)))));
    keep_alive_ = false;
    head_ = false;
    LogRequest("-", "-", status, r.body.size());
    Write(std::move(r));
  }

  // Writes a response from the strand.
  void Write(frame::Response response) {
    if (state_ == State::kClosed) return;
    Serialize(std::move(response));
    WriteFrom(0);
  }

  // The status line, headers and body of `response` into head_out_ and body_out_.
  void Serialize(frame::Response response) {
    int status = response.status >= 100 && response.status <= 999 ? response.status : 500;
    bool keep = keep_alive_ && !server_.stopping;
    head_out_.clear();
    head_out_ += "HTTP/1.1 ";
    head_out_ += std::to_string(status);
    head_out_ += ' ';
    head_out_ += std::string_view(http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status))));
    head_out_ += "\r\n";
    for (const auto& [name, value] : response.headers) {
      if (name.empty() || beast::iequals(name, "Content-Length") || beast::iequals(name, "Connection") ||
          beast::iequals(name, "Transfer-Encoding")) {
        continue;
      }
      AppendOneLine(&head_out_, name);
      head_out_ += ": ";
      AppendOneLine(&head_out_, value);
      head_out_ += "\r\n";
    }
    head_out_ += "Server: lawsearch\r\nContent-Length: ";
    head_out_ += std::to_string(BodySize(response));
    head_out_ += keep ? (http10_ ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\n\r\n") : "\r\nConnection: close\r\n\r\n";
    keep_after_write_ = keep;
    body_out_ = head_ ? std::string() : std::move(response.body);
    file_out_ = head_ ? nullptr : std::move(response.file);
    file_sent_ = 0;
  }

  std::array<asio::const_buffer, 2> Unsent(std::size_t sent) const {
    std::size_t in_head = std::min(sent, head_out_.size());
    return {asio::buffer(head_out_) + in_head, asio::buffer(body_out_) + (sent - in_head)};
  }

  // On a worker, while the strand leaves the socket alone (the request is being
  // processed): sends what the socket takes at once, so the I/O threads only finish
  // what is left. Bytes sent; a failure closes the connection.
  std::size_t SendNow(beast::error_code* ec) {
    std::size_t total = head_out_.size() + body_out_.size();
    std::size_t sent = 0;
    while (sent < total) {
      std::size_t n = socket_.write_some(Unsent(sent), *ec);
      if (*ec == asio::error::would_block || *ec == asio::error::try_again) {
        *ec = {};
        break;
      }
      if (*ec) break;
      sent += n;
    }
    return sent;
  }

  // On the strand: writes what is left from byte `sent` on.
  void WriteFrom(std::size_t sent) {
    if (state_ == State::kClosed) return;
    state_ = State::kWriting;
    SetDeadline(options().write_timeout_ms);
    if (sent == head_out_.size() + body_out_.size()) return OnWrite({}, sent);
    asio::async_write(socket_, Unsent(sent), beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
  }

  void OnWrite(beast::error_code ec, std::size_t) {
    if (ec || state_ == State::kClosed) return Close();
    body_out_.clear();
    if (file_out_) return SendFile();
    EndResponse();
  }

  // On the strand, after the head: the body straight from its file, a slice per turn
  // so that one download does not hold the I/O thread. Each slice sent renews the
  // write deadline.
  void SendFile() {
    std::uint64_t size = file_out_->size();
    std::uint64_t slice_end = std::min<std::uint64_t>(size, file_sent_ + kFileSlice);
    while (file_sent_ < slice_end) {
      off_t offset = static_cast<off_t>(file_sent_);
      ssize_t n = ::sendfile(socket_.native_handle(), file_out_->fd(), &offset,
                             static_cast<std::size_t>(slice_end - file_sent_));
      if (n > 0) {
        file_sent_ = static_cast<std::uint64_t>(offset);
        SetDeadline(options().write_timeout_ms);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        socket_.async_wait(tcp::socket::wait_write, [self = shared_from_this()](beast::error_code ec) {
          if (ec || self->state_ == State::kClosed) return self->Close();
          self->SendFile();
        });
        return;
      }
      return Close();  // the send failed, or the file shrank under us
    }
    if (file_sent_ < size) {
      asio::post(socket_.get_executor(), [self = shared_from_this()] {
        if (self->state_ != State::kClosed) self->SendFile();
      });
      return;
    }
    file_out_.reset();
    EndResponse();
  }

  // The response is out: the next request, or the end of the connection.
  void EndResponse() {
    if (!keep_after_write_) return Linger();
    StartRequest();
  }

  // Half-closes and drops what the client still sends, so that it reads the answer
  // before the connection goes.
  void Linger() {
    state_ = State::kLinger;
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    deadline_.store((Clock::now() + kLingerTime).time_since_epoch().count(), std::memory_order_relaxed);
    buffer_.clear();
    DrainSome();
  }

  void DrainSome() {
    if (lingered_ > kLingerBytes) return Close();
    socket_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec || self->state_ == State::kClosed) return self->Close();
                              self->lingered_ += n;
                              self->buffer_.clear();
                              self->DrainSome();
                            });
  }

  void Close() {
    if (state_ == State::kClosed) return;
    state_ = State::kClosed;
    ClearDeadline();
    file_out_.reset();
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
  }

  tcp::socket socket_;
  HttpServer::Impl& server_;
  const ClientKey client_;
  Peer peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  // Handed to a worker with the session (see Process).
  HttpRequest request_;
  std::shared_ptr<Session> busy_;
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;
  std::optional<WorkGuard> work_;
  bool header_checked_ = false;
  // The header of a chunked request as checked, until its trailer is in.
  std::optional<HttpRequest::header_type> checked_header_;
  // A chunk line's extensions may not pass the header limit either.
  struct ChunkLineCheck {
    std::size_t limit;
    void operator()(std::uint64_t, std::string_view extensions, beast::error_code& ec) const {
      if (extensions.size() > limit) ec = http::error::header_limit;
    }
  } chunk_line_check_;
  bool first_request_ = true;
  std::string head_out_;
  std::string body_out_;
  std::shared_ptr<const frame::FileBody> file_out_;
  std::uint64_t file_sent_ = 0;
  State state_ = State::kIdle;
  bool keep_alive_ = true;
  bool keep_after_write_ = true;
  bool http10_ = false;
  bool head_ = false;
  Clock::time_point started_{};
  std::size_t lingered_ = 0;
  // Read by the sweeper from another thread.
  std::atomic<Clock::rep> deadline_{Clock::duration::max().count()};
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
  // Each connection's handlers run one at a time: on a strand of its own, or, with a
  // single I/O thread, on that thread, which costs nothing.
  asio::any_io_executor executor = options.io_threads > 1 ? asio::any_io_executor(asio::make_strand(ioc))
                                                          : asio::any_io_executor(ioc.get_executor());
  acceptor.async_accept(executor, [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: try again shortly instead of spinning.
      accept_timer.expires_after(kAcceptRetry);
      accept_timer.async_wait([this](beast::error_code) {
        if (!stopping) Accept();
      });
      return;
    }
    ClientKey client;
    if (Admit(socket, &client)) std::make_shared<Session>(std::move(socket), *this, client)->Start();
    Accept();
  });
}

// Counts a new connection against the limits; false (the connection closed, the
// refusal logged) when it would pass one. The connections already open go on.
bool HttpServer::Impl::Admit(const tcp::socket& socket, ClientKey* client) {
  beast::error_code ec;
  tcp::endpoint remote = socket.remote_endpoint(ec);
  if (ec) return false;  // gone already
  *client = ClientOf(remote.address());
  std::size_t in_all = 0, from_client = 0;
  {
    std::lock_guard<std::mutex> lock(clients_mutex);
    in_all = open_connections;
    auto it = client_connections.find(*client);
    from_client = it == client_connections.end() ? 0 : it->second;
    if (in_all < options.max_connections && from_client < options.max_client_connections) {
      ++open_connections;
      ++client_connections[*client];
      return true;
    }
  }
  std::string address = PeerAddress(remote.address());
  if (in_all >= options.max_connections) {
    NoteRefusal("connection limit reached: " + std::to_string(in_all) +
                " connections open in all; refusing a new one from " + address);
  } else {
    NoteRefusal("connection limit reached: " + std::to_string(from_client) + " connections open from " +
                address + "; refusing a new one");
  }
  return false;
}

void HttpServer::Impl::Release(const ClientKey& client) {
  std::lock_guard<std::mutex> lock(clients_mutex);
  --open_connections;
  auto it = client_connections.find(client);
  if (it != client_connections.end() && --it->second == 0) client_connections.erase(it);
}

// Logs a refused connection: the first at once, then at most one line per interval,
// counting the refusals in between, so that a flood cannot flood the log.
void HttpServer::Impl::NoteRefusal(std::string text) {
  Clock::time_point now = Clock::now();
  if (refusal_noticed && now - last_refusal_notice < kRefusalNoticeInterval) {
    ++refusals_unnoticed;
    return;
  }
  if (refusals_unnoticed > 0) {
    text += " (" + std::to_string(refusals_unnoticed) + " more refused since the last such line)";
  }
  refusal_noticed = true;
  last_refusal_notice = now;
  refusals_unnoticed = 0;
  Notice(text);
}

// Closes connections past their deadline. One coarse timer for all connections is
// far cheaper than a timer per read and write.
void HttpServer::Impl::Sweep() {
  Clock::time_point now = Clock::now();
  std::vector<std::shared_ptr<Session>> expired;
  bool any = false;
  {
    std::lock_guard<std::mutex> lock(sessions_mutex);
    for (auto& [raw, weak] : sessions) {
      any = true;
      if (raw->Deadline() <= now) {
        if (auto s = weak.lock()) expired.push_back(std::move(s));
      }
    }
  }
  for (auto& s : expired) asio::post(s->executor(), [s] { s->OnDeadline(); });
  if (stopping && !any) return;
  sweep_timer.expires_after(kSweepInterval);
  sweep_timer.async_wait([this](beast::error_code ec) {
    if (!ec) Sweep();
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
  // After the grace time the connections still open are abandoned. A worker that does
  // not come back then (a handler that never returns) cannot be stopped: the process
  // ends without it.
  watchdog = std::thread([this] {
    std::unique_lock<std::mutex> lock(done_mutex);
    if (done_cv.wait_for(lock, Ms(options.stop_grace_ms), [this] { return done; })) return;
    ioc.stop();
    if (done_cv.wait_for(lock, kExitMargin, [this] { return done; })) return;
    if (log != nullptr) log->Flush();
    Notice("requests still running " + std::to_string(options.stop_grace_ms) +
           " ms after the stop; exiting without them");
    std::_Exit(1);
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
  impl.Sweep();
  // An exception out of a completion handler (memory exhaustion, say) costs that one
  // connection, never the server.
  auto run = [&impl] {
    while (true) {
      try {
        impl.ioc.run();
        return;
      } catch (const std::exception&) {
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < impl.options.io_threads; ++i) threads.emplace_back(run);
  run();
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
