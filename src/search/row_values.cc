/*
 * Decides which fields a result row shows and turns each stored value into its displayed form.
 * RowValue reads the column, applies at most one rule chosen by field kind or by library and field
 * code, and finally strips line breaks. Escaping is left to the caller.
 */
#include "search/row_values.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "record/summary_paragraph.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

std::string ReadValue(engine::Engine& engine, engine::Handle result, std::string_view kind, std::string_view column,
                      int record) {
  std::string value;
  record::ReadRecordField(engine, result, kind, column, record, &value);  // empty when it fails
  return value;
}

// The article-interpretation libraries name an item by its chapter title and number.
bool NamesArticleItems(std::string_view library) { return library == "syitem" || library == "siy"; }

std::string ArticleItemName(engine::Engine& engine, engine::Handle result, int record, std::string name) {
  // A name "A" with title "B" and number 3 becomes "A B 第3条"; an empty title or a number of 0 or
  // less adds nothing.
  std::string title = ReadValue(engine, result, catalogue::kKindChar, "CTitle", record);
  if (!title.empty()) name += " " + title;
  int item = frame::LeadingInt(ReadValue(engine, result, catalogue::kKindInt, "ItemNum", record));
  if (item > 0) name += " 第" + std::to_string(item) + "条";
  return name;
}

}  // namespace

catalogue::FieldTable ListedFields(std::string_view library) {
  catalogue::FieldTable listed = catalogue::SearchFields(library);
  // Works on this function's own table and keeps the order of the remaining fields, on which both
  // the name line and the rows depend.
  std::erase_if(listed.fields, [](const catalogue::FieldDescriptor& f) { return f.Shown != 1; });
  return listed;
}

std::string RowValue(const frame::SearchExtension& ext, std::string_view library,
                     const catalogue::FieldDescriptor& field, engine::Handle result, int record, std::int32_t gid) {
  engine::Engine& engine = ext.engine();
  std::string value;
  if (library == "fnln" && field.Code == "ZhaiYao") {
    // The summary paragraph stands for the stored abstract, which is not read.
    value = record::ExtractSummaryParagraph(ext.m_engine, ext.m_toolkit, library, record,
                                            static_cast<std::uint32_t>(gid), result);
  } else {
    value = ReadValue(engine, result, field.Kind, field.ColumnName, record);
    // Tested first, so a list field never reaches the library rules below.
    if (field.Kind == catalogue::kKindList) {
      value = frame::FirstListCode(value);
    } else if (library == "art" && field.Code == "wdate") {
      if (value.size() > 4) value.resize(4);  // the year
    } else if (library == "fnln" && field.Code == "FTYJ") {
      // Has to happen before the final strip, which would otherwise remove the line ends unmarked.
      // "a\r\nb\r\n" becomes "a\r@b\r@", loses its last "@", and ends as "a@b".
      value = text::ReplaceAll(value, "\n", "@");
      if (value.ends_with('@')) value.pop_back();
    } else if (library == "fnln" && field.Code == "XFYX") {
      value = text::ReplaceAll(value, "/", "<");
    } else if (NamesArticleItems(library) && field.Code == "name") {
      value = ArticleItemName(engine, result, record, std::move(value));
    }
  }
  // A row is one script line, so breaks left in any value, the summary paragraph included, are
  // taken out here.
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
  return value;
}

}  // namespace lawsearch::search
