#include "record/expression_keywords.h"

#include <array>
#include <vector>

#include "catalogue/field_descriptor.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::record {

std::vector<ExpressionKeyword> ExpressionKeywords(std::string_view expression,
                                                  std::span<const std::string> columns) {
  const std::string condition = std::string(catalogue::kTextColumn) + "=";
  const std::string taken = std::string(catalogue::kTextColumn) + "#";

  // Every "全文=" becomes "全文#", so that the "=" that follows one is the end of its
  // operand (the next condition's column name comes with it and goes below).
  std::string rest = text::ReplaceAll(std::string(expression) + "=", condition, taken);
  std::string keywords;
  for (;;) {
    std::size_t start = text::Find(rest, taken);
    if (start == std::string::npos) break;
    std::size_t from = start + taken.size();
    std::size_t end = text::Find(rest, "=", from);
    if (end == std::string::npos) break;
    keywords.append(rest, from, end - from);
    rest.erase(start, end + 1 - start);
  }

  // A character after a backslash is part of a value (a bracket or parenthesis of a
  // document number, say): it is kept as it is, outside the rewriting, and the
  // backslash goes.
  std::string pieces;        // the rewritten text
  std::vector<bool> kept;    // per byte of `pieces`: an escaped character
  std::size_t plain_from = 0;
  auto rewrite = [&](std::string_view plain) {
    std::string part(plain);
    for (const std::string& column : columns) part = text::ReplaceAll(part, column, "");
    static constexpr std::array<std::string_view, 8> kOperators = {"and", "or", "not", "+", "*", "/", "(", ")"};
    for (std::string_view op : kOperators) part = text::ReplaceAll(part, op, " ");
    pieces.append(part);
    kept.resize(pieces.size(), false);
  };
  for (std::size_t i = 0; i < keywords.size();) {
    const std::size_t len = text::CharLength(keywords, i);
    if (len == 1 && keywords[i] == '\\' && i + 1 < keywords.size()) {
      rewrite(std::string_view(keywords).substr(plain_from, i - plain_from));
      const std::size_t escaped = text::CharLength(keywords, i + 1);
      pieces.append(keywords, i + 1, escaped);
      kept.resize(pieces.size(), true);
      i += 1 + escaped;
      plain_from = i;
      continue;
    }
    i += len;
  }
  rewrite(std::string_view(keywords).substr(plain_from));
  pieces.push_back(' ');
  kept.push_back(false);

  std::vector<ExpressionKeyword> out;
  int number = 0;
  std::string piece;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (kept[i] || (pieces[i] != ' ' && pieces[i] != '#')) piece.push_back(pieces[i]);
    if (kept[i] || pieces[i] != ' ') continue;
    if (piece.size() > 1) out.push_back({piece, number});
    piece.clear();
    ++number;
  }
  return out;
}

}  // namespace lawsearch::record
