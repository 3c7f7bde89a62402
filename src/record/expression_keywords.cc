#include "record/expression_keywords.h"

#include <array>

#include "catalogue/field_descriptor.h"
#include "text/find.h"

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

  for (const std::string& column : columns) keywords = text::ReplaceAll(keywords, column, "");
  static constexpr std::array<std::string_view, 8> kOperators = {"and", "or", "not", "+", "*", "/", "(", ")"};
  for (std::string_view op : kOperators) keywords = text::ReplaceAll(keywords, op, " ");
  keywords.push_back(' ');

  std::vector<ExpressionKeyword> out;
  int number = 0;
  for (std::size_t pos = 0, space; (space = keywords.find(' ', pos)) != std::string::npos; pos = space + 1, ++number) {
    std::string piece = keywords.substr(pos, space - pos);
    std::erase(piece, '#');
    if (piece.size() > 1) out.push_back({std::move(piece), number});
  }
  return out;
}

}  // namespace lawsearch::record
