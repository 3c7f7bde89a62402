/*
 * Answers the linked-names page by writing its data as script variables into a template.
 * ShowLinkNames makes the entry checks and decodes the query; LinkNamesScript reads it into a
 * Request and builds the script in order: category counts, library list, page variables, and the
 * library block. Link rows are searched, grouped and paged only when the keylist has a segment. In
 * that case bad numbers or a failed link search end the script early with error lines, whereas a
 * failure in the category counts does not stop the rest.
 */
#include "links/link_names_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "catalogue/library_list.h"
#include "frame/page_script.h"
#include "frame/page_template.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "links/keylist.h"
#include "links/link_lists.h"
#include "links/link_rows.h"
#include "record/field_readers.h"

namespace lawsearch::links {
namespace {

constexpr std::string_view kSearchFailed = "查询失败";
constexpr std::string_view kBadNumbers = "法规标志和条文序号应为数字";

// The law id and article number stay text because they are pasted into search expressions;
// NumbersValid has to pass before that.
struct Request {
  std::string gid_htm;
  std::string htm_tiao;
  std::string subkm;  // ASCII digits or empty
  std::int64_t page = 0;
  std::int64_t page_size = kDefaultPageSize;
  std::string search_input;
  std::string keylist;
  bool all_link_available = true;
  bool show_rlink = false;
  std::string db;
};

Request ReadRequest(std::string_view query) {
  auto param = [&](std::string_view name) { return frame::GetWholeQueryParam(name, query); };
  Request r;
  r.gid_htm = param("GidHtm");
  r.htm_tiao = param("HtmTiao");
  // The value is written into the script as it is: anything but digits counts as none.
  r.subkm = param("SubKm");
  if (!IsDigitRun(r.subkm)) r.subkm.clear();
  r.page = frame::DigitsToInt(param("Page"));
  // SelectPage relies on a page of at least 0 and a size of at least 1, so both are corrected
  // here.
  if (r.page < 0) r.page = 0;
  r.page_size = frame::DigitsToInt(param("PageSize"));
  if (r.page_size < 1) r.page_size = kDefaultPageSize;
  r.search_input = param("searchinput");
  r.keylist = param("keylist");
  // The two flags lean opposite ways: any value but "no" leaves this one on, while showrlink needs
  // exactly "yes".
  r.all_link_available = param("alllinkavailable") != "no";
  r.show_rlink = param("showrlink") == "yes";
  r.db = param("Db");
  return r;
}

// Only digit runs go into the link table's expressions.
bool NumbersValid(const Request& r) { return IsDigitRun(r.gid_htm) && IsDigitRun(r.htm_tiao); }

// Bad numbers, a failed search and an empty result all give a count of 0, and the error text is
// dropped.
std::string CategoryLines(frame::SearchExtension& ext, const Request& r) {
  const std::string none = "\r\nvar m_LinkLibCount=0;\r\n";
  if (!NumbersValid(r)) return none;
  std::vector<LinkRow> rows;
  std::string error;
  if (!SearchLinkRows(ext.m_engine, "HtmGid=" + r.gid_htm + " and Tiao=" + r.htm_tiao, "", &rows, &error) ||
      rows.empty()) {
    return none;
  }
  std::array<CategoryCount, kCategoryCount> counts;
  // Here the page gets no m_LinkLibCount at all, unlike the cases above.
  if (!CountCategories(rows, ReadNumber(r.htm_tiao), &counts)) return "";
  // The 9 is written out while the loop below runs to kCategoryCount, so the two have to change
  // together.
  std::string out = "\r\nvar m_LinkLibCount=9;\r\nvar m_LinkLibInfoList=new Array(9);\r\n";
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    out += "m_LinkLibInfoList[" + std::to_string(i) + "]={name:\"" + std::string(kCategories[i].name) +
           "\",subkm:" + std::to_string(kCategories[i].subkm) + ",totalrec:" + std::to_string(counts[i].totalrec) +
           ",totalkey:" + std::to_string(counts[i].totalkey) + "}\r\n";
  }
  return out;
}

// Call only after NumbersValid, as the values go in unquoted. Law 12, article 5 and SubKm 3 give
// "HtmGid=12 and Tiao=5 and XiaoLi=%3%"; SubKm 0 leaves out the XiaoLi condition.
std::string LinkExpression(const Request& r) {
  if (r.subkm == "0") return "HtmGid=" + r.gid_htm + " and Tiao=" + r.htm_tiao + " ";
  return "HtmGid=" + r.gid_htm + " and Tiao=" + r.htm_tiao + " and XiaoLi=%" + r.subkm + "%";
}

// Stands in for everything after the category lines: the caller returns right after it, so
// m_HtmName and the other page variables are not declared. The count of 0 tells the page there is
// no library to read.
std::string ErrorLines(std::string_view law_library, std::string_view reason) {
  return "\r\nvar m_CurLib = " + frame::QuotedScriptString(law_library) + ";\r\nvar m_LibCount = 0;\r\n" +
         "m_ErrorInfo=\"" + frame::EscapeScriptString(std::string(kSearchFailed) + ".原因:" + std::string(reason) +
                                                     "系统将退出") +
         "\";\r\n";
}

std::string Quoted(std::string_view text) { return frame::QuotedScriptString(text); }

// A number the page reads as a 32-bit value, held at its limits.
std::int32_t Int32(std::int64_t value) {
  // Clamped before the cast: 5000000000 becomes 2147483647, where a bare cast would give
  // 705032704.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Writes an info line for each entry, but fields and records only for the current one.
std::string LibraryBlock(const std::vector<LinkLibrary>& libraries, const Request& r) {
  const std::string n = std::to_string(libraries.size());
  std::string out = "var m_TimeElapsed = \"\";\nvar m_LibCount = " + n + ";\n";
  if (!libraries.empty()) {
    out += "var m_LibInfoList = new Array(" + n + ");\nvar m_LibFldList = new Array(" + n +
           ");\nvar m_LibRecList = new Array(" + n + ");\n";
  }
  bool marked = false;
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    const LinkLibrary& library = libraries[i];
    const LinkLibEntry& e = library.entry;
    const std::string index = std::to_string(i);
    // With showrlink the current entry is the one named by Db, even if it has no list; otherwise
    // it is the one SelectPage left a list. `marked` keeps a duplicate code from being chosen
    // twice. If none fits, m_CurLib is not declared.
    const bool current = !marked && (r.show_rlink ? e.code == r.db : library.list.has_value());
    if (current) {
      marked = true;
      out += "var m_CurLib = " + Quoted(e.code) + ";\n";
    }
    const std::size_t listed = library.list ? library.list->records.size() : 0;
    out += "m_LibInfoList[" + index + "] = {name: " + Quoted(e.code) + ", totalrec: " + std::to_string(e.totalrec) +
           ", totalkey: " + std::to_string(e.totalkey) + ", pagesize: " + std::to_string(e.pagesize) +
           ", pageno: " + std::to_string(e.pageno) + ", reccount: " + std::to_string(listed) + "};\n";
    if (!current || !library.list) continue;
    // "id" and "gid" name the position and record id that lead each row below.
    out += "m_LibFldList[" + index + "] = new Array(\"id\", \"gid\"";
    for (const std::string& field : e.fields) out += ", " + Quoted(field);
    out += ");\nm_LibRecList[" + index + "] = new Array(" + std::to_string(listed) + ");\n";
    for (std::size_t k = 0; k < listed; ++k) {
      const LinkRecord& record = library.list->records[k];
      out += "m_LibRecList[" + index + "][" + std::to_string(k) + "] = new Array(" + std::to_string(record.position) +
             ", " + std::to_string(record.id);
      for (std::size_t f = 0; f < e.fields.size(); ++f) {
        out += ", " + Quoted(f < record.values.size() ? record.values[f] : std::string());
      }
      // The key comes last and has no name in m_LibFldList, so a row is one longer than the field
      // list. Position 0, id 7, one field "x" and key 5 give new Array(0, 7, "x",5).
      out += "," + std::to_string(record.key) + ");\n";
    }
  }
  return out;
}

}  // namespace

std::string LinkNamesScript(frame::SearchExtension& ext, std::string_view query) {
  const Request r = ReadRequest(query);
  const std::int64_t gid = ReadNumber(r.gid_htm);
  // The law's own library is the default choice for the list and the m_CurLib of the error lines.
  const std::string law_library = catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));

  std::string script = "var m_SubKm=" + (r.subkm.empty() ? std::string("0") : r.subkm) + ";\r\n";
  script += CategoryLines(ext, r);
  script += "\r\n\r\n";

  bool has_segment = false;
  std::vector<LinkLibEntry> entries = ParseKeyList(r.keylist, &has_segment);
  std::vector<LinkLibrary> libraries;
  if (has_segment) {
    std::vector<LinkRow> rows;
    std::string error;
    // Has to come before LinkExpression, which pastes both numbers in as they are.
    if (!NumbersValid(r)) return script + ErrorLines(law_library, kBadNumbers);
    if (!SearchLinkRows(ext.m_engine, LinkExpression(r), " Tiao,Km ", &rows, &error)) {
      return script + ErrorLines(law_library, error);
    }
    libraries = GroupLinkRows(std::move(entries), rows);
    // Db counts only together with showrlink; otherwise the law's own library is preferred.
    const std::string preferred = r.show_rlink && !r.db.empty() ? r.db : law_library;
    const std::int64_t selected = SelectPage(&libraries, preferred, r.page, r.page_size);
    // The list may be gone although an index came back, when the page lies past the end;
    // ReadListFields then returns at once.
    if (selected >= 0) ReadListFields(ext.m_engine, &libraries[static_cast<std::size_t>(selected)]);
  }

  script += catalogue::BuildLibraryList(ext, catalogue::StandardLibraryFilter());
  script += "var m_SelectId = \"0\";\n";
  // A law id that is not all digits gives an empty name without asking the engine.
  const std::string name = IsDigitRun(r.gid_htm) ? record::ReadFieldByGid(ext.m_engine, frame::DigitsToInt(r.gid_htm), "name")
                                                 : std::string();
  script += "var m_HtmName = " + Quoted(name) + ";\n";
  script += "var m_HtmGid = " + std::to_string(Int32(gid)) + ";\nvar m_HtmTiao = " + std::to_string(Int32(ReadNumber(r.htm_tiao))) +
            ";\nvar m_AllLinkAvailable = " + (r.all_link_available ? "true" : "false") + ";\n";
  // The keylist goes back as it was received; the new counts and paging are only in the library
  // block.
  script += "var m_SearchInput = " + Quoted(r.search_input) + ";\nvar m_KeyList = " + Quoted(r.keylist) + ";\n";
  script += "var m_RlinkEnable = true;\n";
  if (has_segment) script += LibraryBlock(libraries, r);
  return script;
}

void ShowLinkNames(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  // A false from either check ends the request before any search is made or page written here.
  if (!ext.ReportStartupError(ctx)) return;
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string script = LinkNamesScript(ext, frame::DecodeRawQuery(raw));
  ctx.Write(frame::BuildPage(frame::TemplatePath(ext, "ShowLinkNames.asp"), script, frame::kScriptMarker, true));
}

}  // namespace lawsearch::links
