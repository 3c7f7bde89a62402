// Single field values of one record: found by its Gid, by a search expression, or read
// from a result set the caller holds. The field's kind (catalogue) decides how it is read:
// "text" whole, in pieces; every other kind in one piece of at most kReadPieceBytes bytes,
// "list" reduced to its first code by the readers that find the record themselves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "frame/extension.h"
#include "record/field_pieces.h"
#include "record/read_failures.h"

namespace lawsearch::record {

// Field `column` of record `record` (from 0) of the open result set `result`, read as
// `kind` prescribes, into *value (the stored value as it is, codes untranslated). False
// with *value empty when `result` is 0 or a read fails. A piece that fills its buffer
// and ends in the first byte of a character leaves that byte to the next piece, so no
// value ends in half a character.
bool ReadRecordField(engine::Engine& engine, engine::Handle result, std::string_view kind, std::string_view column,
                     int record, std::string* value);

// Field `code` (compared without ASCII case) of the record whose 唯一标志 is `gid`, in
// the library that the Gid's top byte names. Empty when there is no such library, field
// or record; kReadFailed when the value cannot be read.
std::string ReadFieldByGid(const frame::EngineConnection& connection, std::int32_t gid, std::string_view code);

// Field `code` of the first record of `library` that matches `expression`. Empty when
// there is no such library, field or record, and when the value cannot be read.
std::string ReadFieldByQuery(const frame::EngineConnection& connection, std::string_view expression,
                             std::string_view library, std::string_view code);

// What reading several fields of one record by its Gid came to.
enum class RecordRead { kRead, kNoRecord, kReadError };

// Fields `codes` of the record whose 唯一标志 is `gid`, with one search, into *values (one
// per code, in order; a code the library lacks reads empty). kNoRecord when the Gid names
// no library or no record carries it; kReadError when a value cannot be read (the values
// are then all empty).
RecordRead ReadFieldsByGid(const frame::EngineConnection& connection, std::int32_t gid,
                           std::span<const std::string_view> codes, std::vector<std::string>* values);

}  // namespace lawsearch::record
