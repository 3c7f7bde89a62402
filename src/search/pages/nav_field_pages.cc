// ShowNavField and ShowCaseNavName: the navigation frames, behind the start-up gate.
#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"
#include "frame/query_params.h"
#include "search/nav_field.h"
#include "search/pages/browse_pages.h"

namespace lawsearch::search {
namespace {

// The library list, the current library and the navigation lines.
std::string NavScript(const frame::SearchExtension& ext, std::string_view query, bool from_search_form) {
  const std::string db = frame::GetWholeQueryParam("Db", query);
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  script += catalogue::CurrentLibraryLine(db);
  // An empty db makes FindNavField look for Db in the same query again and find nothing, so the
  // frame falls back to the given parameters.
  const std::string found = from_search_form ? FindNavField(db, query) : "";
  if (!found.empty()) return script + found;
  // Only the exact text "yes" gives true; "Yes" or "1" gives false.
  return script + NavFieldLines(frame::GetWholeQueryParam("navfield", query),
                                frame::GetWholeQueryParam("navfieldval", query),
                                frame::GetWholeQueryParam("matchnavfield", query) == "yes");
}

}  // namespace

// Passes true, so a list field filled in the form takes precedence over navfield. When
// ReportStartupError returns false, the request ends before the query is decoded.
void ShowNavField(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  catalogue::WritePage(ext, ctx, "ShowNavField.asp", NavScript(ext, query, true));
}

// Passes false, so form fields in the query have no say in which tree is shown.
void ShowCaseNavName(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  catalogue::WritePage(ext, ctx, "ShowCaseNavName.asp", NavScript(ext, query, false));
}

}  // namespace lawsearch::search
