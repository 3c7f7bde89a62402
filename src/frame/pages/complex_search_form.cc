// ShowComplexSearchForm and LibNavInComplex: the library list and the current library.
#include "catalogue/library_list.h"
#include "frame/pages/library_pages.h"
#include "frame/pages/page_lines.h"

namespace lawsearch::frame {
namespace {

// Writes two pages that differ only in their template: both public functions pass a template name
// to ShowWithLibrary. It does nothing further when ReportStartupError returns false; otherwise the
// library list under the standard filter, followed by the current library, becomes the page's
// script block.
void ShowWithLibrary(SearchExtension& ext, Context& ctx, const std::string& lib, std::string_view template_name) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string script = catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  script += CurrentLibraryLine(lib);
  WritePage(ext, ctx, template_name, script);
}

}  // namespace

void ShowComplexSearchForm(SearchExtension& ext, Context& ctx, const std::string& lib) {
  ShowWithLibrary(ext, ctx, lib, "ShowComplexSearchForm.asp");
}

void LibNavInComplex(SearchExtension& ext, Context& ctx, const std::string& lib) {
  ShowWithLibrary(ext, ctx, lib, "LibNavInComplex.asp");
}

}  // namespace lawsearch::frame
