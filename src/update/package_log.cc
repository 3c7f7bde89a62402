/*
 * Reads the package log into a text list and a highest number, and prepares the parts of a new log
 * record. ReadPackageLog writes each number as space, digits, comma, and StandsInList searches for
 * just that form, so the two must change together.
 */
#include "update/package_log.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "catalogue/library_schema.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"

namespace lawsearch::update {

namespace {
constexpr std::string_view kPackIdField = "PackId";
constexpr int kFieldBuffer = 1023;
}  // namespace

PackageLog ReadPackageLog(engine::Engine& engine, engine::Handle connection) {
  PackageLog log;
  engine::ResultInfo info;
  engine::Handle set = engine.Search(connection, &info, catalogue::kPackageLogTable, "", "+PackId");
  engine::ResultGuard guard(engine, set);
  if (set <= 0) return log;
  for (int i = 0; i < info.records; ++i) {
    std::string value;
    // A record whose PackId is empty or unreadable counts neither in the list nor in the highest
    // number.
    if (engine.ReadField(set, &value, i, kPackIdField, kFieldBuffer) <= 0) continue;
    log.list += ' ';
    log.list += value;
    log.list += ',';
    log.highest = std::max(log.highest, frame::LeadingInt(value));
  }
  return log;
}

bool StandsInList(std::string_view list, std::int32_t number) {
  // The space and the comma keep 1 from being found inside " 11, 21,".
  return list.find(" " + std::to_string(number) + ",") != std::string_view::npos;
}

PackNumber ReadPackNumber(std::string_view text) {
  PackNumber number;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number.digits += c;
    // Once too big, the value stops growing, so the 64-bit sum cannot overflow however long the
    // run is. 2147483648 gives value -1, with all its digits kept.
    if (!number.too_big) {
      value = value * 10 + (c - '0');
      number.too_big = value > std::numeric_limits<std::int32_t>::max();
    }
  }
  number.value = number.too_big ? -1 : static_cast<std::int32_t>(value);
  return number;
}

std::string CleanPackName(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (char c : name) {
    // Without the cast, bytes from 0x80 up could be negative, fall below 0x20 and be dropped from
    // GBK names.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) continue;
    clean += c;
  }
  return clean;
}

std::string PackLogRecord(std::int32_t number, std::string_view name, const std::tm& local_date) {
  char date[48];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", local_date.tm_year + 1900, local_date.tm_mon + 1,
                local_date.tm_mday);
  return "PackId=" + std::to_string(number) + "\nPackFileName=" + std::string(name) + "\nPackUpTime=" + date;
}

}  // namespace lawsearch::update
