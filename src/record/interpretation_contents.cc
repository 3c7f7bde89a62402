/*
 * Builds the contents page of one work from a single search on its TGid. The title comes from the
 * first record; after it, one pass over the records writes a table for each run of equal
 * ChapterNum values. The pass only compares neighbours, so the sort order must keep a chapter's
 * items together, or the chapter would get several tables. The cell counter is shared between the
 * loop, which opens and closes full rows, and CloseChapter, which completes a partial one.
 */
#include "record/interpretation_contents.h"

#include "catalogue/field_descriptor.h"
#include "catalogue/sort_order.h"
#include "engine/result_guard.h"
#include "record/field_readers.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kItemLibrary = "syitem";
constexpr int kLinksPerRow = 5;
constexpr std::string_view kTableOpen =
    "<TABLE border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\" width=\"80%\">";
constexpr std::string_view kEmptyCell = "<td width=\"20%\">&nbsp;</td>\r\n";

// Pads the open chapter table's last row to five cells, closes it and the table.
void CloseChapter(int cells, std::string* out) {
  // With 7 cells the remainder is 2, so three empty cells fill the row before it is closed. After
  // a multiple of five the loop in InterpretationContents has already closed the row.
  if (cells % kLinksPerRow != 0) {
    for (int i = cells % kLinksPerRow; i < kLinksPerRow; ++i) *out += kEmptyCell;
    *out += "</tr>\r\n";
  }
  *out += "</TABLE>\r\n";
}

}  // namespace

std::string InterpretationContents(const frame::SearchExtension& ext, std::string_view library,
                                   std::int32_t work_gid) {
  const frame::EngineConnection& connection = ext.m_engine;
  engine::Engine& engine = connection.engine();
  const std::string_view items = library.empty() ? kItemLibrary : library;
  engine::ResultInfo info;
  const engine::Handle result = engine.Search(connection.m_hConnection, &info, items,
                                              "TGid=" + std::to_string(work_gid),
                                              catalogue::DefaultSort(items, connection));
  // Placed ahead of the early returns so that a set without records is released as well.
  engine::ResultGuard release(engine, result);
  if (result == 0) {
    return "<input type=hidden value=\"" + ext.ErrorForPage(engine.EngineErrorText(1024)) + "\">";
  }
  if (info.records <= 0) return std::string(kNoContents);

  auto field = [&](std::string_view column, int record) {
    std::string value;
    ReadRecordField(engine, result, catalogue::kKindChar, column, record, &value);
    return value;
  };
  std::string out;
  out.append(kTableOpen).append("\r\n");
  out += "<tr><td align=\"center\" height=\"10\"></td><tr>";
  out += "<tr><td align=\"center\" class=\"biaoti\"><b>\r\n";
  // Record 0 is certain to exist here, since the check above returned for an empty set.
  out += "　　" + field("Name", 0) + "\r\n";
  out += "</b></td><tr>\r\n</TABLE>\r\n";

  bool open = false;
  std::string chapter;
  int cells = 0;
  for (int i = 0; i < info.records; ++i) {
    const std::string number = field("ChapterNum", i);
    // `open` is tested besides the number because a first record with an empty ChapterNum would
    // equal the initial `chapter` and get no table.
    if (!open || number != chapter) {
      if (open) CloseChapter(cells, &out);
      out.append(kTableOpen).append("\r\n<tr>\r\n");
      out += "<td colspan=5 class=\"left-beijing\"><span class=\"font_RecordAll\">　　" + field("CTitle", i) +
             "</span></td>\r\n</tr>\r\n";
      open = true;
      chapter = number;
      // Restarting the count makes the chapter's first link open a row of its own.
      cells = 0;
    }
    if (cells % kLinksPerRow == 0) out += "<tr>\r\n";
    out += "<td width=\"20%\"><a href=\"#\" onclick=ShowSiyText(\"" + std::string(items) + "\",\"" +
           field("唯一标志", i) + "\")>·第" + field("ItemNum", i) + "条</a></td>\r\n";
    ++cells;
    if (cells % kLinksPerRow == 0) out += "</tr>\r\n";
  }
  if (open) CloseChapter(cells, &out);
  return out;
}

}  // namespace lawsearch::record
