// The record text reader: the full text of one record, read by its Gid or as a record
// of a result set the user came from, with that set's full-text keywords marked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "frame/extension.h"
#include "record/read_failures.h"

namespace lawsearch::record {

struct RecordText {
  // The record's HTML text, or a failure text that callers show in its place: a script
  // that sets m_ErrorInfo when the search fails or the set is gone, kResultEmpty
  // when it finds nothing, kReadFailed when the record cannot be read.
  std::string text;
  std::int32_t records = 0;  // records of the result set read from
  std::string gid;           // the record's 唯一标志, as stored
};

// With `result_set` 0: the record of `library` whose 唯一标志 is `gid`, unmarked; the
// search made for it is released before return. Otherwise: record `position` of that
// open result set (record 0 when `position` is not one of its records), with the
// full-text keywords of the set's expression marked in the colour of the fontcolor
// setting when the record has hits; the set stays open. Texts of the judgment
// libraries have their ID numbers masked, by the tables the set was searched in (not
// by `library`).
RecordText ReadRecordText(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                          std::string_view library, int position, std::int32_t gid, engine::Handle result_set);
inline RecordText ReadRecordText(const frame::SearchExtension& ext, std::string_view library, int position,
                                 std::int32_t gid, engine::Handle result_set) {
  return ReadRecordText(ext.m_engine, ext.m_toolkit, library, position, gid, result_set);
}

}  // namespace lawsearch::record
