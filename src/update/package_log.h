// The log of loaded update packages (table PackUpIdLog): one record per package with
// its number, the file name the update tool gave and the date it was loaded. Packages
// load strictly in sequence, so the log decides which number may come next.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace lawsearch::update {

// What the log holds, read whole and sorted by PackId.
struct PackageLog {
  // For every record whose PackId can be read: a space, the field as stored, a comma
  // (" 0, 1, 2,").
  std::string list;
  // The highest LeadingInt of the records' PackId (0 when there is none).
  std::int32_t highest = 0;
};

PackageLog ReadPackageLog(engine::Engine& engine, engine::Handle connection);

// True when " <number>," occurs in the list text.
bool StandsInList(std::string_view list, std::int32_t number);

// The package number of a PackId parameter: the leading run of digits. A run whose value
// does not fit in a signed 32-bit number is too big (it never wraps to a valid one).
struct PackNumber {
  std::int32_t value = 0;
  bool too_big = false;
  std::string digits;  // the leading run of digits as given
};
PackNumber ReadPackNumber(std::string_view text);

// The file name as it may enter a log record: without CR, LF and other control bytes,
// which would start another field of the record.
std::string CleanPackName(std::string_view name);
// File names longer than this are refused.
inline constexpr std::size_t kPackNameLimit = 255;

// The log record of package `number`: "PackId=%d\nPackFileName=%s\nPackUpTime=%04d-%02d-%02d".
std::string PackLogRecord(std::int32_t number, std::string_view name, const std::tm& local_date);

}  // namespace lawsearch::update
