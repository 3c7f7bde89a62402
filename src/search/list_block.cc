/*
 * Builds the script variables for one page of a single library's result list. BuildListBlock
 * completes the expression, gets a result set from OpenListSet, works out which records the page
 * covers, and writes the header values, the column codes and then one array per record. The small
 * helpers settle what differs between libraries, such as the Gid column and the hit field. If no
 * set opens, ListFailureScript supplies the whole script instead.
 */
#include "search/list_block.h"

#include <algorithm>
#include <string_view>

#include "catalogue/catalogue.h"
#include "frame/page_script.h"
#include "frame/text_routines.h"
#include "query/form_echo.h"
#include "query/form_expression.h"
#include "record/field_readers.h"
#include "record/read_failures.h"
#include "search/english_version.h"
#include "search/gid_literal.h"
#include "search/result_paging.h"
#include "search/list_set.h"
#include "search/result_variables.h"
#include "search/row_values.h"

namespace lawsearch::search {
namespace {

// The answer decides three things that must agree: the "gid" column name, the Gid read and the
// value in each row.
bool ListsWithoutGid(std::string_view library) { return library == "userword"; }

// The column that holds a record's Gid.
std::string_view GidColumn(std::string_view library) {
  return library == "alf" || library == "newlaw" ? "Gid" : catalogue::kGidColumn;
}

// The field whose hits a row counts.
std::string_view HitField(std::string_view library) {
  return library == "bookmark" || library == "nearlaw" || library == "newlaw" ? "Name" : catalogue::kTextColumn;
}

// A listed value as the list shows it: one read piece of at most 1,023 bytes that never
// ends in half a character; a text too is read as its first piece only.
std::string ListValue(engine::Engine& engine, std::string_view library, const catalogue::FieldDescriptor& field,
                      engine::Handle result, int record) {
  std::string value;
  const std::string_view kind = field.Kind == catalogue::kKindText ? catalogue::kKindChar : field.Kind;
  record::ReadRecordField(engine, result, kind, field.ColumnName, record, &value);
  if (field.Kind == catalogue::kKindList) return frame::FirstListCode(value);
  if (library == "art" && field.Code == "wdate") {
    // Only the first four bytes are listed, so "2004.05.01" shows as "2004"; a shorter value stays
    // as it is.
    if (value.size() > 4) value.resize(4);
    return value;
  }
  std::erase(value, '\n');
  return value;
}


}  // namespace

std::string ListFailureScript(std::string_view library, std::string_view reason) {
  // The message is joined first and quoted as a whole, so the reason gets the same quoting as the
  // fixed text.
  std::string message(record::kSearchFailed);
  message += ".原因:";
  message += reason;
  message += "系统将退出";
  return "\r\nvar m_CurLib = " + frame::QuotedScriptString(library) + ";\r\nvar m_LibCount = 0;\r\n" +
         "m_ErrorInfo=" + frame::QuotedScriptString(message) + ";\r\n";
}

ListBlock BuildListBlock(frame::SearchExtension& ext, const ListBlockInput& in) {
  engine::Engine& engine = ext.engine();
  std::string expression = query::AddLibraryCondition(in.expression, in.library);
  // m_PreWhere is written from this same variable after the call, so it includes the library's
  // fixed condition.
  const ListSet set = OpenListSet(ext, in.library, &expression, in.sort, in.previous_select_id, in.pre_expression);
  ListBlock out;
  if (set.select_id == 0) {
    out.script = ListFailureScript(in.library, set.error);
    return out;
  }
  // The set is not freed here: its id goes to the caller and into m_SelectId.
  out.select_id = set.select_id;

  const PageRecords page = RecordsOfPage(in.page, in.page_size, set.info.records);
  const std::int32_t page_size = EffectivePageSize(in.page_size, 20);
  const catalogue::FieldTable fields = ListedFields(in.library);
  const bool with_gid = !ListsWithoutGid(in.library);

  std::string& script = out.script;
  script = "var m_LibCount=1;\r\nvar m_LibInfoList=new Array(1);\r\nvar m_LibFldList=new Array(1);\r\n"
           "var m_LibRecList=new Array(1);\r\n";
  script += "m_CurLib=" + frame::QuotedScriptString(in.library) + ";\r\n";
  script += "var m_PreWhere=" + frame::QuotedScriptString(expression) + ";\r\n";
  script += query::EchoFormValues(ext, in.library, "");
  script += "var m_SelectId=" + std::to_string(out.select_id) + ";\r\n";
  script += "m_LibInfoList[0] = " +
            StatisticsObject(in.library, set.info.records, set.info.keys, page_size, page.pageno, page.reccount) +
            ";\r\n";
  // The order must match the row arrays below: id, gid if listed, the fields, the hit count. Each
  // row then carries one further value, the English version's Gid.
  script += with_gid ? "m_LibFldList[0]=new Array(\"id\",\"gid\"," : "m_LibFldList[0]=new Array(\"id\",";
  for (const catalogue::FieldDescriptor& field : fields) script += frame::QuotedScriptString(field.Code) + ",";
  script += "\"hitcount\");\r\n";
  script += "m_LibRecList[0] = new Array(" + std::to_string(page.reccount) + ");\r\n";

  engine.PrepareHits(out.select_id, catalogue::kTextColumn);
  for (int row = 0; row < page.reccount; ++row) {
    // The row counts from 0 within the page, the record within the whole set: with start 40, row 3
    // is record 43.
    const int record = static_cast<int>(page.start) + row;
    std::string gid = "0";
    if (with_gid) {
      std::string stored;
      record::ReadRecordField(engine, out.select_id, catalogue::kKindInt, GidColumn(in.library), record, &stored);
      // The value goes into the script without quotes, so it has to be a number; stored text that
      // is not one becomes 0.
      gid = GidLiteral(stored);
    }
    std::string line = "m_LibRecList[0][" + std::to_string(row) + "] = new Array(" + std::to_string(record) + ",";
    if (with_gid) line += gid + ",";
    for (const catalogue::FieldDescriptor& field : fields) {
      line += frame::QuotedScriptString(ListValue(engine, in.library, field, out.select_id, record)) + ",";
    }
    engine::HitInfo hits;
    // A negative return counts as no hits, and the hit structure is then not read.
    const int hit_count = engine.GetHitInfo(out.select_id, &hits, record, HitField(in.library)) >= 0 ? hits.hits : 0;
    // For chl this makes one more lookup in the eng library for each row with a nonzero Gid.
    line += std::to_string(hit_count) + "," + EnglishVersionGid(ext.m_engine, in.library, gid) + ");\r\n";
    script += line;
  }
  return out;
}

}  // namespace lawsearch::search
