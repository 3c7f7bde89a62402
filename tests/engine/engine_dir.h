// A temporary engine directory for engine tests, removed at the end.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_admin.h"

namespace lawsearch::engine::testing {

inline constexpr const char* kAccess = "abcdefghijkl";

class TempEngineDir {
 public:
  TempEngineDir() {
    char name[] = "/tmp/lawsearch-engine-XXXXXX";
    path_ = ::mkdtemp(name);
    std::string error;
    EXPECT_TRUE(CreateEngineDirectory(path_, kAccess, &error)) << error;
  }
  ~TempEngineDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace lawsearch::engine::testing
