// Pieces of the result-list variables that several result pages write: the page-level
// array declarations, a list's statistics object and a library's failure line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::search {

// The twelve declarations "var m_LibInfoList=new Array(n);" to
// "var m_SelectIdList = new Array(n);", each ending with CR LF.
std::string PageDeclarations(int libraries);

// {name:"<library>", totalrec: .., totalkey: .., pagesize:.., pageno: .., reccount: ..}
std::string StatisticsObject(std::string_view library, std::int32_t totalrec, std::int32_t totalkey,
                             std::int32_t pagesize, std::int32_t pageno, std::int32_t reccount);

// The line that stands for a library whose search failed:
// m_ErrorInfo="查询失败<library>.原因:<reason>系统将退出"; + CR LF, the text escaped once.
std::string SearchFailureLine(std::string_view library, std::string_view reason);

}  // namespace lawsearch::search
