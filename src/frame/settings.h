// The settings file: GBK "name=value" lines; the values of the section
// [Software\Velquist] are the system's settings, named "edn15" + setting name.
#pragma once

#include <ctime>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>
#include <initializer_list>

#include "frame/file_watch.h"

namespace lawsearch::frame {

class Settings {
 public:
  // `path` empty: every setting is empty.
  explicit Settings(std::string path);

  // The value named "edn15" + `name`, or the empty text when the file, the section or
  // the value is missing, or the value is 255 bytes or longer. Always reflects the
  // file's current content. Thread-safe.
  std::string Read(std::string_view name) const;
  // Read of several names against one look at the file (one consistent version).
  std::vector<std::string> ReadSeveral(std::initializer_list<std::string_view> names) const;

  const std::string& path() const { return path_; }

  // The settings file named by --settings, else by LAWSEARCH_SETTINGS, else none.
  static std::string PathFrom(std::string_view option);

  // Parses settings text: the values of [Software\Velquist], by full value name in
  // lower case (a later line wins).
  static std::map<std::string, std::string> Parse(std::string_view text);

 private:
  void Refresh() const;  // caller holds mutex_
  // Whether the values as read are the file's current ones, as far as can be told
  // without a look at the file; caller holds mutex_, shared is enough.
  bool Current() const;
  // `use()` (a lookup of values_) under mutex_: shared while Current(), else after a
  // Refresh() under the exclusive lock.
  template <typename Use>
  auto WithValues(Use use) const;
  std::string Lookup(std::string_view name) const;  // caller holds mutex_

  std::string path_;
  mutable std::shared_mutex mutex_;
  mutable bool loaded_ = false;
  mutable bool racy_ = false;  // read so soon after a change that another may not show
  mutable std::timespec mtime_{};
  mutable long long size_ = -1;
  mutable unsigned long long inode_ = 0;
  mutable std::map<std::string, std::string> values_;
  // Spares the stat of the path while nothing happens to the file; renewed every
  // second, so that a folder above it being replaced is seen too.
  mutable FileWatch watch_;
  mutable long long armed_ms_ = -1'000'000;
  mutable bool watch_failed_ = false;
};

// Values of at least this many bytes cannot be read (a 255-byte buffer with terminator).
inline constexpr std::size_t kSettingValueLimit = 255;

// The section whose values are the settings, and the prefix of their value names.
inline constexpr std::string_view kSettingsSection = "Software\\Velquist";
inline constexpr std::string_view kSettingPrefix = "edn15";

// The value name of setting `name`: "edn15" + name.
std::string SettingValueName(std::string_view name);

// One line of a settings file, as both the reader and the writer of the file see it.
// Blanks around names and values do not count. A line starting with "[" opens the
// section named up to the first "]" (an empty name, and so no section of ours, when it
// has none); a "name=value" line is a value; blank lines, lines starting with ";" or
// "#" and lines without "=" are other lines.
struct SettingsLine {
  enum class Kind { kOther, kSection, kValue };
  Kind kind = Kind::kOther;
  std::string_view name;   // of the section or the value
  std::string_view value;  // of a value line
};
SettingsLine ReadSettingsLine(std::string_view line);

}  // namespace lawsearch::frame
