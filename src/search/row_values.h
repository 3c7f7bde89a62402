// The values of a result row: the fields a library's result lists show, each read from
// the result set and put in the form the list shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/field_descriptor.h"
#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

// The fields of the library's search field table that result lists show (Shown 1), in
// table order.
catalogue::FieldTable ListedFields(std::string_view library);

// Field `field` of record `record` of the open result set `result` of `library`, whose
// Gid is `gid`, as a row shows it (unescaped): a "list" field as its first code; in art
// the year of wdate; in fnln FTYJ with its line ends as "@" (none at the end), XFYX with
// "/" as "<" and ZhaiYao as the summary paragraph of the record's text; in syitem and
// siy the name followed by the chapter title (CTitle) and "第n条" (ItemNum) where the
// record has them. CR and LF are removed. A read that fails gives an empty value.
std::string RowValue(const frame::SearchExtension& ext, std::string_view library,
                     const catalogue::FieldDescriptor& field, engine::Handle result, int record, std::int32_t gid);

}  // namespace lawsearch::search
