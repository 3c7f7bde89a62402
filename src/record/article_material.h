// The material attached to one article of a law: its practice guides (jin), its revision
// history (his) and the article-by-article interpretation that explains it (the work's
// chapter list, one interpreted article, one chapter). Each builder searches the engine,
// releases every result set it opens before it returns (empty results too) and gives the
// HTML of the material with the number of items found; a failed search gives no HTML and
// a count of 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

struct Material {
  std::string html;
  int count = 0;
};

// Where the material of an article is found: its library (empty for a builder's own
// default), the law's Gid and the article number.
struct ArticleRef {
  std::string_view library;
  std::int32_t law_gid = 0;
  int article = 0;
};

// The 全文 of every guide joined to the article ("@<law Gid>#<article>@" in GIDTIAOJOIN),
// newest first, separated by "<hr size=1>"; the count is the number of guides.
Material PracticeGuides(const frame::EngineConnection& connection, const ArticleRef& ref);

// The LINKCONTENT of every history record joined to the article, its versions ("#@")
// on lines of their own; the count adds up the pairs of each record's GIDTIAOJOIN.
Material RevisionHistory(const frame::EngineConnection& connection, const ArticleRef& ref);

// The chapters of the interpretation work of the law, each a SyDetail link; the count is
// the number of the work's interpreted articles.
Material InterpretationChapters(const frame::EngineConnection& connection, const ArticleRef& ref);

// The interpretation of the article: its title, the article's text and the interpretation.
Material ArticleInterpretation(const frame::EngineConnection& connection, const ArticleRef& ref);

// The chapter `chapter_gid` of an interpretation work: its title and its text.
Material InterpretationChapter(const frame::EngineConnection& connection, std::string_view library,
                               std::int32_t chapter_gid);

}  // namespace lawsearch::record
