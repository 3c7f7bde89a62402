#include "update/unresolved_list.h"

#include "text/convert.h"

namespace lawsearch::update {
namespace {

// `gbk` in UTF-8 as one column: tabs and line ends become spaces.
std::string Column(const std::string& gbk) {
  std::string utf8 = text::GbkToUtf8(gbk).text;
  for (char& c : utf8) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return utf8;
}

}  // namespace

std::string UnresolvedCitationsText(const std::vector<UnresolvedCitation>& unresolved) {
  std::string out = "# cited title\tcitations\tfirst citing record: library\tGid\ttitle\n";
  for (const UnresolvedCitation& u : unresolved) {
    out += Column(u.title) + "\t" + std::to_string(u.count) + "\t" + u.citing_library + "\t" +
           std::to_string(u.citing_gid) + "\t" + Column(u.citing_title) + "\n";
  }
  return out;
}

}  // namespace lawsearch::update
