// The summary paragraph of a judgment: its first paragraph of a readable length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "frame/extension.h"
#include "record/read_failures.h"

namespace lawsearch::record {

// Shortest and longest paragraph (bytes, without its "<br>") taken as a summary.
inline constexpr std::size_t kSummaryMinBytes = 200;
inline constexpr std::size_t kSummaryMaxBytes = 400;

// The summary of one record's 全文: the first paragraph (ended by "<br>") of 200 to 400
// bytes; when none has that length, the text before the first "<br>" (empty when the
// text starts with one or has none). A non-empty summary passes through the filter file
// <setuppath>/weblaw/filter_new.txt.
//
// The record is record `record` of the open result set `result_set` (record 0 when
// `record` is not one of its records), or, when `result_set` is 0, the record of
// library `library` with Gid `gid`; the search made for it is released before return.
// No result set gives kSearchFailed, no record kResultEmpty, a failed read kReadFailed.
std::string ExtractSummaryParagraph(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                                    std::string_view library, int record, std::uint32_t gid,
                                    engine::Handle result_set);

}  // namespace lawsearch::record
