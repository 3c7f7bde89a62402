// The URL path at which the extension answers.
#pragma once

#include <string>
#include <string_view>

#include "frame/settings.h"

namespace lawsearch::frame {

inline constexpr std::string_view kDefaultModuleUrl = "/weblaw/lexora.dll";

// The setting "moduleurl", or the default when it is empty.
inline std::string ModuleUrl(const Settings& settings) {
  std::string url = settings.Read("moduleurl");
  return url.empty() ? std::string(kDefaultModuleUrl) : url;
}

}  // namespace lawsearch::frame
