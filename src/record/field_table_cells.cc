/*
 * Finds the record of a field table and lays its cells out two to a row, with cells_ counting
 * half-row places and rows_ choosing the row class.
 */
#include "record/field_table_cells.h"

#include "catalogue/field_descriptor.h"

namespace lawsearch::record {

engine::Handle FindFieldTableRecord(const frame::EngineConnection& connection, std::string_view library,
                                    std::int32_t gid) {
  if (library.empty()) return 0;
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  const std::string expression = std::string(catalogue::kGidColumn) + "=" + std::to_string(gid);
  engine::Handle result = engine.Search(connection.m_hConnection, &info, library, expression, "");
  if (result != 0 && info.records <= 0) {
    // Freed here, since a caller that gets 0 has nothing left to release.
    engine.FreeResult(result);
    return 0;
  }
  return result;
}

void FieldCells::Open() {
  if (cells_ % 2 == 0) out_ += rows_ % 2 == 0 ? "<TR class=\"top-td5\">" : "<TR class=\"left-beijing\">";
  out_ += "<td width=\"50%\" ";
}

void FieldCells::SpanWhenFirst() {
  if (cells_ % 2 != 0) return;
  out_ += " colspan=\"2\" ";
  // Counts the second half as used, so Close ends the row after this one cell.
  ++cells_;
}

void FieldCells::Close() {
  out_ += "&nbsp;</td>\r\n";
  if (++cells_ % 2 == 0) {
    out_ += "</TR>\r\n";
    ++rows_;
  }
}

}  // namespace lawsearch::record
