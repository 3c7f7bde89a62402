// ShowCaseSearchForm: the case search form, for Db (fnln when empty) and the show type.
#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "catalogue/pages/library_pages.h"
#include "catalogue/pages/page_lines.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"

namespace lawsearch::catalogue {

void ShowCaseSearchForm(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string query = frame::DecodeRawQuery(raw);
  std::string db = frame::GetQueryParam("Db", query);
  if (db.empty()) db = "fnln";
  // The parameter text is kept as sent once its leading number is at least 1 ("3x").
  std::string show_type = frame::GetQueryParam("sort_id_type", query);
  if (frame::LeadingInt(show_type) < 1) show_type = "1";
  std::string script = BuildLibraryList(ext, StandardLibraryFilter());
  script += CurrentLibraryLine(db);
  script += "m_LibCount=1;\r\n";
  script += "m_ShowType=\"" + frame::EscapeScriptString(show_type) + "\";\r\n";
  WritePage(ext, ctx, "ShowCaseSearchForm.asp", script);
}

}  // namespace lawsearch::catalogue
