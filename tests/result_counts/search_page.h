// Result and count pages fetched over HTTP and read as a page script reads them: the
// counts of each library and category, the select id and the final expression.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lawsearch::testing {

using Params = std::vector<std::pair<std::string, std::string>>;  // GBK names and values

// What a result or count page says about its search.
struct PageCounts {
  int status = 0;
  std::map<int, long> libraries;                   // m_LibInfoList[i]: totalrec
  std::map<std::pair<int, int>, long> categories;  // m_SortInfoList[i][k]: totalrec
  long select_id = -1;                             // m_SelectId; -1 when absent
  std::string pre_where;                           // m_PreWhere, unescaped
  std::string error_info;                          // m_ErrorInfo, unescaped
  std::string body;
};

// Every byte but unreserved ASCII as %XX.
std::string EncodeQueryValue(const std::string& bytes);

// GET <module>?<command>&<name>=<value>... on 127.0.0.1:`port`.
PageCounts FetchPage(int port, const std::string& command, const Params& params);

// Reads the counts and variables out of a page's bytes.
PageCounts ReadPageCounts(const std::string& body);

}  // namespace lawsearch::testing
