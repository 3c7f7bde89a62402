// ShowPrintRecordText: the text of one document for printing, in the print template:
// no field table, lists or keyword marks, filtered with the print filter file.
#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "frame/page_template.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "record/filter_file.h"
#include "record/pages/record_html.h"
#include "record/pages/record_pages.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kNoGid = "Gid 为空!";

// The print filter file sits beside filter.txt.
std::string PrintFilterPath(const frame::SearchExtension& ext) { return ext.m_strFilterPath + ".print"; }

}  // namespace

void ShowPrintRecordText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  const std::int32_t gid = frame::DigitsToInt(frame::GetWholeQueryParam("Gid", query));
  std::string db = frame::GetWholeQueryParam("Db", query);
  if (db.empty()) db = catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));
  if (gid == 0) {
    ctx.Write(kNoGid);
    return;
  }

  // Read from the library the request names, which also decides the masking.
  std::string text = UnmarkedRecordText(ext, db, gid);
  AppendEnglishText(ext.m_engine, db, std::to_string(gid), &text);
  ApplyLibraryForm(ext.m_toolkit, db, &text);
  text = ApplyFilterFile(text, PrintFilterPath(ext));
  InsertLineBreaks(&text);
  ctx.Write(frame::BuildRecordPage(frame::TemplatePath(ext, "ShowPrintRecordText.asp"), "", text));
}

}  // namespace lawsearch::record
