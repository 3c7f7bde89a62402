// ShowSiyIndex and ShowSiyList: the entry page of the interpretations and the table of
// contents of one interpretation work. The library list also admits the requested
// library (the standard filter followed by "#" and Db).
#include <string>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "catalogue/library_list.h"
#include "catalogue/pages/page_lines.h"
#include "frame/page_script.h"
#include "frame/page_template.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "record/interpretation_contents.h"
#include "record/pages/material_pages.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kNoItemLibrary = "没有这个条文释义库。";
constexpr std::string_view kBadWork = "释义作品的标志应为数字。";

std::string LibraryListScript(const frame::SearchExtension& ext, std::string_view db) {
  std::string filter = catalogue::StandardLibraryFilter();
  filter += "#";
  filter += db;
  return catalogue::BuildLibraryList(ext, filter) + catalogue::CurrentLibraryLine(db);
}

// Whether `code` names a library of interpretation items (syitem and the libraries that
// share its fields); the contents write it into their links.
bool ItemLibrary(std::string_view code) {
  const catalogue::LibraryDescriptor* library = catalogue::FindLibrary(code);
  return library != nullptr && library->SearchTableName == "syitem";
}

}  // namespace

void ShowSiyIndex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  catalogue::WritePage(ext, ctx, "ShowSiyIndex.asp", LibraryListScript(ext, frame::GetWholeQueryParam("Db", query)));
}

void ShowSiyList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  const std::string db = frame::GetWholeQueryParam("Db", query);
  const std::string work_text = frame::GetWholeQueryParam("TGid", query);
  const std::int32_t work = frame::DigitsToInt(work_text);

  std::string script = LibraryListScript(ext, db);
  script += "m_TGid=" + std::to_string(work) + ";\r\n";
  std::string contents;
  if (!db.empty() && !ItemLibrary(db)) {
    script += "m_ErrorInfo=" + frame::QuotedScriptString(kNoItemLibrary) + ";\r\n";
  } else if (work_text.find_first_not_of("0123456789") != std::string::npos) {
    script += "m_ErrorInfo=" + frame::QuotedScriptString(kBadWork) + ";\r\n";
  } else {
    contents = InterpretationContents(ext, db, work);
  }
  ctx.Write(frame::BuildRecordPage(frame::TemplatePath(ext, "ShowSiyList.asp"), script, contents));
}

}  // namespace lawsearch::record
