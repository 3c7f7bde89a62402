#include "host/access_log.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <ctime>

namespace lawsearch::host {

namespace {

constexpr std::size_t kFlushBytes = 32 * 1024;
constexpr std::size_t kPathLimit = 512;
constexpr auto kFlushInterval = std::chrono::milliseconds(500);

// Request bytes go into the log printable: anything else, and the quote and
// backslash, as \xHH, so a client cannot forge or break lines.
void AppendPrintable(std::string* out, std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c > 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out->push_back(static_cast<char>(c));
    } else {
      const char escape[] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xf]};
      out->append(escape, sizeof escape);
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

template <typename Number>
void AppendNumber(std::string* out, Number n) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out->append(digits, end);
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
  line += "\" ";
  AppendNumber(&line, r.status);
  line += ' ';
  AppendNumber(&line, r.bytes);
  line += ' ';
  AppendNumber(&line, r.elapsed_us / 1000);
  long long fraction = r.elapsed_us % 1000;
  const char milli[] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                        static_cast<char>('0' + fraction % 10), 'm', 's'};
  line.append(milli, sizeof milli);
  return line;
}

void AccessLog::Write(const AccessRecord& record) {
  if (fd_ < 0) return;
  std::string line = Format(record);
  std::time_t now = std::time(nullptr);
  std::lock_guard<std::mutex> lock(mutex_);
  // The time stamp changes once a second, not once a line.
  if (now != stamp_time_) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    stamp_.assign(stamp, std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &tm));
    stamp_time_ = now;
  }
  pending_ += stamp_;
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
