// NavInList: the navigation frame of the newest-laws list. Its filter "#newlaw#" admits
// no library (a code must stand after the filter's first byte), so its list is empty and
// the page offers the current library.
#include "catalogue/library_list.h"
#include "frame/pages/library_pages.h"
#include "frame/pages/page_lines.h"
#include "frame/query_params.h"

namespace lawsearch::frame {

void NavInList(SearchExtension& ext, Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string query = DecodeRawQuery(raw);
  std::string script = catalogue::BuildLibraryList(ext, "#newlaw#");
  script += CurrentLibraryLine(GetQueryParam("Db", query));
  WritePage(ext, ctx, "NavInList.asp", script);
}

}  // namespace lawsearch::frame
