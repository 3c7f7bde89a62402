// The length in characters of each long text of a record (a double-byte character
// counts as one, every other byte as one), stored with the record after the character
// positions, so that relevance reads it instead of counting the text:
//   u32 characters of each long-text column, in column order
// Records stored before the lengths were kept have no such field; their texts are counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"

namespace lawsearch::engine {

// The stored field for a record's `values` (in column order).
std::string EncodeTextLengths(const Schema& schema, const std::vector<std::string>& values);

// The length of the `text_index`-th long text from a stored field; false when the field
// is not one (a record stored without).
bool DecodeTextLength(std::string_view stored, std::size_t text_columns, std::size_t text_index,
                      std::uint32_t* length);

}  // namespace lawsearch::engine
