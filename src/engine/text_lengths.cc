/*
 * Packs the character count of each long-text column into four bytes in the machine's byte order,
 * with no header. The reader can therefore recognise the field only by its size: two text columns
 * need exactly eight bytes.
 */
#include "engine/text_lengths.h"

#include <cstring>

#include "text/gbk.h"

namespace lawsearch::engine {

std::string EncodeTextLengths(const Schema& schema, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t c = 0; c < schema.columns.size() && c < values.size(); ++c) {
    if (schema.columns[c].type != ColumnType::kText) continue;
    std::size_t n = text::CountChars(values[c]);
    // Clamped, since a plain cast would wrap a huge count to a small one.
    std::uint32_t length = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
    out.append(reinterpret_cast<const char*>(&length), 4);
  }
  return out;
}

bool DecodeTextLength(std::string_view stored, std::size_t text_columns, std::size_t text_index,
                      std::uint32_t* length) {
  if (stored.size() != 4 * text_columns || text_index >= text_columns) return false;
  std::memcpy(length, stored.data() + 4 * text_index, 4);
  return true;
}

}  // namespace lawsearch::engine
