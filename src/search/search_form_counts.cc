/*
 * Builds one result list per entry of kLevelGroups, changing only the expression and index of a
 * shared input, and joins their scripts behind the count and declarations.
 */
#include "search/search_form_counts.h"

#include <string_view>

#include "catalogue/sort_order.h"
#include "search/result_list.h"
#include "search/result_variables.h"

namespace lawsearch::search {
namespace {

constexpr std::string_view kPreviewLibrary = "chl";
constexpr int kPreviewRows = 5;
// Laws, administrative regulations, judicial interpretations, then departmental rules and
// the remaining levels together.
constexpr std::string_view kLevelGroups[] = {
    "效力级别=%#XA01%",
    "效力级别=%#XC02%",
    "效力级别=%#XG04%",
    "(效力级别=%#XE03% OR 效力级别=%#XI05% OR 效力级别=%#XK06%  OR 效力级别=%#XQ09%  OR 效力级别=%#XS10%)",
};
// Taken from the table, so m_LibCount, the declarations and the loop agree when a group is added.
constexpr int kGroups = static_cast<int>(std::size(kLevelGroups));

}  // namespace

SearchFormPreview SearchFormCounts(frame::SearchExtension& ext) {
  SearchFormPreview preview;
  preview.script = "var m_LibCount=" + std::to_string(kGroups) + ";\r\n" + PageDeclarations(kGroups);
  preview.complete = true;
  ResultListInput input;
  input.library = kPreviewLibrary;
  input.sort = catalogue::DefaultSort(kPreviewLibrary, ext.m_engine);
  input.page = 0;
  input.page_size = kPreviewRows;
  input.keep_results = false;
  for (int k = 0; k < kGroups; ++k) {
    input.expression = kLevelGroups[k];
    input.index = k;
    ResultList list = BuildResultList(ext, input);
    preview.script += list.script;
    // A zero select id marks a failed search; its script is already appended, so the failure line
    // stays while the cache refuses to keep the preview.
    if (list.select_id == 0) preview.complete = false;
  }
  return preview;
}

}  // namespace lawsearch::search
