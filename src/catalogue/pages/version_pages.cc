// ShowLibInfo and ShowWebNav: the library list with the publication label and the
// automatic-update flag.
#include <mutex>

#include "catalogue/library_list.h"
#include "catalogue/pages/library_pages.h"
#include "catalogue/pages/page_lines.h"

namespace lawsearch::catalogue {
namespace {

constexpr std::string_view kPublication = "2009_3";

// The flag goes into the script unquoted; an empty setting would leave
// "var m_UpdateAuto = ;", a syntax error that blanks the page, so it reads as 0.
std::string VersionBlock(const frame::SearchExtension& ext) {
  const std::string update_auto = ext.ReadSetting("updateauto");
  std::string block = "var m_sPubVer = \"";
  block += kPublication;
  block += "\";\r\nvar m_UpdateAuto = ";
  block += update_auto.empty() ? std::string_view("0") : std::string_view(update_auto);
  block += ";\r\n";
  return block;
}

void ShowVersionPage(frame::SearchExtension& ext, frame::Context& ctx, std::string_view template_name) {
  if (!ext.ReportStartupError(ctx)) {
    ReportEngineError(ext, ctx);
    return;
  }
  std::string script = BuildLibraryList(ext, StandardLibraryFilter());
  script += VersionBlock(ext);
  WritePage(ext, ctx, template_name, script);
}

}  // namespace

void ShowLibInfo(frame::SearchExtension& ext, frame::Context& ctx) { ShowVersionPage(ext, ctx, "ShowLibInfo.asp"); }

void ShowWebNav(frame::SearchExtension& ext, frame::Context& ctx) { ShowVersionPage(ext, ctx, "webnav.asp"); }

}  // namespace lawsearch::catalogue
