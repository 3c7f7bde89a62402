// The search result pages: one library's list, several libraries side by side, and the
// case search's list. Each runs the client address check first and has no start-up gate.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::search {

// ShowSearchResult: the single-library page for a Db of one code, the multi-library
// page for a Db with ";".
void ShowSearchResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// ShowCaseSearchResult: the single-library page for Db taken whole, with the show type
// (sort_id_type) and the ticked sources (ALBD).
void ShowCaseSearchResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::search
