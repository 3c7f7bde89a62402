// ShowListLib: a library browsed page by page, optionally restricted like a search form.
#include <optional>
#include <vector>

#include "admin/client_check.h"
#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"
#include "catalogue/sort_order.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "query/form_expression.h"
#include "search/db_libraries.h"
#include "search/expression_join.h"
#include "search/list_block.h"
#include "search/pages/browse_pages.h"
#include "search/result_paging.h"

namespace lawsearch::search {
namespace {

constexpr std::int32_t kListPageSize = 20;

// Why `db` cannot be listed; empty when it names one library of the catalogue.
std::string ListRefusal(std::string_view db) {
  const std::optional<std::vector<std::string>> libraries = DbLibraries(db);
  if (!libraries) return DbRefusalReason(db);
  if (libraries->size() != 1) return "一次只能浏览一个库。";
  if ((*libraries)[0] != db) return "Db应是一个库的代码。";
  return "";
}

std::string ListScript(frame::SearchExtension& ext, std::string_view query) {
  ListBlockInput input;
  input.page = frame::DigitsToIntClamped(frame::GetWholeQueryParam("Page", query));
  input.page_size = EffectivePageSize(frame::DigitsToIntClamped(frame::GetWholeQueryParam("PageSize", query)),
                                      kListPageSize);
  input.previous_select_id = frame::DigitsToIntClamped(frame::GetWholeQueryParam("PreSelectId", query));
  input.library = frame::GetWholeQueryParam("Db", query);
  input.pre_expression = frame::GetWholeQueryParam("PreSearchWhere", query);

  std::string filter = catalogue::StandardLibraryFilter();
  filter += "#newlaw#";  // the newest documents are listed when the engine has them
  std::string script = catalogue::BuildLibraryList(ext, filter);

  std::string refusal = ListRefusal(input.library);
  // Outside text is joined only when it is one whole expression, so that it cannot
  // regroup the form's conditions.
  if (refusal.empty() && !input.pre_expression.empty() && !IsWholeExpression(input.pre_expression, &refusal)) {
    refusal = "PreSearchWhere不是完整的检索表达式：" + refusal;
  }
  if (!refusal.empty()) return script + ListFailureScript(input.library, refusal);

  input.expression = AndGroups(query::BuildFormExpression(input.library, query), input.pre_expression);
  input.sort = catalogue::DefaultSort(input.library, ext.m_engine);
  return script + BuildListBlock(ext, input).script;
}

}  // namespace

void ShowListLib(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  catalogue::WritePage(ext, ctx, "ShowListLib.asp", ListScript(ext, query));
}

}  // namespace lawsearch::search
