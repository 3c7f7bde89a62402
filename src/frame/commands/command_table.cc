/*
 * Maps command names to handlers through one table and a linear search that ignores ASCII case.
 * NoArgs, Raw and Typed wrap handlers of different shapes into rows of the same Command type, so a
 * caller can treat the rows alike.
 */
#include "frame/commands/command_table.h"

#include "admin/admin_link.h"
#include "frame/commands/default_page.h"
#include "frame/pages/library_pages.h"

namespace lawsearch::frame::commands {

// Only A to Z are folded, without regard to the locale: "adminlink" equals "AdminLink", while
// other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The table is built on the first call and lives until the process ends, so pointers into it stay
// valid.
const std::vector<Command>& Commands() {
  // One row per command whose handler exists; the parameter rows of a typed command
  // are its ArgSpecs (Arg = with default, Required = without).
  static const std::vector<Command> table = {
      NoArgs<&Default>("Default"),
      NoArgs<&ShowLibInfo>("ShowLibInfo"),
      Typed<&ShowComplexSearchForm>("ShowComplexSearchForm", Arg("lib", "")),
      Typed<&LibNavInComplex>("LibNavInComplex", Arg("lib", "")),
      NoArgs<&ShowWebNav>("ShowWebNav"),
      Raw<&ShowJinIndex>("ShowJinIndex"),
      Raw<&ShowJinList>("ShowJinList"),
      Raw<&NavInList>("NavInList"),
      Raw<&ShowCaseSearchForm>("ShowCaseSearchForm"),
      Typed<&admin::AdminLink>("AdminLink", Arg("action", ""), Arg("ip", "")),
  };
  return table;
}

// The first matching row wins; an unknown name gives null. The result points into `table`, which
// must outlive it.
const Command* FindCommand(const std::vector<Command>& table, std::string_view name) {
  for (const Command& c : table) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace lawsearch::frame::commands
