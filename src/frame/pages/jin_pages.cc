// ShowJinIndex and ShowJinList: the practice-guide pages. The library list also admits
// the requested library (the standard filter followed by "#" and Db); no start-up gate.
#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "frame/pages/library_pages.h"
#include "frame/pages/page_lines.h"
#include "frame/query_params.h"

namespace lawsearch::frame {
namespace {

std::string JinScript(const SearchExtension& ext, const std::string& db) {
  std::string filter = catalogue::StandardLibraryFilter();
  filter += "#";
  filter += db;
  return catalogue::BuildLibraryList(ext, filter) + CurrentLibraryLine(db);
}

}  // namespace

void ShowJinIndex(SearchExtension& ext, Context& ctx, std::string_view raw) {
  std::string query = DecodeRawQuery(raw);
  std::string db = GetQueryParam("Db", query);
  WritePage(ext, ctx, "ShowJinIndex.asp", JinScript(ext, db));
}

void ShowJinList(SearchExtension& ext, Context& ctx, std::string_view raw) {
  std::string query = DecodeRawQuery(raw);
  std::string db = GetQueryParam("Db", query);
  std::string script = JinScript(ext, db);
  script += "var m_Sort_id=\"" + EscapeScriptString(GetQueryParam("sort_id", query)) + "\";\r\n";
  WritePage(ext, ctx, "ShowJinList.asp", script);
}

}  // namespace lawsearch::frame
