/*
 * Decodes the raw query once and looks up each parameter in that one decoded string, as text or as
 * a number. The cited law and article stay text because CitationAnchor parses them itself, with a
 * sign and a 32-bit limit, and must tell a missing law from 0.
 */
#include "record/pages/record_page_request.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "frame/query_params.h"
#include "frame/text_routines.h"

namespace lawsearch::record {
namespace {

// The leading decimal number of `text` after white space and an optional sign, held to
// the 32-bit range; 0 without digits.
std::int64_t SignedLeadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t value = 0;
  // One above the 32-bit maximum, so that a negative number can reach -2147483648; the last line
  // brings a positive one down to 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Capping after every digit keeps the next value * 10 inside 64 bits, however long the run of
    // digits is.
    value = std::min(value * 10 + (text[at] - '0'), kLimit);
  }
  if (negative) return -value;
  return std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

RecordPageRequest ReadRecordPageRequest(std::string_view raw) {
  const std::string query = frame::DecodeRawQuery(raw);
  auto text = [&](std::string_view name) { return frame::GetWholeQueryParam(name, query); };
  auto number = [&](std::string_view name) { return frame::DigitsToInt(text(name)); };
  RecordPageRequest r;
  r.db = text("Db");
  r.lib = text("Lib");
  r.gid = text("Gid");
  r.show_link = text("ShowLink");
  r.orderby = text("orderby");
  r.gid_htm = text("GidHtm");
  r.htm_tiao = text("HtmTiao");
  r.id = number("Id");
  r.pre_select_id = number("PreSelectId");
  r.sub_select_id = number("SubSelectID");
  r.page = number("Page");
  r.page_size = number("PageSize");
  return r;
}

std::string CitationAnchor(std::string_view gid_htm, std::string_view htm_tiao) {
  if (gid_htm.empty()) return {};
  // " 17010x" with an empty article gives "htm_17010_0".
  return "htm_" + std::to_string(SignedLeadingNumber(gid_htm)) + "_" + std::to_string(SignedLeadingNumber(htm_tiao));
}

}  // namespace lawsearch::record
