#include "query/form_expression.h"

#include "catalogue/catalogue.h"
#include "query/field_condition.h"

namespace lawsearch::query {

std::string BuildFormExpression(std::string_view library, std::string_view query, const KeywordFolding& folding) {
  std::string expression;
  for (const catalogue::FieldDescriptor& field : catalogue::SearchFields(library)) {
    const std::string condition = BuildFieldCondition(field.ColumnName, field.Code, field.Kind, query, folding);
    if (condition.empty()) continue;
    if (!expression.empty()) expression.append(" and ");
    expression.append(condition);
  }
  return expression;
}

std::string_view LibraryCondition(std::string_view library) {
  if (library == "ping") return "(全文=%评析%) AND (终审日期<2002)";
  return {};
}

std::string AddLibraryCondition(std::string_view expression, std::string_view library) {
  const std::string_view extra = LibraryCondition(library);
  if (extra.empty()) return std::string(expression);
  if (expression.empty()) return std::string(extra);
  // Appended whatever the expression holds: a copy of the condition inside it may sit
  // under an "or" (or in a value), and a second copy changes nothing.
  return std::string(expression).append(" and ").append(extra);
}

}  // namespace lawsearch::query
