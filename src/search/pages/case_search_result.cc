// ShowCaseSearchResult: the result page of the case search form. Db is one library
// code, or several searched together as one table list; there is no multi-library case
// page.
#include "admin/client_check.h"
#include "catalogue/pages/page_lines.h"
#include "frame/page_script.h"
#include "frame/query_params.h"
#include "query/param_values.h"
#include "search/pages/result_pages.h"
#include "search/pages/single_library_page.h"

namespace lawsearch::search {

void ShowCaseSearchResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  const std::string db = frame::GetQueryParam("Db", query);
  // How the page shows the cases, and the ticked case-report sources.
  std::string lines = "m_ShowType=" + frame::QuotedScriptString(frame::GetQueryParam("sort_id_type", query)) + ";\r\n";
  lines += "m_ALBD=" + frame::QuotedScriptString(query::CollectParamValues("ALBD", query)) + ";\r\n";
  catalogue::WritePage(ext, ctx, "ShowCaseSearchResult.asp", SingleLibraryScript(ext, query, db, lines));
}

}  // namespace lawsearch::search
