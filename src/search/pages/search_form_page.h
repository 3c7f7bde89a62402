// The simple search form (ShowSearchForm.asp): the library list and the preview of the
// newest laws by level of authority.
#pragma once

#include "frame/context.h"
#include "frame/extension.h"
#include "search/search_form_cache.h"

namespace lawsearch::search {

void ShowSearchForm(frame::SearchExtension& ext, frame::Context& ctx);
// The same, with the preview's age measured by `clock`.
void ShowSearchFormAt(frame::SearchExtension& ext, frame::Context& ctx, const Clock& clock);

}  // namespace lawsearch::search
