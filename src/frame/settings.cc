#include "frame/settings.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <mutex>

#include "engine/files.h"
#include "text/ascii_case.h"
#include "text/convert.h"
#include "text/trim.h"

namespace lawsearch::frame {

namespace {

// Time stamps older than this (seconds) are taken to change with every write.
constexpr long kRacySeconds = 2;
// How long a watch of the file is trusted before it is set up anew.
constexpr long long kRewatchMs = 1000;

long long MonotonicMs() {
  std::timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

std::string SettingValueName(std::string_view name) {
  std::string full(kSettingPrefix);
  full += name;
  return full;
}

SettingsLine ReadSettingsLine(std::string_view line) {
  SettingsLine out;
  line = text::TrimBlanks(line);
  if (line.empty() || line.front() == ';' || line.front() == '#') return out;
  if (line.front() == '[') {
    out.kind = SettingsLine::Kind::kSection;
    std::size_t close = line.find(']');
    if (close != std::string_view::npos) out.name = text::TrimBlanks(line.substr(1, close - 1));
    return out;
  }
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return out;
  out.kind = SettingsLine::Kind::kValue;
  out.name = text::TrimBlanks(line.substr(0, eq));
  out.value = text::TrimBlanks(line.substr(eq + 1));
  return out;
}

Settings::Settings(std::string path) : path_(std::move(path)), watch_(path_) {}

std::string Settings::PathFrom(std::string_view option) {
  if (!option.empty()) return std::string(option);
  const char* env = std::getenv("LAWSEARCH_SETTINGS");
  return env ? std::string(env) : std::string();
}

std::map<std::string, std::string> Settings::Parse(std::string_view text) {
  std::map<std::string, std::string> values;
  bool in_section = false;
  // A UTF-8 byte order mark would hide the first line's name.
  text = text::WithoutByteOrderMark(text);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    SettingsLine line = ReadSettingsLine(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.kind == SettingsLine::Kind::kSection) {
      in_section = line.name == kSettingsSection;
    } else if (line.kind == SettingsLine::Kind::kValue && in_section) {
      // Value names match without regard to ASCII case, as registry value names do.
      values[text::FoldCase(line.name)] = std::string(line.value);
    }
  }
  return values;
}

void Settings::Refresh() const {
  long long now_ms = MonotonicMs();
  bool recent = now_ms - armed_ms_ < kRewatchMs;
  if (loaded_ && recent && watch_.Unchanged()) return;
  // Watch anew before looking, so that no change after the look goes unseen. A watch
  // the system refused is asked for again only once the current one would be renewed.
  if (!path_.empty() && (!recent || (!watch_.armed() && !watch_failed_))) {
    watch_failed_ = !watch_.Arm();
    armed_ms_ = now_ms;
  }
  struct stat st {};
  if (path_.empty() || ::stat(path_.c_str(), &st) != 0) {
    values_.clear();
    loaded_ = false;
    return;
  }
  // A file changed within the clock's granularity of its last read may have changed
  // again without a new time stamp: such a recent read is never trusted.
  if (loaded_ && !racy_ && st.st_mtim.tv_sec == mtime_.tv_sec && st.st_mtim.tv_nsec == mtime_.tv_nsec &&
      st.st_size == size_ && st.st_ino == inode_) {
    return;
  }
  std::string text;
  if (!engine::ReadWholeFile(path_, &text)) {
    values_.clear();
    loaded_ = false;
    return;
  }
  values_ = Parse(text);
  loaded_ = true;
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  racy_ = now.tv_sec - st.st_mtim.tv_sec < kRacySeconds;
  mtime_ = st.st_mtim;
  size_ = st.st_size;
  inode_ = st.st_ino;
}

std::string Settings::Lookup(std::string_view name) const {
  auto it = values_.find(text::FoldCase(SettingValueName(name)));
  if (it == values_.end() || it->second.size() >= kSettingValueLimit) return {};
  return it->second;
}

bool Settings::Current() const {
  return loaded_ && MonotonicMs() - armed_ms_ < kRewatchMs && watch_.Quiet();
}

template <typename Use>
auto Settings::WithValues(Use use) const {
  {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    if (Current()) return use();
  }
  std::unique_lock<std::shared_mutex> lock(mutex_);
  Refresh();
  return use();
}

std::string Settings::Read(std::string_view name) const {
  return WithValues([&] { return Lookup(name); });
}

std::vector<std::string> Settings::ReadSeveral(std::initializer_list<std::string_view> names) const {
  return WithValues([&] {
    std::vector<std::string> values;
    values.reserve(names.size());
    for (std::string_view name : names) values.push_back(Lookup(name));
    return values;
  });
}

}  // namespace lawsearch::frame
