// The fake engine of tests/support, made to find every record of a table whatever the
// expression, and optionally to fail every read from a byte offset on: enough
// to walk a reader down each of its paths and count the result sets it leaves open.
#pragma once

#include <string>
#include <vector>

#include "frame/extension.h"
#include "support/fake_engine.h"

namespace lawsearch::record::testing {

class ScriptedEngine : public lawsearch::testing::FakeEngine {
 public:
  std::int64_t fail_from_offset = -1;  // reads from this offset on fail (-1: none do)

  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                        std::string_view, std::string_view sort) override {
    return FakeEngine::Search(connection, info, table, "", sort);
  }
  int ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                    std::int64_t offset, int max_bytes) override {
    if (fail_from_offset >= 0 && offset >= fail_from_offset) {
      if (out) out->assign("left over");
      return -1;
    }
    return FakeEngine::ReadFieldPart(result, out, record, field, offset, max_bytes);
  }
};

// A connection to `engine` (connected).
struct ScriptedConnection {
  explicit ScriptedConnection(ScriptedEngine& engine) : connection(engine) {
    connection.m_hConnection = engine.EngineConnect("");
  }
  frame::EngineConnection connection;
};

}  // namespace lawsearch::record::testing
