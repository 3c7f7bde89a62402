// Engine expression trees in prefix form, for tests: (and A B), (or A B), (not A B), ALL,
// and conditions as column, operator and value as written.
#pragma once

#include <string>

#include "engine/expression.h"

namespace lawsearch::test {

inline std::string ShowTree(const engine::ExprNode& n) {
  using Kind = engine::ExprNode::Kind;
  switch (n.kind) {
    case Kind::kAll: return "ALL";
    case Kind::kAnd: return "(and " + ShowTree(*n.left) + " " + ShowTree(*n.right) + ")";
    case Kind::kOr: return "(or " + ShowTree(*n.left) + " " + ShowTree(*n.right) + ")";
    case Kind::kNot: return "(not " + ShowTree(*n.left) + " " + ShowTree(*n.right) + ")";
    case Kind::kCondition: break;
  }
  static const char* ops[] = {"=", "!=", "<", "<=", ">", ">="};
  return n.column + ops[static_cast<int>(n.op)] + n.value;
}

}  // namespace lawsearch::test
