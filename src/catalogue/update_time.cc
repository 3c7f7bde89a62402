/*
 * Fills date patterns by text replacement and settles the data update date. DataUpdateTime starts
 * from today's date, lets the newest engine record replace it, and then lets the lastupdate
 * setting win if it is later.
 */
#include "catalogue/update_time.h"

#include <algorithm>

#include <cstdio>

#include "catalogue/library_schema.h"
#include "text/find.h"

namespace lawsearch::catalogue {

namespace {

// Pads with zeros on the left up to width, so 3 with width 2 gives 03; a longer number is not cut.
std::string Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

void RemoveDots(std::string* text) { text->erase(std::remove(text->begin(), text->end(), '.'), text->end()); }

}  // namespace

std::string FormatDate(std::string_view pattern, const std::tm& date) {
  std::string out(pattern.empty() ? std::string_view("yyyymmdd") : pattern);
  // tm_year counts from 1900 and tm_mon from 0, so 109 and 2 give 2009 and 03.
  out = text::ReplaceAll(out, "yyyy", Digits(date.tm_year + 1900, 4));
  out = text::ReplaceAll(out, "mm", Digits(date.tm_mon + 1, 2));
  out = text::ReplaceAll(out, "dd", Digits(date.tm_mday, 2));
  return out;
}

std::string FormatToday(std::string_view pattern) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDate(pattern, local);
}

std::string DataUpdateTime(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit) {
  std::string value = FormatToday("yyyymmdd");
  if (connection.m_hConnection == 0) return value;
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection.m_hConnection, &info, kUpdateTimeTable, "", "-UpTime");
  if (result != 0 && info.records > 0) {
    std::string uptime;
    int n = engine.ReadField(result, &uptime, 0, "UpTime", 1023);
    if (n >= 1 && n <= 19) value = uptime.substr(0, static_cast<std::size_t>(n));
  }
  engine.FreeResult(result);
  std::string setting = toolkit.ReadSetting("lastupdate");
  RemoveDots(&value);
  RemoveDots(&setting);
  // Byte order matches date order when both are in yyyymmdd form: 2009.03.15 has become 20090315
  // and beats 20090228. An empty setting loses to any date.
  return value > setting ? value : setting;
}

}  // namespace lawsearch::catalogue
