/*
 * Reads a record's text and adapts it for display according to its library. UnmarkedRecordText
 * fetches the text; the other functions each edit a caller's string in place and leave it alone
 * when the library, Gid or content does not call for their change. They do not call one another,
 * so the caller sets the order, and it matters: whatever is put in front or appended is seen by
 * the steps that follow.
 */
#include "record/pages/record_html.h"

#include "catalogue/catalogue.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "record/id_masking.h"
#include "record/markup_converter.h"
#include "record/text_reader.h"
#include "search/gid_literal.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kStandInGidText = "17010";
constexpr std::string_view kStandInQuery = "唯一标志=1342177283";  // 0x50000003, a record of comp

// The expression that finds a record by its stored Gid text, written only as a number.
std::string GidQuery(std::string_view gid_text) { return "唯一标志=" + search::GidLiteral(gid_text); }

}  // namespace

std::string UnmarkedRecordText(const frame::SearchExtension& ext, std::string_view library, std::int32_t gid) {
  // A library name the catalogue does not know is answered here, before any record is read.
  if (catalogue::FindLibrary(library) == nullptr) return std::string(kResultEmpty);
  return ReadRecordText(ext, library, 0, gid, 0).text;
}

void UseStandInText(const frame::EngineConnection& connection, std::string_view gid_text, std::string* text) {
  // Compared as text, so the same number written with a leading zero does not match.
  if (gid_text != kStandInGidText) return;
  std::string stand_in = ReadFieldByQuery(connection, kStandInQuery, "comp", "fulltext") +
                         ReadFieldByQuery(connection, kStandInQuery, "comp", "script");
  // When both fields come back empty the caller's text is kept.
  if (!stand_in.empty()) *text = std::move(stand_in);
}

void AppendEnglishText(const frame::EngineConnection& connection, std::string_view library,
                       std::string_view gid_text, std::string* text) {
  if (library != "hkd") return;
  *text += "<hr size=1>";
  *text += ReadFieldByGid(connection, frame::DigitsToInt(gid_text), "eng_fulltext");
}

void InsertLineBreaks(std::string* text) {
  // A break found from the second byte on means the text already has its line layout. Otherwise
  // runs of 72 spaces ending in a newline are removed first; once newlines have become "<br>\n"
  // that pattern could no longer match.
  if (text->find("<br>", 1) != std::string::npos || text->find("<BR>", 1) != std::string::npos) return;
  *text = text::ReplaceAll(*text, std::string(72, ' ') + "\n", "");
  *text = text::ReplaceAll(*text, "\n", "<br>\n");
}

void AppendCompScript(const frame::EngineConnection& connection, std::string_view library,
                      std::string_view gid_text, std::string* text) {
  if (library != "comp") return;
  *text += ReadFieldByQuery(connection, GidQuery(gid_text), library, "script");
}

void InsertCitationAnchor(std::string_view gid_htm, std::string_view htm_tiao, std::string_view anchor,
                          std::string* text) {
  // The closing parenthesis is part of the search, so article 3 does not match a link to article
  // 30. Only the first such link gets the anchor, placed just before it.
  const std::string link = "<a href=javascript:SLC(" + std::string(gid_htm) + "," + std::string(htm_tiao) + ")";
  const std::size_t at = text::Find(*text, link);
  if (at == std::string::npos) return;
  text->insert(at, "<a name=" + std::string(anchor) + "></a>");
}

void MendTitleQuotes(std::string_view library, std::string* text) {
  // Just the quote repair is applied here; the digits after ID labels are left as they are.
  if (library != "fnl" && library != "fnln" && library != "ping" && library != "cas") return;
  RepairTitleQuotes(text);
}

void ApplyLibraryForm(const frame::SearchToolkit& toolkit, std::string_view library, std::string* text) {
  // The library names exclude each other, so a text gets at most one of these three changes.
  if (library == "art") ConvertMarkup(text, toolkit);
  if (library == "syitem" || library == "siy") text->insert(0, "【释义内容】<br>");
  if (library == "fnln") text->insert(0, "<TR class=\"left-beijing\"><td width=\"50%\" colspan=\"2\" >【全文】</td></TR>");
}

}  // namespace lawsearch::record
