// The date of the last data update, and today's date in a pattern.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::catalogue {

// The later of the newest UpTime of the engine table dbupmaxid (today's date when it has
// none, or one of 20 bytes or more) and the setting lastupdate, both with every "." removed,
// compared byte by byte. Without a connection: today's date alone ("yyyymmdd").
std::string DataUpdateTime(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit);
inline std::string DataUpdateTime(const frame::SearchExtension& ext) {
  return DataUpdateTime(ext.m_engine, ext.m_toolkit);
}

// `pattern` with every "yyyy" replaced by the four-digit year of `date`, then every "mm" by
// the two-digit month, then every "dd" by the two-digit day. An empty pattern is "yyyymmdd".
std::string FormatDate(std::string_view pattern, const std::tm& date);

// FormatDate with the current local date.
std::string FormatToday(std::string_view pattern);

}  // namespace lawsearch::catalogue
