/*
 * Holds the output steps that catalogue pages share: script text and a template become a written
 * page, and an engine error is both recorded and shown.
 */
#include "catalogue/pages/page_lines.h"

#include <mutex>

#include "frame/page_script.h"
#include "frame/page_template.h"

namespace lawsearch::catalogue {

std::string CurrentLibraryLine(std::string_view lib) {
  return "m_CurLib=\"" + frame::EscapeScriptString(lib) + "\";\r\n";
}

void WritePage(frame::SearchExtension& ext, frame::Context& ctx, std::string_view template_name, std::string_view script) {
  ctx.Write(frame::BuildPage(frame::TemplatePath(ext, template_name), script, frame::kScriptMarker, true));
}

void ReportEngineError(frame::SearchExtension& ext, frame::Context& ctx) {
  constexpr int kErrorBufferSize = 256;
  std::string error = ext.engine().EngineErrorText(kErrorBufferSize);
  {
    // The lock covers only the store into the shared field; the writes below use the local copy,
    // so it is not held while output is sent.
    std::lock_guard<std::mutex> lock(ext.m_lock);
    ext.m_strStartupError = error;
  }
  ctx.Write(" ShowLibInfo Error<br>");
  ctx.Write(" m_sErrorString=");
  ctx.Write(ext.ErrorForPage(error));
}

}  // namespace lawsearch::catalogue
