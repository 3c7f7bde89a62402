/*
 * Builds the paths of the two allow lists by appending fixed parts to setup_path.
 */
#include "admin/list_paths.h"

namespace lawsearch::admin {

std::string AllowListPath(const std::string& setup_path) { return setup_path + "/IpAllowList.ini"; }

std::string BaseAllowListPath(const std::string& setup_path) {
  return setup_path + "/lawfile/system/BASEADD.DIC";
}

}  // namespace lawsearch::admin
