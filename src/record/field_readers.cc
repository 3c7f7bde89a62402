/*
 * Reads single fields of one record through the search engine. Two readers hand an expression to a
 * shared helper, which looks the field code up in the library's field table, searches, and reads
 * record 0; the several-field reader takes similar steps with one search for its whole list of
 * codes, and another works on a result set its caller keeps open. The field's kind picks between a
 * loop over pieces and a single read. Result sets opened here are held by a guard until the
 * function returns.
 */
#include "record/field_readers.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"
#include "text/ascii_case.h"

namespace lawsearch::record {
namespace {

// The whole value, in pieces from the offset reached so far until a piece of 0 bytes.
bool ReadWhole(engine::Engine& engine, engine::Handle result, std::string_view column, int record,
               std::string* value) {
  std::string piece;
  for (;;) {
    // The offset is the number of bytes kept, not the number read, so a lead byte dropped from a
    // full piece is fetched again: after 1022 of 1023 bytes are kept, the next read starts at
    // 1022.
    int count = engine.ReadFieldPart(result, &piece, record, column, static_cast<std::int64_t>(value->size()),
                                     kReadPieceBytes);
    if (count == 0) return true;
    std::size_t keep = PieceBytesToKeep(piece, count);
    // Nothing kept means the offset would not move, so going on would ask for the same piece again
    // and again.
    if (keep == 0) {  // an error, or a count the engine did not hand over
      value->clear();
      return false;
    }
    value->append(piece, 0, keep);
  }
}

bool ReadOnePiece(engine::Engine& engine, engine::Handle result, std::string_view column, int record,
                  std::string* value) {
  std::string piece;
  int count = engine.ReadField(result, &piece, record, column, kReadPieceBytes);
  if (count < 0) return false;
  // A single read asks for 1023 bytes at most, so a longer value is cut there, or at 1022 when the
  // cut would split a character.
  value->assign(piece, 0, PieceBytesToKeep(piece, count));
  return true;
}

// Keeps an absent value apart from a failed read, since ReadFieldByGid turns the latter alone into
// kReadFailed while ReadFieldByQuery gives an empty string for both.
enum class Outcome { kValue, kNothing, kReadError };

// The shared steps of the two readers that find their record: field `code` of the
// first record of `library` matching `expression`, into *value.
Outcome ReadFirstMatch(const frame::EngineConnection& connection, std::string_view library,
                       std::string_view expression, std::string_view code, std::string* value) {
  value->clear();
  if (library.empty()) return Outcome::kNothing;
  const catalogue::FieldTable fields = catalogue::SearchFields(library);
  auto field = std::find_if(fields.begin(), fields.end(),
                            [&](const catalogue::FieldDescriptor& f) { return text::SameName(f.Code, code); });
  // An unknown code ends here, before a search is spent on it.
  if (field == fields.end()) return Outcome::kNothing;

  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection.m_hConnection, &info, library, expression, "");
  engine::ResultGuard release(engine, result);
  // The guard is set up before this check so that a result set without records is released too.
  if (result == 0 || info.records <= 0) return Outcome::kNothing;

  if (field->Kind == catalogue::kKindText) {
    return ReadWhole(engine, result, field->ColumnName, 0, value) ? Outcome::kValue : Outcome::kReadError;
  }
  if (!ReadOnePiece(engine, result, field->ColumnName, 0, value)) return Outcome::kReadError;
  if (field->Kind == catalogue::kKindList) *value = frame::FirstListCode(*value);
  return Outcome::kValue;
}

}  // namespace

bool ReadRecordField(engine::Engine& engine, engine::Handle result, std::string_view kind, std::string_view column,
                     int record, std::string* value) {
  value->clear();
  if (result == 0) return false;
  bool ok = kind == catalogue::kKindText ? ReadWhole(engine, result, column, record, value)
                                         : ReadOnePiece(engine, result, column, record, value);
  if (!ok) value->clear();
  return ok;
}

std::string ReadFieldByGid(const frame::EngineConnection& connection, std::int32_t gid, std::string_view code) {
  const std::string library = catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));
  const std::string expression = std::string(catalogue::kGidColumn) + "=" + std::to_string(gid);
  std::string value;
  if (ReadFirstMatch(connection, library, expression, code, &value) == Outcome::kReadError) {
    return std::string(kReadFailed);
  }
  return value;
}

std::string ReadFieldByQuery(const frame::EngineConnection& connection, std::string_view expression,
                             std::string_view library, std::string_view code) {
  std::string value;
  ReadFirstMatch(connection, library, expression, code, &value);
  return value;
}

RecordRead ReadFieldsByGid(const frame::EngineConnection& connection, std::int32_t gid,
                           std::span<const std::string_view> codes, std::vector<std::string>* values) {
  // Sized before the first return, so a caller can index one entry per code even after kNoRecord.
  values->assign(codes.size(), std::string());
  const std::string library = catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));
  if (library.empty()) return RecordRead::kNoRecord;
  const std::string expression = std::string(catalogue::kGidColumn) + "=" + std::to_string(gid);
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection.m_hConnection, &info, library, expression, "");
  engine::ResultGuard release(engine, result);
  if (result == 0 || info.records <= 0) return RecordRead::kNoRecord;

  const catalogue::FieldTable fields = catalogue::SearchFields(library);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto field = std::find_if(fields.begin(), fields.end(),
                              [&](const catalogue::FieldDescriptor& f) { return text::SameName(f.Code, codes[i]); });
    if (field == fields.end()) continue;
    std::string& value = (*values)[i];
    bool ok = field->Kind == catalogue::kKindText ? ReadWhole(engine, result, field->ColumnName, 0, &value)
                                                  : ReadOnePiece(engine, result, field->ColumnName, 0, &value);
    if (!ok) {
      // Values read before the failure are dropped as well, so a caller never sees a partly filled
      // record.
      values->assign(codes.size(), std::string());
      return RecordRead::kReadError;
    }
    if (field->Kind == catalogue::kKindList) value = frame::FirstListCode(value);
  }
  return RecordRead::kRead;
}

}  // namespace lawsearch::record
