// What must hold for any value of a search form's field: it never adds or removes a
// condition on another field's column, and a library's fixed condition stays whole. The
// value is put into each field of a few libraries whose fields cover every kind, the
// other fields holding ordinary values; in the engine's parse of the expression, the
// operands before and after the field's own must be those of the ordinary form, and the
// field's own operands may name only its own columns. Keyword fields keep their operators
// on purpose, so the engine may refuse them. Shared by the keyword parser's fuzz target
// and by the tests that replay and generate values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/library_schema.h"
#include "engine/expression.h"
#include "query/field_condition.h"
#include "query/form_expression.h"
#include "support/expression_tree.h"

namespace lawsearch::fuzz {
namespace form_checks {

// One operand of an expression's top chain of "and" and "not": its operator (the first
// counts as "and"), its tree, and the columns of its conditions.
struct Item {
  std::string op;
  std::string tree;
  std::vector<std::string> columns;
  bool operator==(const Item& other) const { return op == other.op && tree == other.tree; }
};

inline void Columns(const engine::ExprNode& n, std::vector<std::string>* out) {
  if (n.kind == engine::ExprNode::Kind::kCondition) out->push_back(n.column);
  if (n.left) Columns(*n.left, out);
  if (n.right) Columns(*n.right, out);
}

inline Item MakeItem(std::string op, const engine::ExprNode& n) {
  Item item{std::move(op), test::ShowTree(n), {}};
  Columns(n, &item.columns);
  return item;
}

// The chain is left-deep: ((A and B) not C) and D. A "not" whose left side is ALL is a
// leading "not" of one operand, not a link of the chain.
inline void Flatten(const engine::ExprNode& n, std::vector<Item>* items) {
  using Kind = engine::ExprNode::Kind;
  if (n.kind == Kind::kAnd || (n.kind == Kind::kNot && n.left->kind != Kind::kAll)) {
    Flatten(*n.left, items);
    items->push_back(MakeItem(n.kind == Kind::kAnd ? "and" : "not", *n.right));
    return;
  }
  items->push_back(MakeItem("and", n));
}

// The chain of `expression`; false when the engine refuses it.
inline bool Chain(const std::string& expression, std::vector<Item>* items) {
  items->clear();
  if (expression.empty()) return true;
  std::string error;
  auto tree = engine::ParseExpression(expression, &error);
  if (!tree) return false;
  Flatten(*tree, items);
  return true;
}

// The parameters of an ordinary value of `field`'s kind (both bounds of a date).
inline std::string OrdinaryParams(const catalogue::FieldDescriptor& field) {
  const std::string_view kind = field.Kind;
  const std::string code = field.Code + "=";
  if (kind == "datetime") return "b" + code + "2001&e" + code + "2002.06.30";
  if (kind == "char") return code + (field.Code == "name" || field.Code == "fwzh" ? "合同 违约" : "合同");
  if (kind == "text") return code + "合同";
  if (kind == "int") return code + "7";
  if (kind == "list_muti") return code + "001,00*";
  if (kind == "list_muti2") return code + "自首,累犯";
  if (kind == "list_laiyuan") return code + "11,22";
  if (kind == "list_jingxuan") return code + "06";
  if (kind == "list_chengxu") return code + "02";
  if (kind == "GSJG" || kind == "list_Sorttype") return code + "1";
  if (kind == "list_nosign") return code + "A01";
  return code + "001";
}

// The query parameters that put `value` into `field`, in each way the field reads it.
inline std::vector<std::string> ParamsOf(const catalogue::FieldDescriptor& field, std::string_view value) {
  const std::string code = field.Code;
  const std::string v(value);
  if (field.Kind == "datetime") return {"b" + code + "=" + v, "e" + code + "=" + v, "b" + code + "=" + v + "&e" + code + "=" + v};
  if (field.Kind == "list_chengxu") return {code + "=" + v, code + "=04&" + code + "_other=" + v};
  return {code + "=" + v};
}

// The columns a field's condition may name: its own, and those of the fixed conditions
// of its kind.
inline std::vector<std::string> OwnColumns(const catalogue::FieldDescriptor& field) {
  if (field.Kind == "list_laiyuan") return {"数据来源", "全文", "终审日期"};
  if (field.Kind == "list_jingxuan") return {"数据来源", "类别", "经典案例"};
  return {field.ColumnName};
}

// Keyword fields keep their operators and parentheses, so the engine may refuse what was
// typed (a syntax error, or a word the keyword rewriting turned into a column the table
// lacks); every other kind must give an expression the engine parses.
inline bool IsKeywordField(const catalogue::FieldDescriptor& field) {
  return field.Kind == "text" || (field.Kind == "char" && (field.Code == "name" || field.Code == "fwzh"));
}

// The query with an ordinary value in every field but `skip`.
inline std::string OrdinaryQuery(const catalogue::FieldTable& fields, std::size_t skip) {
  std::string query;
  for (std::size_t i = 0; i < fields.fields.size(); ++i) {
    if (i == skip) continue;
    if (!query.empty()) query.push_back('&');
    query.append(OrdinaryParams(fields[i]));
  }
  return query;
}

// The expression for `library` over `query`, as a result page searches it (keywords
// folded when the query has fold=1).
inline std::string Expression(std::string_view library, const std::string& query) {
  const query::KeywordFolding folding{query::FoldRequested(query), nullptr};
  return query::AddLibraryCondition(query::BuildFormExpression(library, query, folding), library);
}

// The expression of the fields before `field` alone, joined as the builder joins them.
inline std::string ExpressionBefore(const catalogue::FieldTable& fields, std::size_t field, const std::string& query) {
  std::string out;
  for (std::size_t i = 0; i < field; ++i) {
    const std::string c = query::BuildFieldCondition(fields[i].ColumnName, fields[i].Code, fields[i].Kind, query);
    if (c.empty()) continue;
    if (!out.empty()) out.append(" and ");
    out.append(c);
  }
  return out;
}

// One field of one library, with the ordinary form around it that its values are
// checked in.
struct FieldCase {
  std::string_view library;
  catalogue::FieldDescriptor field;
  std::string where;                // "chl fdate (datetime): "
  std::string base;                 // the other fields' ordinary parameters
  std::vector<Item> before, after;  // the chain around the field's own operands
  std::vector<std::string> own;     // OwnColumns
  engine::Schema schema;
  std::string broken;               // why the ordinary form is no good, when it is not
};

inline std::vector<FieldCase> MakeFieldCases() {
  std::vector<FieldCase> cases;
  for (std::string_view library : {"chl", "fnln", "ping", "jin"}) {
    const catalogue::FieldTable fields = catalogue::SearchFields(library);
    const engine::Schema schema = catalogue::TableSchema(library).value_or(engine::Schema{});
    for (std::size_t f = 0; f < fields.fields.size(); ++f) {
      FieldCase c{library, fields[f], std::string(library) + " " + fields[f].Code + " (" + fields[f].Kind + "): ",
                  OrdinaryQuery(fields, f), {}, {}, OwnColumns(fields[f]), schema, {}};
      const std::string ordinary = c.base + "&" + OrdinaryParams(c.field);
      std::vector<Item> through, whole;
      if (schema.columns.empty() || !Chain(ExpressionBefore(fields, f, ordinary), &c.before) ||
          !Chain(ExpressionBefore(fields, f + 1, ordinary), &through) || !Chain(Expression(library, ordinary), &whole) ||
          whole.size() < through.size()) {
        c.broken = c.where + "the ordinary form is refused";
      } else {
        c.after.assign(whole.begin() + static_cast<std::ptrdiff_t>(through.size()), whole.end());
      }
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

}  // namespace form_checks

// The first broken property for `input` as a form value, or empty when every one holds.
inline std::string CheckFormValue(std::string_view input) {
  using namespace form_checks;
  static const std::vector<FieldCase> cases = MakeFieldCases();
  // A value ends at "&"; one longer than an expression may be only meets the length limit.
  const std::string value(input.substr(0, input.find('&')));
  if (value.size() > engine::kMaxExpressionBytes / 4) return {};
  for (const FieldCase& c : cases) {
    if (!c.broken.empty()) return c.broken;
    // Every value holds as typed and with its keywords folded.
    for (const std::string& given : ParamsOf(c.field, value)) {
      for (const std::string& params : {given, given + "&fold=1"}) {
        std::vector<Item> items;
        if (!Chain(Expression(c.library, c.base + "&" + params), &items)) {
          if (IsKeywordField(c.field)) continue;
          return c.where + "the engine refuses the expression";
        }
        if (items.size() < c.before.size() + c.after.size() ||
            !std::equal(c.before.begin(), c.before.end(), items.begin()) ||
            !std::equal(c.after.begin(), c.after.end(), items.end() - static_cast<std::ptrdiff_t>(c.after.size()))) {
          return c.where + "a condition of another field was added, removed or regrouped";
        }
        for (std::size_t i = c.before.size(); i < items.size() - c.after.size(); ++i) {
          for (const std::string& column : items[i].columns) {
            if (std::find(c.own.begin(), c.own.end(), column) != c.own.end()) continue;
            if (IsKeywordField(c.field) && c.schema.Find(column) < 0) continue;  // refused by the engine
            return c.where + "the value made a condition on " + column;
          }
        }
      }
    }
  }
  return {};
}

}  // namespace lawsearch::fuzz
