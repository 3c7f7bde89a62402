// ShowSearchResult: the result page of the simple and advanced searches.
#include "admin/client_check.h"
#include "catalogue/pages/page_lines.h"
#include "frame/query_params.h"
#include "search/pages/multi_library_page.h"
#include "search/pages/result_pages.h"
#include "search/pages/single_library_page.h"

namespace lawsearch::search {

// Decodes the query once and hands the same text to whichever script builder is chosen; a false
// address check ends the request before that.
void ShowSearchResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  const std::string db = frame::GetQueryParam("Db", query);
  // The separator decides, not the number of codes: "chl;" takes the multi-library path, an empty
  // Db the single-library one.
  const std::string script = db.find(';') == std::string::npos ? SingleLibraryScript(ext, query, db, "")
                                                               : MultiLibraryScript(ext, query, db);
  catalogue::WritePage(ext, ctx, "ShowSearchResult.asp", script);
}

}  // namespace lawsearch::search
