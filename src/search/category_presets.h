// The fixed categories that a classified result list is split into: chl and lar by
// level of authority (orderby 1), lfbj by category (orderby 3). For each the classifying
// field, the engine conditions of the categories, their display names and the form
// parameters that select one of them. Every other library and mark gives empty texts:
// a plain list of one category. Library codes compare exactly.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// Stands for the engine column name in a category condition.
inline constexpr std::string_view kColumnPlaceholder = "@FN@";

// The code of the field that classifies `library` under `mark` (xiaoli_id, sort_id);
// empty when the combination does not classify.
std::string ClassifyField(std::string_view library, int mark);

// The engine column of the first field of the library's search field table whose code
// equals `code` exactly (效力级别 for chl, xiaoli_id); empty when there is none.
std::string FieldColumnName(std::string_view library, std::string_view code);

// The category conditions separated by ";", with "@FN@" for the column name.
std::string CategoryConditions(std::string_view library, int mark);

// The category names, each in double quotes, separated by "," (for m_SortNameList).
std::string CategoryNames(std::string_view library, int mark);

// The request parameters that select category `index` in the search form
// ("xiaoli_id=XA01&txt_xiaoli_id=法律"); empty for a category that no single code
// selects, an index out of range or a combination that does not classify.
std::string CategoryPreset(std::string_view library, int mark, int index);

}  // namespace lawsearch::search
