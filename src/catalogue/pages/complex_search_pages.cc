// ShowComplexSearchForm and LibNavInComplex: the library list and the current library.
#include "catalogue/library_list.h"
#include "catalogue/pages/library_pages.h"
#include "catalogue/pages/page_lines.h"

namespace lawsearch::catalogue {
namespace {

// The gate comes first: when ReportStartupError returns false, no library list is built and no
// template is filled. The two callers differ only in the template they name, so a change to the
// script here reaches both pages.
void ShowWithLibrary(frame::SearchExtension& ext, frame::Context& ctx, const std::string& lib, std::string_view template_name) {
  if (!ext.ReportStartupError(ctx)) return;
  std::string script = BuildLibraryList(ext, StandardLibraryFilter());
  script += CurrentLibraryLine(lib);
  WritePage(ext, ctx, template_name, script);
}

}  // namespace

void ShowComplexSearchForm(frame::SearchExtension& ext, frame::Context& ctx, const std::string& lib) {
  ShowWithLibrary(ext, ctx, lib, "ShowComplexSearchForm.asp");
}

void LibNavInComplex(frame::SearchExtension& ext, frame::Context& ctx, const std::string& lib) {
  ShowWithLibrary(ext, ctx, lib, "LibNavInComplex.asp");
}

}  // namespace lawsearch::catalogue
