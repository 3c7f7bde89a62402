/*
 * Answers questions about fixed category tables, chosen by library and mark: the field they
 * classify, their search conditions, their names and the preset for one of them. Conditions and
 * names are listed in table order, so an entry's position in either list is also the index
 * CategoryPreset expects. A library and mark without a table give an empty string. FieldColumnName
 * stands apart from the tables and looks up a column in the catalogue, while the conditions carry
 * a placeholder where the column name belongs.
 */
#include "search/category_presets.h"

#include <span>

#include "catalogue/catalogue.h"

namespace lawsearch::search {
namespace {

// One category: the list code that selects it, its display name, and, for a category
// that several codes make up, its whole condition (it then has no code and no preset).
struct Category {
  std::string_view code;
  std::string_view name;
  // When set, it wins over the code in Condition and is used verbatim, so it must contain the
  // column placeholder itself.
  std::string_view group_condition = {};
};

// Library and mark together form the lookup key. The span only refers to its categories, so they
// must be arrays that live as long as the program, as those here do.
struct Classification {
  std::string_view library;
  int mark;
  std::string_view field;
  std::span<const Category> categories;
};

// Reordering entries changes what an index means to callers of CategoryPreset. The last entry,
// index 4, has no code and therefore gives no preset.
constexpr Category kChlLevels[] = {
    {"XA01", "法律"},
    {"XC02", "行政法规"},
    {"XG04", "司法解释"},
    {"XE03", "部门规章"},
    // The two blanks before the second and third OR belong to the condition text.
    {"", "团体规定、行业规定、军事法规、军事规章及其他",
     "(@FN@=%#XI05% OR @FN@=%#XK06%  OR @FN@=%#XQ09%  OR @FN@=%#XS10% OR @FN@=%#XT11%)"},
};

constexpr Category kLarLevels[] = {
    {"XM07", "地方性法规"},
    {"XO08", "地方政府规章"},
    {"XP08", "地方规范性文件"},
    {"XP09", "地方司法文件"},
};

constexpr Category kLfbjCategories[] = {
    {"001", "全国人大常委会工作报告"},
    {"002", "立法草案及其说明数据"},
    {"003", "全国人大常委会执法检查"},
    {"004", "国务院政府工作报告"},
    {"005", "最高人民法院工作报告"},
    {"006", "最高人民检察院工作报告"},
    {"007", "中国政府白皮书"},
    {"008", "有关法律问题答记者问"},
    {"009", "国家与政府机构简介"},
};

constexpr Classification kClassifications[] = {
    {"chl", 1, "xiaoli_id", kChlLevels},
    {"lar", 1, "xiaoli_id", kLarLevels},
    {"lfbj", 3, "sort_id", kLfbjCategories},
};

const Classification* Find(std::string_view library, int mark) {
  for (const Classification& c : kClassifications) {
    // The library name is compared exactly, including case.
    if (c.library == library && c.mark == mark) return &c;
  }
  return nullptr;
}

// "@FN@=%#" + code + "%": the column holds the code among "#"-separated codes.
std::string Condition(const Category& category) {
  // Code XA01 becomes "@FN@=%#XA01%". The "#" in front ties the match to the start of a code, and
  // as none follows, longer codes beginning with XA01 match too.
  if (!category.group_condition.empty()) return std::string(category.group_condition);
  std::string condition(kColumnPlaceholder);
  condition += "=%#";
  condition += category.code;
  condition += "%";
  return condition;
}

}  // namespace

std::string ClassifyField(std::string_view library, int mark) {
  const Classification* c = Find(library, mark);
  return c ? std::string(c->field) : std::string();
}

std::string FieldColumnName(std::string_view library, std::string_view code) {
  catalogue::FieldTable fields = catalogue::SearchFields(library);
  const catalogue::FieldDescriptor* field = fields.FindCode(code);
  return field ? field->ColumnName : std::string();
}

std::string CategoryConditions(std::string_view library, int mark) {
  std::string out;
  if (const Classification* c = Find(library, mark)) {
    for (const Category& category : c->categories) {
      // The separator is a bare ";", so no condition text may contain one.
      if (!out.empty()) out += ";";
      out += Condition(category);
    }
  }
  return out;
}

std::string CategoryNames(std::string_view library, int mark) {
  std::string out;
  if (const Classification* c = Find(library, mark)) {
    for (const Category& category : c->categories) {
      if (!out.empty()) out += ",";
      // Names are quoted but not escaped, so a table name must not contain a double quote.
      out += "\"";
      out += category.name;
      out += "\"";
    }
  }
  return out;
}

std::string CategoryPreset(std::string_view library, int mark, int index) {
  const Classification* c = Find(library, mark);
  // The negative check has to precede the cast, which would turn -1 into a very large index.
  if (!c || index < 0 || static_cast<std::size_t>(index) >= c->categories.size()) return {};
  const Category& category = c->categories[static_cast<std::size_t>(index)];
  if (category.code.empty()) return {};
  // For lar, mark 1 and index 0 the result is "xiaoli_id=XM07&txt_xiaoli_id=地方性法规".
  std::string out(c->field);
  out += "=";
  out += category.code;
  out += "&txt_";
  out += c->field;
  out += "=";
  out += category.name;
  return out;
}

}  // namespace lawsearch::search
