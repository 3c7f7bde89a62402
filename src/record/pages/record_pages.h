// The pages that show one document: ShowRecordText (reached from a result list, with the
// keywords of that search marked) and ShowListText (reached from a browsing list whose
// entries point at documents of other libraries), both of which run the start-up gate and
// the client address check before they read any parameter; and its light variants, which
// run the client address check first: ShowPrintRecordText (the text alone, for printing)
// and ShowAjaxItem (one article of a law, or the law's field table, as a bare fragment
// for a pop-up).
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::record {

void ShowRecordText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowListText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowPrintRecordText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowAjaxItem(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::record
