// The benchmark's table searched through the engine interface: what a shard does with a
// request, and what the in-process reference does with the same request.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "query_mix.h"
#include "shard_protocol.h"

namespace lawsearch::bench {

class TableSearch {
 public:
  ~TableSearch();
  // Opens the engine directory that NewLawsearchEngine(dir) built. False with *error.
  bool Open(const std::string& dir, std::string* error);
  // Runs one request; every result set is released before it returns.
  ShardAnswer Run(const ShardRequest& request);

 private:
  std::string LastError();

  std::unique_ptr<engine::Engine> engine_;
  engine::Handle connection_ = 0;
};

// A query of the mix as a request.
ShardRequest RequestFor(const Query& query);

}  // namespace lawsearch::bench
