/*
 * Bounds a reported byte count and trims a split character from a full piece.
 */
#include "record/field_pieces.h"

#include <algorithm>

#include "text/gbk.h"

namespace lawsearch::record {

std::size_t PieceBytesToKeep(std::string_view piece, int count) {
  if (count <= 0) return 0;
  std::size_t n = std::min(piece.size(), static_cast<std::size_t>(count));
  if (n >= static_cast<std::size_t>(kReadPieceBytes) && text::IsLeadByte(static_cast<unsigned char>(piece[n - 1])) &&
      text::IsCharBoundary(piece.substr(0, n), n - 1)) {
    // With 1023 bytes ending in a lone lead byte, 1022 stay.
    --n;
  }
  return n;
}

}  // namespace lawsearch::record
