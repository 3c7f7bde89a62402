/*
 * Reads the list options from the query and turns them into the sort order and script variables of
 * a result page.
 */
#include "search/pages/list_options.h"

#include "catalogue/sort_order.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"

namespace lawsearch::search {

ListOptions ReadListOptions(std::string_view query) {
  ListOptions options;
  // Without zaiyao "on", zaiyaonum is not read and snippets stays 0, so OptionLines writes no
  // passage lines.
  if (frame::GetQueryParam("zaiyao", query) == "on") {
    options.snippets = frame::LeadingIntClamped(frame::GetQueryParam("zaiyaonum", query));
  }
  options.extend = frame::LeadingIntClamped(frame::GetQueryParam("extend", query));
  options.orderby = frame::LeadingIntClamped(frame::GetQueryParam("orderby", query));
  return options;
}

std::string ListSort(const ListOptions& options, std::string_view library, const frame::EngineConnection& connection) {
  return options.orderby == 2 ? std::string("RELEVANCE") : catalogue::DefaultSort(library, connection);
}

// Zero and negative options write no line at all: with orderby 2 and the others at 0, the result
// is just "var m_Orderby=2;".
std::string OptionLines(const ListOptions& options, int libraries) {
  std::string lines;
  if (options.snippets > 0) {
    lines += "var m_ZaiYaoNum=" + std::to_string(options.snippets) + ";\r\n";
    lines += "var m_ZaiYaoContent = new Array(" + std::to_string(libraries) + ");\r\n";
  }
  if (options.extend > 0) lines += "var m_Extend=" + std::to_string(options.extend) + ";\r\n";
  if (options.orderby > 0) lines += "var m_Orderby=" + std::to_string(options.orderby) + ";\r\n";
  return lines;
}

}  // namespace lawsearch::search
