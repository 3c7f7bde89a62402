// ShowLinkNames: who cites one article of one law. Counts the citing records per library
// and category, lists one library's records page by page with the fields the page asks
// for in its keylist, and writes it all as the script of ShowLinkNames.asp.
#pragma once

#include <string>
#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::links {

void ShowLinkNames(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// The script block of the page for the decoded query `query`.
std::string LinkNamesScript(frame::SearchExtension& ext, std::string_view query);

}  // namespace lawsearch::links
