// Script lines shared by the library and form pages.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::catalogue {

// "m_CurLib=\"<lib>\";\r\n", the library escaped for a script string.
std::string CurrentLibraryLine(std::string_view lib);

// Builds the page from `<setup>/weblaw/<template_name>` with `script` at the script
// marker, and writes it.
void WritePage(frame::SearchExtension& ext, frame::Context& ctx, std::string_view template_name, std::string_view script);

// After a failed start-up gate: the engine's current error becomes the start-up error (so
// the next request passes when the engine has recovered), and is written after the
// gate's text as ShowLibInfo writes it.
void ReportEngineError(frame::SearchExtension& ext, frame::Context& ctx);

}  // namespace lawsearch::catalogue
