/*
 * Produces the display text of one record in a fixed sequence: get a result set, learn its tables,
 * read the Gid and text, mask ID numbers, then mark keywords. The set is either searched for here
 * by Gid or reopened from the caller's handle, and both cases share the steps that follow. A
 * failure before or during the read replaces the text with a message and returns at once, so
 * masking and marking only see a text that was read.
 */
#include "record/text_reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "catalogue/catalogue.h"
#include "engine/result_guard.h"
#include "frame/page_script.h"
#include "record/expression_keywords.h"
#include "record/field_readers.h"
#include "record/id_masking.h"
#include "record/keyword_marker.h"
#include "text/ascii_case.h"

namespace lawsearch::record {
namespace {

// The libraries whose texts are judgments with the parties' ID numbers.
constexpr std::array<std::string_view, 4> kMaskedLibraries = {"fnl", "fnln", "ping", "cas"};

constexpr int kErrorTextBytes = 256;

std::string SearchFailedScript(std::string_view error) {
  // The engine's error is escaped because it lands inside a double-quoted script string, which a
  // quote or line break in it would end early.
  return "<script language=javascript>m_ErrorInfo=\"" + std::string(kSearchFailed) + ":" +
         frame::EscapeScriptString(".原因:" + std::string(error) + "系统将退出") + "\";</script>";
}

// One masked table is enough to mask the text, even when the set was searched in other tables too.
bool AnyMasked(const std::vector<std::string>& tables) {
  return std::any_of(tables.begin(), tables.end(), [](const std::string& table) {
    return std::any_of(kMaskedLibraries.begin(), kMaskedLibraries.end(),
                       [&](std::string_view masked) { return text::SameName(table, masked); });
  });
}

// The column names of the search fields of every table of the set.
std::vector<std::string> ColumnNames(const std::vector<std::string>& tables) {
  std::vector<std::string> columns;
  for (const std::string& table : tables) {
    for (const catalogue::FieldDescriptor& field : catalogue::SearchFields(table)) columns.push_back(field.ColumnName);
  }
  return columns;
}

}  // namespace

RecordText ReadRecordText(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                          std::string_view library, int position, std::int32_t gid, engine::Handle result_set) {
  RecordText out;
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  std::string expression;
  // Stays 0 when the caller supplied the set, so the guard below has only a search made here to
  // release and the caller's handle stays open.
  engine::Handle own = 0;
  engine::Handle result = result_set;
  bool opened;
  if (result_set == 0) {
    own = engine.Search(connection.m_hConnection, &info, library,
                        std::string(catalogue::kGidColumn) + "=" + std::to_string(gid), "");
    result = own;
    opened = own != 0;
  } else {
    opened = engine.ReopenResult(result_set, &info, &expression) >= 0;
  }
  engine::ResultGuard release(engine, own);
  // The tables decide the masking, so they are known before any text is read.
  std::vector<std::string> tables;
  // The table lookup is skipped when opening failed, so it never runs on a set that was not
  // opened.
  if (!opened || engine.ResultTables(result, &tables) < 0) {
    out.text = SearchFailedScript(engine.EngineErrorText(kErrorTextBytes));
    return out;
  }
  out.records = info.records;
  if (info.records <= 0) {
    out.text = kResultEmpty;
    return out;
  }
  // Position 7 in a set of 5 records falls back to record 0, and so does a negative position or a
  // search by Gid.
  const int record = result_set != 0 && position >= 0 && position < info.records ? position : 0;

  engine.PrepareHits(result, catalogue::kTextColumn);
  // If either read fails, the message overwrites whatever reached the text, though the record
  // count is already set.
  if (!ReadRecordField(engine, result, catalogue::kKindInt, catalogue::kGidColumn, record, &out.gid) ||
      !ReadRecordField(engine, result, catalogue::kKindText, catalogue::kTextColumn, record, &out.text)) {
    out.text = kReadFailed;
    return out;
  }

  // Masking comes before marking, since tags inserted into a number could split the digits that
  // masking has to recognise.
  if (AnyMasked(tables)) MaskIdNumbers(&out.text);

  engine::HitInfo hits;
  if (engine.GetHitInfo(result, &hits, record, catalogue::kTextColumn) >= 0 && hits.hits >= 1) {
    // Only ReopenResult fills the expression, so after a search by Gid it is still empty and
    // offers no keywords.
    const std::vector<ExpressionKeyword> keywords = ExpressionKeywords(expression, ColumnNames(tables));
    if (!keywords.empty()) {
      const MarkTags tags = MarkTagsForColour(toolkit.ReadSetting("fontcolor"));
      for (const ExpressionKeyword& keyword : keywords) {
        // Each pass works on the previous pass's output, so later keywords meet text that already
        // contains marking tags.
        out.text = MarkKeyword(out.text, keyword.text, tags, keyword.number);
      }
    }
  }
  return out;
}

}  // namespace lawsearch::record
