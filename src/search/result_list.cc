/*
 * Produces the script lines of one library's result list. It opens or reopens the library's result
 * set, writes the statistics and field names, then lets the category search split the set when a
 * mark is given. Each category, or the whole set standing in as a single one, goes through
 * BuildResultRows. The rows are collected apart and appended after the arrays they assign into.
 * When results are not kept, the sets are freed only after the last row has been read, and ids are
 * written as 0.
 */
#include "search/result_list.h"

#include <algorithm>
#include <vector>

#include "frame/page_script.h"
#include "query/form_expression.h"
#include "query/query_memory.h"
#include "search/category_presets.h"
#include "search/category_search.h"
#include "search/result_rows.h"
#include "search/list_set.h"
#include "search/result_variables.h"
#include "search/row_values.h"

namespace lawsearch::search {
namespace {

// The names follow the order of the values in a row: record number, gid, the listed fields, hit
// count. BuildResultRows adds the English version's gid after these, without a name here.
std::string FieldListLine(const std::string& i, const catalogue::FieldTable& fields) {
  std::string line = "m_LibFldList[" + i + "]=new Array(\"id\",\"gid\",";
  for (const catalogue::FieldDescriptor& field : fields) line += frame::QuotedScriptString(field.Code) + ",";
  return line + "\"hitcount\");\r\n";
}

}  // namespace

ResultList BuildResultList(frame::SearchExtension& ext, const ResultListInput& in) {
  engine::Engine& engine = ext.engine();
  ResultList out;
  out.expression = query::AddLibraryCondition(in.expression, in.library);
  // The expression is passed by address because reopening a set replaces it with that set's own;
  // everything below must use out.expression, not in.expression.
  const ListSet library_set =
      OpenListSet(ext, in.library, &out.expression, in.sort, in.previous_select_id, in.pre_expression);
  if (library_set.select_id == 0) {
    out.script = SearchFailureLine(in.library, library_set.error);
    return out;
  }
  out.select_id = library_set.select_id;
  // A reopened set comes from an earlier search and is left open; only a set made by this call is
  // freed.
  const bool release_library = !in.keep_results && !library_set.reopened;
  const std::string i = std::to_string(in.index);
  const catalogue::FieldTable fields = ListedFields(in.library);

  std::string& script = out.script;
  script = "m_PreWhereList[" + i + "]=" + frame::QuotedScriptString(out.expression) + ";\r\n";
  out.statistics_line = "m_LibInfoList[" + i + "] = " +
                        StatisticsObject(in.library, library_set.info.records, library_set.info.keys, in.page_size,
                                         in.page, std::min(in.page_size, library_set.info.records)) +
                        ";\r\n";
  script += out.statistics_line;
  script += FieldListLine(i, fields);
  script += "m_SelectIdList[" + i + "] = " + std::to_string(in.keep_results ? out.select_id : 0) + ";\r\n";

  CategorySearch categories;
  if (in.mark > 0) categories = SearchCategories(ext, in.library, in.mark, out.expression, in.sort);
  // The lines written so far stay in the script, and the library's own set still has to be freed
  // on this way out.
  if (categories.failed) {
    script += SearchFailureLine(in.library, categories.error);
    if (release_library) engine.FreeResult(out.select_id);
    return out;
  }
  if (!categories.classified) {
    // The whole set becomes category 0 under the library's own select id. It must not go through
    // ReleaseCategories below, which would free that id a second time or free a reopened set.
    categories.sets.push_back({"", out.expression, out.select_id, library_set.info});
  }

  std::string ids, conditions, rows, summaries;
  for (std::size_t k = 0; k < categories.sets.size(); ++k) {
    const CategorySet& set = categories.sets[k];
    ResultRows category = BuildResultRows(ext, {in.library, set.expression, in.page, in.page_size, set.select_id,
                                                set.info, in.snippets, in.index, static_cast<int>(k), fields});
    rows += category.lines;
    summaries += category.summaries;
    // An unclassified list stops here with its rows taken, so m_SubSelectId and m_SortList are
    // written as empty arrays while the category count is 1.
    if (!categories.classified) break;
    if (k > 0) {
      ids += ",";
      conditions += ",";
    }
    ids += std::to_string(in.keep_results ? set.select_id : 0);
    conditions += frame::QuotedScriptString(set.condition);
    if (in.keep_results) {
      // Each category is remembered under its own id, with the preset that selects it added to the
      // query.
      query::RememberQuery(ext, in.query + "&" + CategoryPreset(in.library, in.mark, static_cast<int>(k)),
                           std::to_string(set.select_id));
    }
  }
  const std::string count = std::to_string(categories.sets.size());
  script += "m_SubSelectId[" + i + "]=new Array(" + ids + ");\r\n";
  script += "m_SortRecNum[" + i + "]=" + count + ";\r\n";
  script += "m_SortField[" + i + "]=" + frame::QuotedScriptString(categories.field) + ";\r\n";
  script += "m_SortFieldMark[" + i + "]=" + std::to_string(in.mark) + ";\r\n";
  script += "m_SortList[" + i + "]=new Array(" + conditions + ");\r\n";
  script += "m_SortNameList[" + i + "]=new Array(" + CategoryNames(in.library, in.mark) + ");\r\n";
  script += "m_SortInfoList[" + i + "]=new Array(" + count + ");\r\n";
  // This array must exist before the rows, which assign to its elements [k].
  script += "m_LibRecList[" + i + "] = new Array(" + count + ");\r\n";
  script += rows;
  if (in.snippets > 0) script += "m_ZaiYaoContent[" + i + "] = new Array(" + count + ");\r\n" + summaries;

  if (!in.keep_results) {
    if (categories.classified) ReleaseCategories(engine, categories);
    if (release_library) engine.FreeResult(out.select_id);
  }
  return out;
}

}  // namespace lawsearch::search
