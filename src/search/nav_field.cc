/*
 * Writes the script lines that tell a navigation frame which field's tree to show, from given
 * values or from the first filled-in list field of a search form.
 */
#include "search/nav_field.h"

#include "catalogue/catalogue.h"
#include "frame/page_script.h"
#include "frame/query_params.h"

namespace lawsearch::search {

std::string NavFieldLines(std::string_view field, std::string_view value, bool match) {
  return "var m_CurNavField = " + frame::QuotedScriptString(field) + ";\n" +
         "var m_CurNavFieldVal = " + frame::QuotedScriptString(value) + ";\n" +
         "var m_MatchNavField = " + (match ? "true" : "false") + ";\n";
}

std::string FindNavField(std::string_view library, std::string_view query) {
  std::string code(library);
  if (code.empty()) code = frame::GetWholeQueryParam("Db", query);
  if (code.empty()) return "";
  const catalogue::FieldTable fields = code == "chl" ? catalogue::DisplayFields(code) : catalogue::SearchFields(code);
  // Table order decides: when the query fills two list fields, the earlier row wins and the later
  // one is not looked at. Only the field's code goes into the lines, not the value found.
  for (const catalogue::FieldDescriptor& field : fields) {
    if (field.Shown != 1 || field.Kind != catalogue::kKindList) continue;
    if (!frame::GetWholeQueryParam(field.Code, query).empty()) return NavFieldLines(field.Code, "", true);
  }
  return "";
}

}  // namespace lawsearch::search
