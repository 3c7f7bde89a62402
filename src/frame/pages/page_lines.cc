/*
 * Serves the page handlers: one function builds the escaped script line for the current library,
 * the other fills a template's script markers and writes the page out.
 */
#include "frame/pages/page_lines.h"

#include "frame/page_script.h"
#include "frame/page_template.h"

namespace lawsearch::frame {

std::string CurrentLibraryLine(std::string_view lib) {
  return "m_CurLib=\"" + EscapeScriptString(lib) + "\";\r\n";
}

void WritePage(SearchExtension& ext, Context& ctx, std::string_view template_name, std::string_view script) {
  ctx.Write(BuildPage(TemplatePath(ext, template_name), script, kScriptMarker, true));
}

}  // namespace lawsearch::frame
