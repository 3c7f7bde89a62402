#include "host/access_log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace lawsearch::host {

namespace {

constexpr std::size_t kFlushBytes = 32 * 1024;
constexpr std::size_t kPathLimit = 512;
constexpr auto kFlushInterval = std::chrono::milliseconds(500);

// Request bytes go into the log printable: anything else, and the quote and
// backslash, as \xHH, so a client cannot forge or break lines.
void AppendPrintable(std::string* out, std::string_view text, std::size_t limit) {
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c > 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out->push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out->append(buf);
    }
  }
  if (text.size() > limit) out->append("...");
}

// The command item of a query: its first item when that is a name rather than a
// parameter; empty otherwise.
std::string_view CommandOf(std::string_view query) {
  std::string_view first = query.substr(0, query.find('&'));
  if (first.empty() || first.find('=') != std::string_view::npos) return {};
  return first;
}

}  // namespace

AccessLog::AccessLog(int fd) : fd_(fd) {
  if (fd_ >= 0) flusher_ = std::thread([this] { Flusher(); });
}

AccessLog::~AccessLog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (flusher_.joinable()) flusher_.join();
  Flush();
}

std::string AccessLog::Format(const AccessRecord& r) {
  std::string line;
  line.reserve(128);
  AppendPrintable(&line, r.remote_addr.empty() ? "-" : r.remote_addr, 64);
  line += " \"";
  AppendPrintable(&line, r.method, 16);
  line += ' ';
  AppendPrintable(&line, r.path, kPathLimit);
  std::string_view command = CommandOf(r.query);
  if (!command.empty()) {
    line += '?';
    AppendPrintable(&line, command, 64);
  }
  char tail[96];
  long long micros = r.elapsed_us;
  std::snprintf(tail, sizeof tail, "\" %d %zu %lld.%03lldms", r.status, r.bytes, micros / 1000,
                micros % 1000);
  line += tail;
  return line;
}

void AccessLog::Write(const AccessRecord& record) {
  if (fd_ < 0) return;
  std::string line = Format(record);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &tm);
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ += stamp;
  pending_ += line;
  pending_ += '\n';
  if (pending_.size() >= kFlushBytes) FlushLocked();
}

void AccessLog::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  FlushLocked();
}

void AccessLog::FlushLocked() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n <= 0) break;  // a log that cannot be written never stops the server
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void AccessLog::Flusher() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kFlushInterval);
    FlushLocked();
  }
}

}  // namespace lawsearch::host
