// The library and form pages: commands that search nothing themselves and only fill a
// template with the library list and a few variables, from which the page's own
// scripts draw a library overview, a navigation frame or a search form.
#pragma once

#include <string>
#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::catalogue {

// The library overview (ShowLibInfo.asp) and the web navigation page (webnav.asp): the
// library list and the version block. When the start-up gate stops them they also store
// the engine's current error text as the start-up error and write it.
void ShowLibInfo(frame::SearchExtension& ext, frame::Context& ctx);
void ShowWebNav(frame::SearchExtension& ext, frame::Context& ctx);

// The advanced search form of library `lib` and its library frame.
void ShowComplexSearchForm(frame::SearchExtension& ext, frame::Context& ctx, const std::string& lib);
void LibNavInComplex(frame::SearchExtension& ext, frame::Context& ctx, const std::string& lib);

// The index and category pages of the practice guides (Db, sort_id); no start-up gate.
void ShowJinIndex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);
void ShowJinList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// The navigation frame of the newest-laws list (Db).
void NavInList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

// The case search form (Db, default fnln; sort_id_type, default 1).
void ShowCaseSearchForm(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::catalogue
