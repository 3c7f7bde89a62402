// The part both record pages share after their own script lines: the record's HTML
// (citation anchor, library form, field table), the same-class and citation lists, the
// anchor the page opens at, and the page itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"
#include "record/pages/record_page_request.h"
#include "record/text_reader.h"

namespace lawsearch::record {

struct RecordPageContent {
  std::string_view template_name;
  std::string_view library;  // the document's library
  bool mend_title_quotes = false;
  std::string gid_text;  // the record's Gid as the text reader read it
  std::string text;      // the record's text or the reader's failure text
  std::string script;    // the page's script lines so far
};

// Builds and writes the page of `content` for `request`.
void WriteRecordPage(frame::SearchExtension& ext, frame::Context& ctx, const RecordPageRequest& request,
                     RecordPageContent content);

// The record's text as the page shows it before the citation anchor: the stand-in text of
// record 17010, hkd's English text (when `english_text_library` is hkd), line breaks of a
// plain text and comp's script. Returns the first script lines: the library list, the
// English version of the record ("var m_EGid=<gid>;", a plain number, 0 without one) and
// the link switch ("var m_ShowLink=true|false;").
std::string PrepareRecordText(const frame::SearchExtension& ext, std::string_view library,
                              std::string_view english_text_library, std::string_view show_link, RecordText* read);

// The lines of the list the user came from: m_CurPage, m_CurPageSize (`page_size`),
// m_SelectId and m_AllRecNum (the records of the set the text was read from).
std::string OriginListLines(const RecordPageRequest& request, std::int32_t page_size, std::int32_t records);

// A script line "var <name>=<number>;".
std::string NumberLine(std::string_view name, long long value);

// A script line "var <name>="<value>";", the value escaped for a script string.
std::string TextLine(std::string_view name, std::string_view value);

}  // namespace lawsearch::record
