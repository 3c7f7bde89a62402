// Releases a result set when the scope that opened it ends, on every path out of it.
#pragma once

#include "engine/engine.h"

namespace lawsearch::engine {

class ResultGuard {
 public:
  // `result` may be 0 (a failed search): then nothing is released.
  ResultGuard(Engine& engine, Handle result) : engine_(engine), result_(result) {}
  ~ResultGuard() {
    if (result_ != 0) engine_.FreeResult(result_);
  }
  ResultGuard(const ResultGuard&) = delete;
  ResultGuard& operator=(const ResultGuard&) = delete;

 private:
  Engine& engine_;
  Handle result_;
};

}  // namespace lawsearch::engine
