// The templates that no command renders (the site's entrance page, the entrances of the
// advanced search and of the search over several libraries): pages of the web site,
// served at /weblaw/<name> from the installation's copy or the built-in one. They carry
// no marker; their scripts lead into the command pages.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::commands {

inline constexpr std::array<std::string_view, 3> kTemplatePages = {"lexora.asp", "ShowMultiLibResult.asp",
                                                                   "ShowComplex.asp"};

// "/weblaw/<name>": where template page `name` is served.
std::string TemplatePagePath(std::string_view name);

// The page of template `name` as it stands (installation copy, else built-in copy).
frame::Response ServeTemplatePage(const frame::SearchExtension& ext, std::string_view name);

}  // namespace lawsearch::commands
