// The browsing pages: a library's records page by page, and the navigation frames that
// show a classification field's values as a tree.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::search {

// ShowListLib: the records of library Db (restricted by the form fields of the query and
// PreSearchWhere), page Page of PageSize, or a page of the earlier list PreSelectId. Runs
// the client address check; no start-up gate.
void ShowListLib(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// ShowNavField: the library list, m_CurLib and the navigation field: the one a search
// form of Db filled in, else navfield, navfieldval and matchnavfield as given.
void ShowNavField(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// ShowCaseNavName: as ShowNavField, always with navfield, navfieldval and matchnavfield.
void ShowCaseNavName(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::search
