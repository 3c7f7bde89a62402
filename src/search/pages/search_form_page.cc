/*
 * Serves the search form page, joining the library list with a cached preview behind the start-up
 * gate.
 */
#include "search/pages/search_form_page.h"

#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"

namespace lawsearch::search {

void ShowSearchForm(frame::SearchExtension& ext, frame::Context& ctx) {
  // The clock reads the system time whenever it is called, not once when it is passed.
  ShowSearchFormAt(ext, ctx, [] { return std::time(nullptr); });
}

void ShowSearchFormAt(frame::SearchExtension& ext, frame::Context& ctx, const Clock& clock) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  script += CachedSearchFormPreview(ext, clock);
  catalogue::WritePage(ext, ctx, "ShowSearchForm.asp", script);
}

}  // namespace lawsearch::search
