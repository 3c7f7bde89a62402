// The operations on one allow list, each given the list file's full path. Nothing is
// cached: every call reads the file, so a file replaced by hand counts at once. Edits
// of one file are serialised and replace the file whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "admin/list_file.h"

namespace lawsearch::admin {

// Range texts the pages send: begin (15 characters), a comma, end (15 characters).
inline constexpr std::size_t kAddressWidth = 15;
inline constexpr std::size_t kRangeTextLength = 2 * kAddressWidth + 1;

// True when `records` is empty or the first record with start <= address <= end
// (byte-wise comparison) exists. `normalised` is an address from NormaliseAddress.
bool ListAdmits(const std::vector<IpRange>& records, std::string_view normalised);

// Normalises `address` and tests it against the list file.
bool ListContains(const std::string& path, std::string_view address);

// What keeps a range text from being added.
enum class RangeFault {
  kNone,
  kShape,     // not begin (15 characters), a comma, end (15 characters)
  kBegin,     // begin is no address (IsListAddress)
  kEnd,       // end is no address
  kReversed,  // begin lies after end: the range holds no address
};
RangeFault CheckRange(std::string_view range);

// Adds the range "begin,end". False when CheckRange finds a fault (a record that
// admits nobody would shut out every client), or when the file cannot be written;
// true when the range is in the list afterwards (a record already covering begin and
// end counts).
bool AddRange(const std::string& path, std::string_view range);

// Removes the first record whose start and end both occur within `range`. False when
// none matches or the file cannot be written.
bool RemoveRange(const std::string& path, std::string_view range);

// Rewrites the list empty (zero bytes). False when the file cannot be written.
bool ClearList(const std::string& path);

}  // namespace lawsearch::admin
