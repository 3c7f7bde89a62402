/*
 * Writes the rows of one open result set for the requested page. RecordsOfPage picks the record
 * range, and for each record the gid, the listed fields, the hit count and the English version's
 * gid are joined into one array line. Passages are gathered in a second string, because the caller
 * places them after all rows. The texts behind them are read only when the expression has
 * full-text keywords.
 */
#include "search/result_rows.h"

#include "catalogue/catalogue.h"
#include "frame/page_script.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "record/keyword_marker.h"
#include "record/text_reader.h"
#include "search/english_version.h"
#include "search/gid_literal.h"
#include "search/hit_summary.h"
#include "search/result_paging.h"
#include "search/result_variables.h"
#include "search/row_values.h"
#include "search/summary_markup.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

// The keywords of the expression's first 全文 condition; empty when it has none, and
// then no record text is read for passages.
std::string FullTextKeywords(std::string_view expression) {
  // The added "=" closes a condition that ends the expression: "全文=税收" becomes "全文#税收=" and yields
  // "税收". With a further condition the text runs on to that one's "=", which does no harm as the
  // caller only tests for emptiness.
  std::string marked = text::ReplaceAll(std::string(expression) + "=", "全文=", "全文#");
  return frame::TextBetween(marked, "全文#", "=");
}

// The column that holds a library's record ids.
std::string_view GidColumn(std::string_view library) { return library == "alf" ? "Gid" : catalogue::kGidColumn; }

std::string Indexes(int i, int k) { return "[" + std::to_string(i) + "][" + std::to_string(k) + "]"; }

}  // namespace

ResultRows BuildResultRows(const frame::SearchExtension& ext, const ResultRowsInput& in) {
  engine::Engine& engine = ext.engine();
  const PageRecords page = RecordsOfPage(in.page, in.page_size, in.info.records);
  const std::string at = Indexes(in.index, in.category);
  ResultRows out;
  out.lines = "m_SortInfoList" + at + " = " +
              StatisticsObject(in.library, in.info.records, in.info.keys, in.page_size, page.pageno, page.reccount) +
              ";\r\n";
  out.lines += "m_LibRecList" + at + " = new Array(" + std::to_string(page.reccount) + ");\r\n";
  // Comes before the GetHitInfo calls of the row loop, which ask about the same set and column.
  engine.PrepareHits(in.select_id, catalogue::kTextColumn);

  const bool passages = in.snippets > 0;
  const bool read_texts = passages && !FullTextKeywords(in.expression).empty();
  record::MarkTags tags;
  std::string opening_tag;  // the record text's mark opens with it
  if (passages) {
    tags = record::MarkTagsForColour(ext.ReadSetting("fontcolor"));
    // Keeps the first tag only, so "<b><i>" gives "<b>". Without any ">" the position wraps round
    // to 0 and the tag is empty.
    opening_tag = tags.open.substr(0, tags.open.find('>') + 1);
    out.summaries = "m_ZaiYaoContent" + at + " = new Array(" + std::to_string(page.reccount) + ");\r\n";
  }

  for (int row = 0; row < page.reccount; ++row) {
    // Records are numbered through the whole set: row 3 of a page starting at 40 is record 43. The
    // start never exceeds the record total, so the cast loses nothing.
    const int record = static_cast<int>(page.start) + row;
    std::string stored;
    record::ReadRecordField(engine, in.select_id, catalogue::kKindInt, GidColumn(in.library), record, &stored);
    // The literal goes into the script unquoted; the number made from it serves the field and text
    // reads.
    const std::string gid = GidLiteral(stored);
    const std::int32_t gid_value = GidValue(gid);

    std::string line = "m_LibRecList" + at + "[" + std::to_string(row) + "] = new Array(" + std::to_string(record) +
                       "," + gid + ",";
    // Must run through the same table, in the same order, as the field name line of the list.
    for (const catalogue::FieldDescriptor& field : in.fields) {
      line += frame::QuotedScriptString(RowValue(ext, in.library, field, in.select_id, record, gid_value)) + ",";
    }
    engine::HitInfo hits;
    // A negative result means the call failed, and the row then shows 0 hits.
    const int hit_count = engine.GetHitInfo(in.select_id, &hits, record, catalogue::kTextColumn) >= 0 ? hits.hits : 0;
    line += std::to_string(hit_count) + "," + EnglishVersionGid(ext.m_engine, in.library, gid) + ");\r\n";
    out.lines += line;

    if (passages) {
      std::string summary;
      if (read_texts) {
        const record::RecordText text = record::ReadRecordText(ext, in.library, record, gid_value, in.select_id);
        summary = ConvertSummaryMarkup(BuildHitSummary(text.text, in.snippets, opening_tag), tags.open, tags.close,
                                       ext.m_strFilterPath);
      }
      // Written for every row, even with an empty passage, so that passages and rows share their
      // indexes.
      out.summaries += SummaryLine(in.index, in.category, row, summary);
    }
  }
  return out;
}

}  // namespace lawsearch::search
