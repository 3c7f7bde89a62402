// ShowCaseSearchForm: the case search form, for Db (fnln when empty) and the show type.
#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "frame/pages/library_pages.h"
#include "frame/pages/page_lines.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"

namespace lawsearch::frame {

void ShowCaseSearchForm(SearchExtension& ext, Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string query = DecodeRawQuery(raw);
  std::string db = GetQueryParam("Db", query);
  if (db.empty()) db = "fnln";
  // The parameter text is kept as sent once its leading number is at least 1 ("3x").
  std::string show_type = GetQueryParam("sort_id_type", query);
  if (LeadingInt(show_type) < 1) show_type = "1";
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  script += CurrentLibraryLine(db);
  script += "m_LibCount=1;\r\n";
  script += "m_ShowType=\"" + EscapeScriptString(show_type) + "\";\r\n";
  WritePage(ext, ctx, "ShowCaseSearchForm.asp", script);
}

}  // namespace lawsearch::frame
