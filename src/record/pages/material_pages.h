// The pages of the material attached to law articles: ShowSlcResult (the practice
// guides, revision history or interpretation of one article), ShowSiyIndex (the entry
// page of the interpretations) and ShowSiyList (the table of contents of one
// interpretation work). Each runs the client address check first; none runs the start-up
// gate. Parameters are read by their whole names.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::record {

void ShowSlcResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowSiyIndex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

void ShowSiyList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::record
