/*
 * Joins the current search's keywords with the previous one's and writes them as script variables.
 * PrevSearchExpLine writes the joined pair and PreviousSimpleSearch restores it on the next
 * request, so each round carries the earlier keywords along.
 */
#include "search/pages/simple_search_echo.h"

#include "frame/page_script.h"
#include "frame/query_params.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

std::string Quoted(std::string_view text) { return "\"" + frame::EscapeScriptString(text) + "\""; }

std::string WithPrevious(std::string_view name, std::string_view query, std::string_view previous) {
  std::string value = frame::GetQueryParam(name, query);
  const std::string before = frame::GetQueryParam(name, previous);
  // With "tax" now and "land" before, the value is "tax land"; an empty current value still gets
  // the space, giving " land".
  if (!before.empty()) value += " " + before;
  return value;
}

}  // namespace

std::string PreviousSimpleSearch(std::string_view query) {
  return text::ReplaceAll(frame::GetQueryParam("SearchExp", query), "$$$$$", "&");
}

EchoedKeywords EchoKeywords(std::string_view query, std::string_view previous) {
  return {WithPrevious("name", query, previous), WithPrevious("fulltext", query, previous)};
}

std::string KeywordLines(const EchoedKeywords& keywords) {
  return "var m_PreName=" + Quoted(keywords.name) + ";\r\nvar m_PreFulltext=" + Quoted(keywords.fulltext) + ";\r\n";
}

std::string PrevSearchExpLine(const EchoedKeywords& keywords) {
  // The "$$$$$" here must match the one PreviousSimpleSearch turns back into "&".
  return "var m_PrevSearchExp=" + Quoted("name=" + keywords.name + "$$$$$fulltext=" + keywords.fulltext) + ";\r\n";
}

}  // namespace lawsearch::search
