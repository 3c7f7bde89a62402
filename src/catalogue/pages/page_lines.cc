#include "catalogue/pages/page_lines.h"

#include "frame/page_script.h"
#include "frame/page_template.h"

namespace lawsearch::catalogue {

std::string CurrentLibraryLine(std::string_view lib) {
  return "m_CurLib=\"" + frame::EscapeScriptString(lib) + "\";\r\n";
}

void WritePage(frame::SearchExtension& ext, frame::Context& ctx, std::string_view template_name, std::string_view script) {
  ctx.Write(frame::BuildPage(frame::TemplatePath(ext, template_name), script, frame::kScriptMarker, true));
}

}  // namespace lawsearch::catalogue
