// The texts the record readers give in place of a record's text or value that they
// cannot give.
#pragma once

#include <string_view>

namespace lawsearch::record {

inline constexpr std::string_view kSearchFailed = "查询失败";
inline constexpr std::string_view kResultEmpty = "查询结果为空!";
inline constexpr std::string_view kReadFailed = "数据长度过大或此数据不存在，读数据出错!";

}  // namespace lawsearch::record
