/*
 * Turns term expansion on for a scope's lifetime and restores it afterwards, but only if the scope
 * itself changed it. If expansion was already on, neither constructor nor destructor touches the
 * switch.
 */
#include "search/expansion_scope.h"

#include "frame/text_routines.h"

namespace lawsearch::search {

bool ExtendAsksExpansion(std::string_view extend) { return frame::LeadingIntClamped(extend) > 0; }

ExpansionScope::ExpansionScope(engine::Engine& engine, engine::Handle connection, bool on)
    : engine_(engine), connection_(connection), previous_(engine.ExpansionOn(connection)), switched_(on && !previous_) {
  if (switched_) engine_.SetExpansion(connection_, true);
}

ExpansionScope::~ExpansionScope() {
  if (switched_) engine_.SetExpansion(connection_, previous_);
}

}  // namespace lawsearch::search
