/*
 * Builds a record page in two stages. PrepareRecordText edits the reader's text in place and
 * returns the opening script lines; the caller appends its own lines and hands text and script
 * over in a RecordPageContent, which WriteRecordPage completes and writes into the template.
 */
#include "record/pages/record_page_writer.h"

#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "frame/page_template.h"
#include "frame/text_routines.h"
#include "record/field_table.h"
#include "record/pages/record_html.h"
#include "record/record_lists.h"
#include "search/english_version.h"
#include "search/gid_literal.h"

namespace lawsearch::record {

std::string NumberLine(std::string_view name, long long value) {
  return "var " + std::string(name) + "=" + std::to_string(value) + ";\r\n";
}

std::string TextLine(std::string_view name, std::string_view value) {
  return "var " + std::string(name) + "=" + frame::QuotedScriptString(value) + ";\r\n";
}

std::string OriginListLines(const RecordPageRequest& request, std::int32_t page_size, std::int32_t records) {
  return NumberLine("m_CurPage", request.page) + NumberLine("m_CurPageSize", page_size) +
         NumberLine("m_SelectId", request.pre_select_id) + NumberLine("m_AllRecNum", records);
}

std::string PrepareRecordText(const frame::SearchExtension& ext, std::string_view library,
                              std::string_view english_text_library, std::string_view show_link, RecordText* read) {
  UseStandInText(ext.m_engine, read->gid, &read->text);
  AppendEnglishText(ext.m_engine, english_text_library, read->gid, &read->text);
  InsertLineBreaks(&read->text);
  AppendCompScript(ext.m_engine, library, read->gid, &read->text);
  const std::string english = search::EnglishVersionGid(ext.m_engine, library, search::GidLiteral(read->gid));
  return catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter()) + "var m_EGid=" + english +
         ";\r\nvar m_ShowLink=" + (show_link == "yes" ? "true" : "false") + ";\r\n";
}

void WriteRecordPage(frame::SearchExtension& ext, frame::Context& ctx, const RecordPageRequest& request,
                     RecordPageContent content) {
  std::string anchor = CitationAnchor(request.gid_htm, request.htm_tiao);
  if (anchor.empty()) {
    anchor = "m_font_0";  // the first keyword mark
  } else {
    InsertCitationAnchor(request.gid_htm, request.htm_tiao, anchor, &content.text);
  }
  if (content.mend_title_quotes) MendTitleQuotes(content.library, &content.text);
  ApplyLibraryForm(ext.m_toolkit, content.library, &content.text);
  const std::int32_t gid = frame::DigitsToInt(content.gid_text);
  // The table goes in after the other steps, so that neither the search for the cited link nor the
  // quote mending touches it.
  content.text.insert(0, FieldTable(ext, content.library, gid));
  content.script += RecordLists(ext.m_engine, content.library, gid);
  // Empty when the followed law is the record itself or both Gids are missing. They are compared
  // as received, so "017" and "17" count as different.
  content.script += TextLine("m_HtmAnchor", request.gid != request.gid_htm ? std::string_view(anchor) : "");
  ctx.Write(frame::BuildRecordPage(frame::TemplatePath(ext, content.template_name), content.script, content.text));
}

}  // namespace lawsearch::record
