/*
 * Maps the command names a browser may send to the handlers that answer them, and looks names up.
 * Rows come from three builders: NoArgs for handlers without arguments, Raw for handlers that read
 * the parameter text themselves, and Typed for handlers whose arguments are converted first. A
 * caller finds a row by name, prepares what the row declares and calls its `invoke`. A Typed row
 * with the wrong number of declarations does not compile.
 */
#include "commands/command_table.h"

#include "admin/admin_link.h"
#include "catalogue/pages/library_pages.h"
#include "commands/default_page.h"
#include "export/pages/export_pages.h"
#include "links/link_names_page.h"
#include "record/pages/material_pages.h"
#include "record/pages/record_pages.h"
#include "search/pages/browse_pages.h"
#include "search/pages/count_pages.h"
#include "search/pages/result_pages.h"
#include "search/pages/search_form_page.h"
#include "text/ascii_case.h"
#include "update/package_commands.h"

namespace lawsearch::commands {

// The first call builds the static vector, even if several threads arrive together, and later
// calls return the same one. It is const, so pointers to its rows stay valid while the process
// runs.
const std::vector<Command>& Commands() {
  // One row per command whose handler exists; the parameter rows of a typed command
  // are its ArgDecls (Arg = with default, Required = without).
  static const std::vector<Command> table = {
      NoArgs<&Default>("Default"),
      NoArgs<&catalogue::ShowLibInfo>("ShowLibInfo"),
      Raw<&search::ShowSearchResult>("ShowSearchResult"),
      NoArgs<&search::ShowSearchForm>("ShowSearchForm"),
      Typed<&catalogue::ShowComplexSearchForm>("ShowComplexSearchForm", Arg("lib", "")),
      Typed<&catalogue::LibNavInComplex>("LibNavInComplex", Arg("lib", "")),
      NoArgs<&catalogue::ShowWebNav>("ShowWebNav"),
      Raw<&catalogue::ShowJinIndex>("ShowJinIndex"),
      Raw<&catalogue::ShowJinList>("ShowJinList"),
      Raw<&catalogue::NavInList>("NavInList"),
      Raw<&catalogue::ShowCaseSearchForm>("ShowCaseSearchForm"),
      Raw<&search::ShowCaseSearchResult>("ShowCaseSearchResult"),
      Raw<&search::LibInfoInMultiResult>("LibInfoInMultiResult"),
      Raw<&search::NavInComplex>("NavInComplex"),
      Raw<&search::ShowListLib>("ShowListLib"),
      Raw<&search::ShowNavField>("ShowNavField"),
      Raw<&search::ShowCaseNavName>("ShowCaseNavName"),
      Raw<&record::ShowRecordText>("ShowRecordText"),
      Raw<&record::ShowListText>("ShowListText"),
      Raw<&record::ShowPrintRecordText>("ShowPrintRecordText"),
      Raw<&record::ShowAjaxItem>("ShowAjaxItem"),
      Raw<&record::ShowSlcResult>("ShowSlcResult"),
      Raw<&record::ShowSiyIndex>("ShowSiyIndex"),
      Raw<&record::ShowSiyList>("ShowSiyList"),
      Typed<&exporting::ExportDocument>("ExportDocument", Required("gid"), Required("made")),
      Typed<&exporting::ExportDocumentSfx>("ExportDocumentSfx", Required("gid")),
      Typed<&exporting::ExportDocx>("ExportDocx", Required("gid")),
      Raw<&links::ShowLinkNames>("ShowLinkNames"),
      Typed<&admin::AdminLink>("AdminLink", Arg("action", ""), Arg("ip", "")),
      Typed<&update::AddPack>("AddPack", Arg("PackId", "")),
      NoArgs<&update::GetLocalPackList>("GetLocalPackList"),
      Typed<&update::AddPackUpIdLog>("AddPackUpIdLog", Arg("PackId", ""), Arg("PackName", "")),
      NoArgs<&update::DownLoadPack>("DownLoadPack"),
  };
  return table;
}

// Scans from the top and returns the first match, so a second row with the same name would never
// be reached. The result points into `table`, which must outlive it.
const Command* FindCommand(const std::vector<Command>& table, std::string_view name) {
  for (const Command& c : table) {
    if (text::SameName(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace lawsearch::commands
