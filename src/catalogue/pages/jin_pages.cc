// ShowJinIndex and ShowJinList: the practice-guide pages. The library list also admits
// the requested library (the standard filter followed by "#" and Db); no start-up gate.
#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "catalogue/pages/library_pages.h"
#include "catalogue/pages/page_lines.h"
#include "frame/query_params.h"

namespace lawsearch::catalogue {
namespace {

std::string JinScript(const frame::SearchExtension& ext, const std::string& db) {
  std::string filter = StandardLibraryFilter();
  filter += "#";
  filter += db;
  return BuildLibraryList(ext, filter) + CurrentLibraryLine(db);
}

}  // namespace

void ShowJinIndex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  std::string query = frame::DecodeRawQuery(raw);
  std::string db = frame::GetQueryParam("Db", query);
  WritePage(ext, ctx, "ShowJinIndex.asp", JinScript(ext, db));
}

void ShowJinList(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  std::string query = frame::DecodeRawQuery(raw);
  std::string db = frame::GetQueryParam("Db", query);
  std::string script = JinScript(ext, db);
  script += "var m_Sort_id=\"" + frame::EscapeScriptString(frame::GetQueryParam("sort_id", query)) + "\";\r\n";
  WritePage(ext, ctx, "ShowJinList.asp", script);
}

}  // namespace lawsearch::catalogue
