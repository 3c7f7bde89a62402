// Search-term expansion for the searches of one request. The engine keeps the switch
// per thread and connection; a scope sets it for the request and puts back what was
// there before on every way out (return, early return or exception), so a worker thread
// never carries one request's setting into the next.
#pragma once

#include <string_view>

#include "engine/engine.h"

namespace lawsearch::search {

// Whether the request parameter `extend` asks for expansion: its leading number is
// positive ("1", "5x"; not "", "0", "x1"). A digit run too long for 32 bits counts as
// the largest number, so it asks too.
bool ExtendAsksExpansion(std::string_view extend);

class ExpansionScope {
 public:
  // Switches expansion on for the calling thread's searches on `connection` when `on`;
  // otherwise leaves the switch as it is.
  ExpansionScope(engine::Engine& engine, engine::Handle connection, bool on);
  ~ExpansionScope();

  ExpansionScope(const ExpansionScope&) = delete;
  ExpansionScope& operator=(const ExpansionScope&) = delete;

 private:
  engine::Engine& engine_;
  engine::Handle connection_;
  bool previous_;
  bool switched_;
};

}  // namespace lawsearch::search
