/*
 * Writes the script array from which the search form is filled again. The current query is first
 * merged with the remembered steps, and field values, orderby and PageSize are all read from that
 * merged text, so a value given in an earlier step shows up again. The library's field table sets
 * the order of the entries, and the fixed entries follow it.
 */
#include "query/form_echo.h"

#include "catalogue/catalogue.h"
#include "frame/page_script.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "query/param_values.h"

namespace lawsearch::query {
namespace {

// {field: "<name>",fieldvalue: "<value>"}
std::string Entry(std::string_view name, std::string_view value) {
  // Both parts stand inside double-quoted script strings, so both are escaped here and callers
  // pass them raw.
  return "{field: \"" + frame::EscapeScriptString(name) + "\",fieldvalue: \"" +
         frame::EscapeScriptString(value) + "\"}";
}

}  // namespace

std::string EchoFormValues(QueryMemory memory, std::string_view library, std::string_view query) {
  const std::string all = RememberQuery(memory, query, "");
  const auto value = [&all](std::string_view name) { return frame::GetQueryParam(name, all); };

  std::string out = "var m_PreSearchFieldValue =new Array(\r\n";
  const catalogue::FieldTable fields = catalogue::SearchFields(library);
  for (std::size_t i = 0; i < fields.fields.size(); ++i) {
    const catalogue::FieldDescriptor& field = fields[i];
    out += Entry(field.Code, value(field.Code));
    // The prefix test takes in every list kind, such as list_muti and list_nosign.
    if (field.Kind.starts_with("list")) {
      const std::string companion = "txt_" + field.Code;
      out += ",\r\n" + Entry(companion, value(companion));
    }
    if (field.Kind == "datetime") {
      out += ",\r\n" + Entry("b" + field.Code, value("b" + field.Code));
      out += ",\r\n" + Entry("e" + field.Code, value("e" + field.Code));
    }
    if (i + 1 < fields.fields.size()) out += ",\r\n";
  }
  // The loop puts no comma after its last field, so this one links it to orderby; with no fields
  // the array starts at orderby and needs none.
  if (!fields.empty()) out += ",";

  // Written without quotes, so it goes through LeadingInt to be a number whatever was typed.
  out += "\r\n{field: \"orderby\",fieldvalue: " + std::to_string(frame::LeadingInt(value("orderby"))) + "}";
  // ALBD is collected from the current query alone, not from the merged one.
  if (library == "fnln") out += ",\r\n" + Entry("ALBD", CollectParamValues("ALBD", query));
  std::string page_size = value("PageSize");
  if (page_size.empty()) page_size = "20";
  out += ",\r\n" + Entry("PageSize", page_size);
  out += ");\r\n";
  return out;
}

std::string EchoFormValues(frame::SearchExtension& ext, std::string_view library,
                           std::string_view query) {
  return EchoFormValues(QueryMemoryOf(ext), library, query);
}

}  // namespace lawsearch::query
