// UTF-8 fixtures in tests: narrow literals are GBK at run time, u8 literals stay UTF-8.
#pragma once

#include <string>

namespace lawsearch::update::testing {

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace lawsearch::update::testing
