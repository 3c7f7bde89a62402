// The request parameters of the record pages, each looked up by its whole name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::record {

struct RecordPageRequest {
  std::string db;
  std::string lib;
  std::string gid;  // as received: ShowRecordText reads it as a number, ShowListText as text
  std::string show_link;
  std::string orderby;
  std::string gid_htm;
  std::string htm_tiao;
  std::int32_t id = 0;
  std::int32_t pre_select_id = 0;
  std::int32_t sub_select_id = 0;
  std::int32_t page = 0;
  std::int32_t page_size = 0;
};

// The parameters of the raw query `raw` ("?" put in front, then decoded). A parameter is
// found only at the start of the query or right after an "&", so that "Id" is never
// read from "PreSelectId" nor "Gid" from "CGid"; a missing one is empty or 0.
RecordPageRequest ReadRecordPageRequest(std::string_view raw);

// The anchor of the law article the user followed into the document: empty without
// `gid_htm`, else "htm_<gid_htm>_<htm_tiao>", each read by its leading decimal digits
// after optional white space and an optional sign (0 when there are none).
std::string CitationAnchor(std::string_view gid_htm, std::string_view htm_tiao);

}  // namespace lawsearch::record
