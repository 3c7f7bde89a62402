/*
 * Builds the table of a judgment's fields and, for a featured case, a second table below it. The
 * first goes through FieldCells like the general field table, with extra renderers for list paths
 * and multiple values. The second is written row by row on a three-column grid: headings and
 * paragraphs span the three columns, while list items fill them as lead, caption and value, or as
 * lead and one wide cell. Both read record 0 of the same open result set, so the section has to be
 * appended while the guard still holds it.
 */
#include <algorithm>

#include "catalogue/catalogue.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "record/field_table.h"
#include "record/field_table_cells.h"
#include "record/summary_paragraph.h"
#include "record/value_renderers.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

// Lead cell of a list row: its 2% goes with the 13% and 85% of a captioned item, or with the 98%
// of a wide one, to make 100%.
constexpr std::string_view kDotCell = "<td width=\"2%\" align=center valign=top>·</td>\r\n";

// A failed read gives an empty string, so callers treat it like an empty field.
std::string Read(engine::Engine& engine, engine::Handle result, std::string_view kind, std::string_view column) {
  std::string value;
  ReadRecordField(engine, result, kind, column, 0, &value);
  return value;
}

void HeaderRow(std::string* out, std::string_view title) {
  *out += "<TR class=\"left-beijing\"><td colspan=\"3\">";
  *out += title;
  *out += "</td></TR>\r\n";
}

void ContentRow(std::string* out, std::string_view text) {
  *out += "<TR class=\"top-td5\"><td colspan=\"3\">";
  *out += text;
  *out += "</td></TR>\r\n";
}

// A row of an item list: the lead cell, then the given cells.
void ItemRow(std::string* out, std::string_view lead, std::string_view cells) {
  *out += "<TR class=\"top-td5\">\r\n";
  *out += lead;
  *out += cells;
  *out += "</TR>\r\n";
}

void VerdictItem(std::string* out, std::string_view caption, std::string_view value) {
  std::string cells = "<td width=\"13%\" valign=top>" + std::string(caption) + "</td>\r\n";
  cells += "<td width=\"85%\" align=left>" + std::string(value) + "</td>\r\n";
  ItemRow(out, kDotCell, cells);
}

void WideItem(std::string* out, std::string_view lead, std::string_view value) {
  ItemRow(out, lead, "<td width=\"98%\" colspan=\"2\" align=left>" + std::string(value) + "</td>\r\n");
}

// The featured-case section: points of dispute, summary, verdict, sentencing
// circumstances and legal basis.
void FeaturedSection(const frame::SearchExtension& extension, engine::Handle result, std::int32_t gid,
                     std::string_view list_file, std::string* out) {
  engine::Engine& engine = extension.engine();
  // The first three bytes of the first code decide, so a first code of "00102" counts as criminal;
  // an empty category gives an empty prefix and does not.
  const std::string category = frame::FirstListCode(Read(engine, result, catalogue::kKindChar, "类别")).substr(0, 3);
  const bool criminal = category == "001";
  *out += kFieldTableOpen;

  if (criminal) {
    const std::string dispute = Read(engine, result, catalogue::kKindText, "争论焦点");
    if (!dispute.empty()) {
      HeaderRow(out, "【争论焦点】");
      ContentRow(out, dispute);
    }
  }

  // The summary is HTML and goes in as it is.
  HeaderRow(out, "【摘　　要】");
  ContentRow(out, ExtractSummaryParagraph(extension.m_engine, extension.m_toolkit, "fnln", 0,
                                          static_cast<std::uint32_t>(gid), result));

  // The charge is read for criminal cases alone, and without one the whole verdict block, heading
  // included, is left out.
  const std::string charge = criminal ? Read(engine, result, catalogue::kKindChar, "判定罪名") : "";
  if (!charge.empty()) {
    HeaderRow(out, "【判决结果】");
    VerdictItem(out, "判定罪名：", RenderListValue(list_file, "fnln", "PDZM_ID", "判定罪名", charge));
    VerdictItem(out, "刑　　罚：", Read(engine, result, catalogue::kKindText, "刑罚"));
    std::string civil = Read(engine, result, catalogue::kKindChar, "附带民事赔偿");
    // The separators go before the comparison: "#01#" becomes "01" and shows 是; any other value,
    // an empty one included, shows 否.
    std::erase(civil, '#');
    VerdictItem(out, "民事赔偿：", civil == "01" ? "是" : "否");
  }

  const std::string circumstances = Read(engine, result, catalogue::kKindText, "刑罚影响因素");
  if (!circumstances.empty()) {
    *out += "<TR class=\"left-beijing\"><td width=\"50%\" colspan=\"3\">【罪刑情节】</td></TR>\r\n";
    WideItem(out, kDotCell, text::ReplaceAll(circumstances, "/", "　"));
  }

  // The legal basis has no emptiness test, so its heading and row appear in any featured case.
  HeaderRow(out, "【法条依据】");
  WideItem(out, "<td width=\"2%\" align=center valign=top>　</td>\r\n",
           RenderLegalBasis(Read(engine, result, catalogue::kKindText, "法条依据")));
  *out += kFieldTableClose;
}

}  // namespace

std::string CaseFieldTable(const frame::SearchExtension& extension, std::string_view library, std::int32_t gid) {
  if (library != "fnln") return {};
  engine::Engine& engine = extension.engine();
  const engine::Handle result = FindFieldTableRecord(extension.m_engine, library, gid);
  if (result == 0) return {};
  engine::ResultGuard release(engine, result);

  // Compared as text, byte by byte: "01" sorts after "00" and is featured, while "00" and an empty
  // or unread value are not.
  const bool featured = Read(engine, result, catalogue::kKindChar, "精选案例") > std::string_view("00");
  const std::string list_file = ReadListFieldsFile(extension.m_toolkit);

  std::string out(kFieldTableOpen);
  FieldCells cells(&out);
  for (const catalogue::FieldDescriptor& field : catalogue::DisplayFields(library)) {
    if (field.Shown != 1) continue;
    std::string value = Read(engine, result, field.Kind, field.ColumnName);
    if (field.Code == "DLR" && value.empty()) continue;
    cells.Open();
    if (field.Kind == catalogue::kKindList) {
      value = RenderListValue(list_file, library, field.Code, field.ColumnName, value);
    } else if (field.Kind == kKindListPath) {
      value = RenderListPath(list_file, library, field.Code, field.ColumnName, value);
    } else if (field.Kind == kKindMultiValue || field.Kind == catalogue::kKindText) {
      value = RenderMultiValue(library, field.Code, field.ColumnName, value);
    }
    // Must run between Open and the ">" below, because it writes an attribute into the td tag
    // still open.
    if (field.Code == "name" || field.Code == "sort_id") cells.SpanWhenFirst();
    out += ">【" + field.Label + "】" + value;
    cells.Close();
  }
  out += kFieldTableClose;

  if (featured) FeaturedSection(extension, result, gid, list_file, &out);
  return out;
}

}  // namespace lawsearch::record
