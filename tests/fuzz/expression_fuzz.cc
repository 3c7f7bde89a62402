// Fuzz target of the expression language: reads one input file and runs it through the
// parser and, when it parses, through compilation and evaluation over a small table.
#include <cstdio>
#include <string>

#include "engine/expression.h"
#include "engine/pattern.h"

namespace {

void Walk(const lawsearch::engine::ExprNode& node) {
  if (node.left) Walk(*node.left);
  if (node.right) Walk(*node.right);
  if (node.kind == lawsearch::engine::ExprNode::Kind::kCondition) {
    for (const auto& p : lawsearch::engine::ParsePatterns(node.value, true)) {
      lawsearch::engine::MatchWhole(p, "中华人民共和国合同法abc123");
      lawsearch::engine::CountOccurrences(p, "合同当事人合同，abc ABC 2001年", true, 100);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: expression_fuzz FILE\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) return 2;
  std::string input;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) input.append(buffer, n);
  std::fclose(f);
  std::string error;
  auto tree = lawsearch::engine::ParseExpression(input, &error);
  if (tree) Walk(*tree);
  return 0;
}
