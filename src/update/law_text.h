// One law text of the corpus (Markdown, already GBK) taken apart: the title line,
// the info lines up to "<!-- INFO END -->", the body lines, and the facts the info
// lines carry (dates, document number).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawsearch::update {

struct LawText {
  std::string title;                     // text of the first "# " line
  std::vector<std::string> info_lines;   // non-empty lines between title and INFO END
  std::vector<std::string> body_lines;   // non-empty lines after it, layout marks dropped
  std::string issue_date;                // first date of the info lines, yyyy.mm.dd
  std::string latest_date;               // latest date of the info lines
  std::string effect_date;               // date of the info line with 施行, else of "自…起施行"
  std::string document_number;           // 法释〔2021〕11号, 公安部令第127号, ... when given
};

// Takes `gbk` apart. Lines end at LF (a CR before it is dropped). A text without
// INFO END has no info lines: everything after the title is body.
LawText ParseLawText(std::string_view gbk);

// Heading level of a body line ("## 第一章 总则" is 2), 0 when it is no heading.
int HeadingLevel(std::string_view line);

// The article number of a line that starts an article ("第十二条　…" gives 12), else 0.
long ArticleNumber(std::string_view line);

// The articles of body text `body` (body lines joined by LF): each article from its
// first line up to the next article or heading, its lines joined by LF. An article
// number that comes again (a second part numbered anew) keeps its first article.
std::vector<std::pair<long, std::string>> SplitArticles(std::string_view body);

}  // namespace lawsearch::update
