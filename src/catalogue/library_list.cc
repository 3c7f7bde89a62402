/*
 * Builds the script block that tells a page which libraries it can offer. The engine's table list
 * is walked once, and each table name and view member must pass the filter before it becomes an
 * item. The list handle has to be freed after the walk, so nothing between ListObjects and
 * FreeList returns early.
 */
#include "catalogue/library_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/update_time.h"
#include "frame/page_script.h"

namespace lawsearch::catalogue {

namespace {

constexpr std::string_view kVisibleLibraries[] = {
    "atr", "con", "fmt", "art", "cas", "chl", "lar", "eng", "fnln", "hkd", "twd", "aom",
    "lfbj", "iel", "eag", "fnl", "jou", "jin", "siy", "syitem", "ping", "T1", "T2", "T3"};

void AppendItem(std::string* items, std::string_view code, std::string_view table, std::int32_t number) {
  if (!items->empty()) items->push_back(',');
  *items += "\"" + frame::EscapeScriptString(code) + "\",\"" + frame::EscapeScriptString(table) + "\",\"" +
            frame::EscapeScriptString(LibraryDisplayName(code)) + "\"," + std::to_string(number);
}

}  // namespace

std::span<const std::string_view> VisibleLibraries() { return kVisibleLibraries; }

std::string StandardLibraryFilter() {
  std::string filter = "n#";
  for (std::string_view code : kVisibleLibraries) {
    filter += code;
    filter += '#';
  }
  return filter;
}

bool LibraryPermitted(std::string_view filter, std::string_view code) {
  // In "n#atr#con#" the text "#atr#" starts at offset 1 and counts, which is why the standard
  // filter opens with "n"; in "#newlaw#" the match starts at 0 and does not.
  std::string needle = "#" + std::string(code) + "#";
  return filter.find(needle, 1) != std::string_view::npos;
}

std::string BuildLibraryList(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                             std::string_view filter) {
  if (connection.m_hConnection == 0) {
    return "var m_ShowLibList = new Array();\r\nvar m_UpdateTime=\"20030101\";\r\n";
  }
  engine::Engine& engine = connection.engine();
  engine::Handle list = 0;
  int n = engine.ListObjects(connection.m_hConnection, &list, engine::ObjectKind::kTables, "*", "");
  std::string items;
  for (int i = 0; i < n; ++i) {
    engine::ListEntry entry;
    if (engine.GetListEntry(list, &entry, i) < 0) continue;
    // An empty code would search for "##", which a filter made by adding "#" to the standard one
    // contains, hence the test for an empty name.
    if (!entry.name.empty() && LibraryPermitted(filter, entry.name)) {
      AppendItem(&items, entry.name, entry.name, entry.number);
    }
    std::string_view members = entry.members;
    // With members "cas,fnl" the first pass takes "cas" and leaves "fnl"; the second finds no
    // comma, takes "fnl" and leaves nothing, which ends the loop.
    while (!members.empty()) {
      std::size_t comma = members.find(',');
      std::string_view member = members.substr(0, comma);
      members = comma == std::string_view::npos ? std::string_view() : members.substr(comma + 1);
      if (!member.empty() && LibraryPermitted(filter, member)) AppendItem(&items, member, entry.name, 0);
    }
  }
  engine.FreeList(list);
  return "var m_ShowLibList = new Array(" + items + ");\r\n" + "var m_UpdateTime =\"" +
         frame::EscapeScriptString(DataUpdateTime(connection, toolkit)) + "\";\r\n";
}

}  // namespace lawsearch::catalogue
