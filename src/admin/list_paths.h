// Where the two allow lists live in the installation directory.
#pragma once

#include <string>

namespace lawsearch::admin {

// <setup>/IpAllowList.ini
std::string AllowListPath(const std::string& setup_path);
// <setup>/lawfile/system/BASEADD.DIC
std::string BaseAllowListPath(const std::string& setup_path);

}  // namespace lawsearch::admin
