// The script of the single-library result page, shared by the search result page and
// the case search's result page.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::search {

// The page script for library (or table list) `db` over the decoded `query`: the
// library list, `extra_lines` (the case page's own variables), the page variables and
// the library's list. The search is remembered under its select id.
std::string SingleLibraryScript(frame::SearchExtension& ext, std::string_view query, const std::string& db,
                                std::string_view extra_lines);

}  // namespace lawsearch::search
