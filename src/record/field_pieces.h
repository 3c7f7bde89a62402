// Reading a field in pieces: the size of a piece, and what of a piece to keep so that
// no piece ends in half a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace lawsearch::record {

// The largest piece one field read asks for.
inline constexpr int kReadPieceBytes = 1023;

// The bytes to keep of `piece`, which a read of at most kReadPieceBytes reported as
// `count` bytes: at most what it handed over (none for a negative count), and one byte
// less when the piece fills the read and ends in a lead byte standing alone, the first
// byte of a character whose second byte the next read brings.
std::size_t PieceBytesToKeep(std::string_view piece, int count);

}  // namespace lawsearch::record
