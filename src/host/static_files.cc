#include "host/static_files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "frame/file_names.h"
#include "host/plain_response.h"
#include "resources/resources.h"

namespace lawsearch::host {

namespace {

constexpr off_t kMaxAssetBytes = 64 * 1024 * 1024;
// Larger files are streamed from the open file instead of read into memory.
constexpr off_t kReadWholeBytes = 256 * 1024;

struct AssetType {
  std::string_view extension;
  std::string_view content_type;
};

// Text types are GBK in the installation and in the built-in copies.
constexpr AssetType kAssetTypes[] = {
    {"css", "text/css; charset=GBK"},
    {"js", "application/javascript; charset=GBK"},
    {"html", "text/html; charset=GBK"},
    {"htm", "text/html; charset=GBK"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"eot", "application/vnd.ms-fontobject"},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

frame::Response Asset(std::string_view content_type, std::string body = {}) {
  frame::Response r;
  r.headers.emplace_back("Content-Type", std::string(content_type));
  r.body = std::move(body);
  return r;
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

enum class DiskResult { kFound, kAbsent, kRefused };

// Opens <weblaw_dir>/<path> (its file name matched without case when the name as
// written is not there) when it is a regular file whose real path lies inside the
// real directory: a small file is read into out->body, a larger one stays open as
// out->file to be streamed. A directory, FIFO or device counts as absent; the open
// never waits (a FIFO without a writer would hold the worker for good).
DiskResult OpenFromDisk(const std::string& weblaw_dir, const std::string& path, frame::Response* out) {
  if (weblaw_dir.empty()) return DiskResult::kAbsent;
  std::string base = RealPath(weblaw_dir);
  if (base.empty()) return DiskResult::kAbsent;
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? weblaw_dir : weblaw_dir + "/" + path.substr(0, slash);
  std::string found = frame::FindInFolder(folder, slash == std::string::npos ? path : path.substr(slash + 1));
  if (found.empty()) return DiskResult::kAbsent;
  std::string real = RealPath(found);
  if (real.empty()) return DiskResult::kAbsent;
  if (real.size() <= base.size() + 1 || real.compare(0, base.size(), base) != 0 || real[base.size()] != '/') {
    return DiskResult::kRefused;
  }
  int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? DiskResult::kAbsent : DiskResult::kRefused;
  auto close_with = [fd](DiskResult result) {
    ::close(fd);
    return result;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return close_with(DiskResult::kRefused);
  if (!S_ISREG(st.st_mode)) return close_with(DiskResult::kAbsent);
  if (st.st_size > kMaxAssetBytes) return close_with(DiskResult::kRefused);
  if (st.st_size > kReadWholeBytes) {
    out->file = std::make_shared<const frame::FileBody>(fd, static_cast<std::uint64_t>(st.st_size));
    return DiskResult::kFound;
  }
  out->body.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out->body.size()) {
    ssize_t n = ::pread(fd, out->body.data() + done, out->body.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out->body.resize(done);
  return close_with(DiskResult::kFound);
}

// The built-in copy of weblaw/<path>, its file name matched without case when needed.
std::optional<std::string_view> FindBuiltin(const std::string& path) {
  const std::string full = "weblaw/" + path;
  if (auto exact = resources::Find(full)) return exact;
  std::vector<std::string> names;
  for (std::string_view name : resources::List()) names.emplace_back(name);
  std::string match = frame::MatchPathInList(names, full);
  if (match.empty()) return std::nullopt;
  return resources::Find(match);
}

// The generated asset at `path`, its file name matched without case when needed.
const GeneratedAssets::mapped_type* FindGenerated(const GeneratedAssets& generated, const std::string& path) {
  if (auto it = generated.find(path); it != generated.end()) return &it->second;
  std::vector<std::string> names;
  for (const auto& entry : generated) names.push_back(entry.first);
  std::string match = frame::MatchPathInList(names, path);
  if (match.empty()) return nullptr;
  return &generated.at(match);
}

}  // namespace

std::string_view AssetContentType(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const AssetType& t : kAssetTypes) {
    if (t.extension == ext) return t.content_type;
  }
  return {};
}

std::string CleanAssetPath(std::string_view encoded) {
  std::string path;
  path.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c == '%') {
      if (i + 2 >= encoded.size()) return {};
      int hi = HexDigit(encoded[i + 1]), lo = HexDigit(encoded[i + 2]);
      if (hi < 0 || lo < 0) return {};
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return {};
    path.push_back(c);
  }
  // Every segment is a plain name: no "", ".", ".." and no hidden files.
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::size_t length = slash == std::string::npos ? std::string::npos : slash - start;
    std::string_view segment = std::string_view(path).substr(start, length);
    if (segment.empty() || segment.front() == '.') return {};
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return path;
}

frame::Response ServeAsset(const std::string& weblaw_dir, const GeneratedAssets& generated,
                           std::string_view encoded) {
  std::string path = CleanAssetPath(encoded);
  if (path.empty()) return PlainResponse(400, "Bad Request");
  std::string_view type = AssetContentType(path);
  if (type.empty()) return PlainResponse(403, "Forbidden");
  frame::Response disk = Asset(type);
  switch (OpenFromDisk(weblaw_dir, path, &disk)) {
    case DiskResult::kFound: return disk;
    case DiskResult::kRefused: return PlainResponse(403, "Forbidden");
    case DiskResult::kAbsent: break;
  }
  if (const auto* make = FindGenerated(generated, path)) return Asset(type, (*make)());
  if (auto builtin = FindBuiltin(path)) return Asset(type, std::string(*builtin));
  return PlainResponse(404, "Not Found");
}

}  // namespace lawsearch::host
