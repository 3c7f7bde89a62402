// NavInList: the navigation frame of the newest-laws list. Its filter "#newlaw#" admits
// no library (a code must stand after the filter's first byte), so its list is empty and
// the page offers the current library.
#include "catalogue/library_list.h"
#include "catalogue/pages/library_pages.h"
#include "catalogue/pages/page_lines.h"
#include "frame/query_params.h"

namespace lawsearch::catalogue {

void NavInList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string query = frame::DecodeRawQuery(raw);
  std::string script = BuildLibraryList(ext, "#newlaw#");
  script += CurrentLibraryLine(frame::GetQueryParam("Db", query));
  WritePage(ext, ctx, "NavInList.asp", script);
}

}  // namespace lawsearch::catalogue
