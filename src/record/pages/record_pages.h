// The pages that show one document: ShowRecordText (reached from a result list, with the
// keywords of that search marked) and ShowListText (reached from a browsing list whose
// entries point at documents of other libraries). Both run the start-up gate and the
// client address check before they read any parameter.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::record {

void ShowRecordText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowListText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::record
