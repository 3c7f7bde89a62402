// The simple search's keywords as the multi-library and count pages echo them: the
// current ones followed by those of the search before, which the page received back in
// SearchExp (the m_PrevSearchExp it wrote, every "&" as "$$$$$").
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// SearchExp of the decoded `query` with its "&" restored: a query of its own.
std::string PreviousSimpleSearch(std::string_view query);

struct EchoedKeywords {
  std::string name;      // title keywords
  std::string fulltext;  // full-text keywords
};

// name and fulltext of `query`, each followed by " " and the same value of `previous`
// when that is not empty.
EchoedKeywords EchoKeywords(std::string_view query, std::string_view previous);

// "var m_PreName=\"..\";" and "var m_PreFulltext=\"..\";", each with CR LF.
std::string KeywordLines(const EchoedKeywords& keywords);
// "var m_PrevSearchExp=\"name=..$$$$$fulltext=..\";" with CR LF, for the next search.
std::string PrevSearchExpLine(const EchoedKeywords& keywords);

}  // namespace lawsearch::search
