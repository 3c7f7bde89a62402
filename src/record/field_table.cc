/*
 * Builds the HTML table of one record's display fields. After finding the record, it walks the
 * library's display fields in catalogue order, reads the shown ones by their kind, renders list
 * codes, and writes label and value between calls to FieldCells, which owns the row layout. The
 * order inside a cell matters: Open starts the td tag, SpanWhenFirst may add an attribute, the ">"
 * before the label ends the tag, and Close finishes the cell. Records of fnln are passed on to
 * their own builder.
 */
#include "record/field_table.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "engine/result_guard.h"
#include "record/field_pieces.h"
#include "record/field_readers.h"
#include "record/field_table_cells.h"
#include "record/related_links.h"
#include "record/value_renderers.h"
#include "text/gid_literal.h"

namespace lawsearch::record {
namespace {

// A text field read in pieces until a piece of 0 bytes; on a read error, what was read
// before it.
std::string ReadTextCell(engine::Engine& engine, engine::Handle result, std::string_view column) {
  std::string value, piece;
  for (;;) {
    int count = engine.ReadFieldPart(result, &piece, 0, column, static_cast<std::int64_t>(value.size()),
                                     kReadPieceBytes);
    if (count == 0) return value;
    std::size_t keep = PieceBytesToKeep(piece, count);
    // A read error ends the cell with the text gathered so far, where ReadRecordField would give
    // nothing; going on would repeat the read at the same offset.
    if (keep == 0) return value;
    value.append(piece, 0, keep);
  }
}

// The link to the English version of a national law, "" when it has none.
std::string EnglishLink(const frame::EngineConnection& connection, std::string_view gid_text) {
  // Both Gids stand unquoted (in the search and in the link): plain numbers only, and
  // GidLiteral's "0" for anything else means no link.
  const std::string gid = text::GidLiteral(gid_text);
  if (gid == "0") return {};
  const std::string english = text::GidLiteral(ReadFieldByQuery(connection, "中文标志=" + gid, "eng", "gid"));
  // A failed or empty lookup also comes out of GidLiteral as "0", so a law without a translation
  // gets no link.
  if (english == "0") return {};
  const std::string title = ReadFieldByQuery(connection, "唯一标志=" + english, "eng", "name");
  return "<br>【英文译本】<a href=\"javascript:DispEnglishContent(" + english + ");\">" + title + "</a>";
}

bool IsInterpretation(std::string_view library) { return library == "syitem" || library == "siy"; }

// The row label of a field.
std::string_view Label(std::string_view library, const catalogue::FieldDescriptor& field) {
  // The checks run from special to general: the Gid column first in any library, then names fixed
  // for certain libraries, then the catalogue's label, and the column name when that label is
  // empty.
  const std::string_view column = field.ColumnName;
  if (column == catalogue::kGidColumn) return "文件代码";
  if (library == "jin" && column == "NAME") return "实务指南";
  if (library == "jin" && column == "SORT_ID") return "实务类别";
  if (IsInterpretation(library) && column == "Name") return "释义标题";
  if (IsInterpretation(library) && column == "ItemContent") return "法条内容";
  return field.Label.empty() ? column : std::string_view(field.Label);
}

}  // namespace

std::string FieldTable(const frame::SearchExtension& extension, std::string_view library, std::int32_t gid) {
  const std::string code =
      library.empty() ? catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid)) : std::string(library);
  if (code == "fnln") return CaseFieldTable(extension, code, gid);

  const frame::EngineConnection& connection = extension.m_engine;
  engine::Engine& engine = connection.engine();
  const engine::Handle result = FindFieldTableRecord(connection, code, gid);
  if (result == 0) return {};
  engine::ResultGuard release(engine, result);

  std::string gid_text;
  ReadRecordField(engine, result, catalogue::kKindChar, code == "alf" ? "Gid" : catalogue::kGidColumn, 0, &gid_text);
  const std::string list_file = ReadListFieldsFile(extension.m_toolkit);
  std::string category;
  if (code == "lfbj") ReadRecordField(engine, result, catalogue::kKindChar, "类别", 0, &category);
  const bool background_009 = category.find("#009") != std::string::npos;
  const bool dzs = code.find("DZS") != std::string::npos;

  std::string out(kFieldTableOpen);
  FieldCells cells(&out);
  for (const catalogue::FieldDescriptor& field : catalogue::DisplayFields(code)) {
    if (field.Shown != 1) continue;
    if (background_009 && (field.Code == "fdep_id" || field.Code == "fdate")) continue;
    std::string value;
    if (field.Kind == catalogue::kKindText) {
      value = ReadTextCell(engine, result, field.ColumnName);
    } else {
      ReadRecordField(engine, result, field.Kind, field.ColumnName, 0, &value);
    }
    // Skipped before Open, so a dropped field uses up no half of a row.
    if (dzs && value.empty()) continue;

    cells.Open();
    const bool related = code == "aom" && field.Code == "xiangguan";
    if (field.Kind == catalogue::kKindList) {
      // An empty value is left empty here rather than become "##".
      if (!value.empty() && (field.ColumnName == "时效性" || (code == "jin" && field.ColumnName == "SORT_ID"))) {
        value = "#" + value + "#";
      }
      value = RenderListValue(list_file, code, field.Code, field.ColumnName, value);
    } else if (field.Kind == catalogue::kKindDatetime) {
      // Cuts the date to its first four bytes, "2001-12-03" to "2001"; the min keeps resize from
      // padding a shorter value with zero bytes.
      if (code == "art") value.resize(std::min<std::size_t>(value.size(), 4));
    } else if (field.Code == "name" || field.ColumnName == "英文标题") {
      cells.SpanWhenFirst();
      if (field.Code == "name" && code == "chl") value += EnglishLink(connection, gid_text);
    }
    // A name cell may have been widened above already; the cell count is then odd, so this second
    // call does nothing and the attribute is not written twice.
    if (dzs || IsInterpretation(code) || related) cells.SpanWhenFirst();

    out += ">【";
    out += Label(code, field);
    out += "】";
    const bool item_content = IsInterpretation(code) && field.ColumnName == "ItemContent";
    if (item_content || (related && !value.empty())) out += "<br>";
    out += value;
    if (item_content) out += InterpretationSourceBlock(connection, code, gid);
    cells.Close();
  }
  out += kFieldTableClose;
  return out;
}

}  // namespace lawsearch::record
