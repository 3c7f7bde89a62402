/*
 * Formats script text shared by the result pages, without searching or keeping state. The
 * declarations must reach the page before any list's lines, which assign to elements of these
 * arrays.
 */
#include "search/result_variables.h"

#include "frame/page_script.h"
#include "record/read_failures.h"

namespace lawsearch::search {

// For 1 library the first line is "var m_LibInfoList=new Array(1);" and index 0 is the one slot to
// fill.
std::string PageDeclarations(int libraries) {
  const std::string n = std::to_string(libraries);
  std::string out;
  for (std::string_view name : {"m_LibInfoList", "m_LibFldList", "m_LibRecList", "m_SortList", "m_SortRecNum",
                                "m_SortField", "m_SortFieldMark", "m_SortInfoList", "m_SortNameList",
                                "m_SubSelectId"}) {
    out += "var ";
    out += name;
    out += "=new Array(" + n + ");\r\n";
  }
  out += "var m_PreWhereList = new Array(" + n + ");\r\n";
  out += "var m_SelectIdList = new Array(" + n + ");\r\n";
  return out;
}

// Values are written as given; callers do any page or size correction first.
std::string StatisticsObject(std::string_view library, std::int32_t totalrec, std::int32_t totalkey,
                             std::int32_t pagesize, std::int32_t pageno, std::int32_t reccount) {
  return "{name:" + frame::QuotedScriptString(library) + ", totalrec: " + std::to_string(totalrec) +
         ", totalkey: " + std::to_string(totalkey) + ", pagesize:" + std::to_string(pagesize) +
         ", pageno: " + std::to_string(pageno) + ", reccount: " + std::to_string(reccount) + "}";
}

std::string SearchFailureLine(std::string_view library, std::string_view reason) {
  std::string text(record::kSearchFailed);
  text += library;
  text += ".原因:";
  text += reason;
  text += "系统将退出";
  // The message is joined raw and quoted here as a whole, so callers pass library and reason
  // unescaped.
  return "m_ErrorInfo=" + frame::QuotedScriptString(text) + ";\r\n";
}

}  // namespace lawsearch::search
