// The table of a record's descriptive fields shown above its text, and its variant for
// the judgment library fnln with a featured-case section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// The field table of the record with Gid `gid` in `library` (the library the Gid names
// when `library` is empty) as HTML: two cells a row, one row per two half-width fields.
// For fnln it is CaseFieldTable. Empty when the record cannot be found.
std::string FieldTable(const frame::SearchExtension& extension, std::string_view library, std::int32_t gid);

// The case field table of a judgment of fnln: its fields, then, for a featured case, the
// section with its points of dispute, summary, verdict and legal basis. Empty for any
// other library and when the record cannot be found.
std::string CaseFieldTable(const frame::SearchExtension& extension, std::string_view library, std::int32_t gid);

}  // namespace lawsearch::record
