/*
 * Turns the counts stored in alf into HTML links to the material related to a law article.
 * ArticleLine needs a single alf search, while InterpretationSourceBlock walks from an item to its
 * chapter and article number, then to the laws linked to that chapter, and asks alf once per law
 * through SourceLines. Both routes end in CountLinks, which keeps the links with a positive count.
 * Each search result belongs to a ResultGuard in the scope that reads it, and a failed search or a
 * lack of links gives an empty string instead of an empty frame.
 */
#include "record/related_links.h"

#include <array>
#include <cstdio>

#include "catalogue/field_descriptor.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"

namespace lawsearch::record {
namespace {

// Count fields of alf and their links, filled with law Gid, article number and (where
// the link shows one) the count.
struct CountLink {
  std::string_view field;
  const char* format;
  // Must agree with the format: true needs three %d conversions, false exactly two, because
  // CountLinks chooses the argument list by this flag.
  bool shows_count = true;
};

// Table order is display order, and here chl4 comes before chl3, unlike in kSourceLinks. Each
// format starts with its own separator, so the joined links need no trimming.
constexpr std::array<CountLink, 9> kArticleLinks{{
    {"chl1", "&nbsp<a href=javascript:SFLC2(%d,%d,1,1)>法律%d篇</a>"},
    {"chl2", "&nbsp<a href=javascript:SFLC2(%d,%d,1,2)>行政法规%d篇</a>"},
    {"chl4", "&nbsp<a href=javascript:SFLC2(%d,%d,1,4)>司法解释%d篇</a>"},
    {"chl3", "&nbsp<a href=javascript:SFLC2(%d,%d,1,3)>部门规章%d篇</a>"},
    {"chl5", "&nbsp<a href=javascript:SFLC2(%d,%d,1,5)>其他规范性文件%d篇</a>"},
    {"lar", "&nbsp<a href=javascript:SFLC2(%d,%d,2,0)>地方法规%d篇</a>"},
    {"cas", "&nbsp<a href=javascript:SFLC2(%d,%d,3,0)>公报案例%d篇</a>"},
    {"fnl", "&nbsp<a href=javascript:SFLC2(%d,%d,4,0)>裁判文书%d篇</a>"},
    {"art", "&nbsp<a href=javascript:SFLC2(%d,%d,5,0)>法学文献%d篇</a>"},
}};

// Each format ends with the text of kSourceTail, which SourceLines cuts from the last link. The
// three entries marked false show no number, yet they still appear only when their count field is
// positive.
constexpr std::array<CountLink, 12> kSourceLinks{{
    {"Chl1", "<a href=javascript:SFLC2(%d,%d,1,1)>法律%d篇</a>&nbsp;"},
    {"Chl2", "<a href=javascript:SFLC2(%d,%d,1,2)>行政法规%d篇</a>&nbsp;"},
    {"Chl3", "<a href=javascript:SFLC2(%d,%d,1,3)>部门规章%d篇</a>&nbsp;"},
    {"Chl4", "<a href=javascript:SFLC2(%d,%d,1,4)>司法解释%d篇</a>&nbsp;"},
    {"Chl5", "<a href=javascript:SFLC2(%d,%d,1,5)>其他规范性文件%d篇</a>&nbsp;"},
    {"Lar", "<a href=javascript:SFLC2(%d,%d,2,0)>地方法规%d篇</a>&nbsp;"},
    {"Cas", "<a href=javascript:SFLC2(%d,%d,3,0)>最高法公报案例%d篇</a>&nbsp;"},
    {"Fnl", "<a href=javascript:SFLC2(%d,%d,4,0)>裁判文书%d篇</a>&nbsp;"},
    {"Art", "<a href=javascript:SFLC2(%d,%d,5,0)>相关论文%d篇</a>&nbsp;"},
    {"His", "<a href=javascript:SFLC2(%d,%d,7,0)>修订沿革</a>&nbsp;", false},
    {"Jin", "<a href=javascript:SFLC2(%d,%d,6,0)>实务指南</a>&nbsp;", false},
    {"Siy", "<a href=javascript:SFLC2(%d,%d,8,0)>条文释义</a>&nbsp;", false},
}};

constexpr std::string_view kCountLibrary = "alf";
constexpr std::string_view kItemLibrary = "syitem";
constexpr std::string_view kInterpretationLinks = "sylinklaw";
constexpr std::string_view kSourceTail = "&nbsp;";

// A printf format of the tables above, with its int arguments.
template <typename... Args>
std::string Formatted(const char* format, Args... args) {
  // The first call only measures. The buffer gets one byte more for the terminator snprintf
  // writes, and the final resize drops it again. The arguments must match the format's conversions
  // in number and type, as a format taken from a table is not checked at compile time.
  int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// Field `field` of record `record` of `result` in one read; empty on failure.
std::string FieldOf(engine::Engine& engine, engine::Handle result, std::string_view field, int record = 0) {
  std::string value;
  ReadRecordField(engine, result, catalogue::kKindChar, field, record, &value);
  return value;
}

// The links of `table` for the positive counts of record 0 of the alf set `result`.
template <std::size_t N>
std::string CountLinks(engine::Engine& engine, engine::Handle result, const std::array<CountLink, N>& table,
                       int law_gid, int article) {
  std::string links;
  for (const CountLink& link : table) {
    int count = frame::LeadingInt(FieldOf(engine, result, link.field));
    if (count <= 0) continue;
    // For law 12, article 5 and a chl1 count of 3, the kArticleLinks entry gives a call
    // SFLC2(12,5,1,1) with the text 法律3篇.
    links += link.shows_count ? Formatted(link.format, law_gid, article, count)
                              : Formatted(link.format, law_gid, article);
  }
  return links;
}

// The source lines of one law linked to the interpreted article: its title and article
// with the related-material links; empty when alf has no record of that article or no
// positive count.
std::string SourceLines(const frame::EngineConnection& connection, int law_gid, int article) {
  engine::Engine& engine = connection.engine();
  int count = 0;
  engine::Handle result = engine.SearchCounted(connection.m_hConnection, &count, kCountLibrary,
                                               Formatted("HtmGid=%d and Tiao=%d", law_gid, article));
  engine::ResultGuard release(engine, result);
  // The count is checked as well as the handle because the reads below take record 0, which an
  // empty set does not have.
  if (result == 0 || count <= 0) return {};
  const std::string title = FieldOf(engine, result, "HtmName");
  std::string links = CountLinks(engine, result, kSourceLinks, law_gid, article);
  if (links.empty()) return {};
  // Drops the separator after the last link. This relies on the empty check above: with no links
  // the subtraction would wrap around to a huge size.
  links.resize(links.size() - kSourceTail.size());
  return "　　<a href=javascript:SLC(" + std::to_string(law_gid) + "," + std::to_string(article) + ")>" + title +
         "&nbsp;第" + std::to_string(article) + "条</a><br>　　<font class='TiaoYin'>（相关资料:&nbsp;" + links +
         "）</font><br>";
}

}  // namespace

std::string ArticleLine(const frame::EngineConnection& connection, std::string_view /*library*/, std::int32_t law_gid,
                        int article) {
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection.m_hConnection, &info, kCountLibrary,
                                        Formatted("htmgid=%d and tiao=%d", law_gid, article), "");
  engine::ResultGuard release(engine, result);
  if (result == 0) return {};
  std::string links = CountLinks(engine, result, kArticleLinks, law_gid, article);
  if (links.empty()) return {};
  return "<font class='TiaoYin'>（相关资料:" + links + "）</font>";
}

std::string InterpretationSourceBlock(const frame::EngineConnection& connection, std::string_view library,
                                      std::int32_t item_gid) {
  engine::Engine& engine = connection.engine();
  // Both an empty name and "siy" are mapped to the item library here, and any other name is
  // searched as given.
  const std::string_view items = library.empty() || library == "siy" ? kItemLibrary : library;
  int chapter = 0;
  int article = 0;
  {
    // The inner scope releases the item's result set before the link search starts, so only the
    // chapter and article numbers outlive it.
    engine::ResultInfo info;
    engine::Handle result =
        engine.Search(connection.m_hConnection, &info, items, Formatted("唯一标志=%d", item_gid), "");
    engine::ResultGuard release(engine, result);
    if (result == 0 || info.records <= 0) return {};
    chapter = frame::LeadingInt(FieldOf(engine, result, "TGid"));
    article = frame::LeadingInt(FieldOf(engine, result, "ItemNum"));
  }
  // Without a positive chapter number there is no key for the SYGid search, so the block stays
  // empty.
  if (chapter <= 0) return {};

  engine::ResultInfo info;
  engine::Handle links = engine.Search(connection.m_hConnection, &info, kInterpretationLinks,
                                       Formatted("SYGid=%d", chapter), "-LawDate");
  engine::ResultGuard release(engine, links);
  if (links == 0) return {};
  std::string block;
  // The link set stays open during the loop, while SourceLines opens and releases an alf set of
  // its own for each law. Every law is paired with the same article number, the item's ItemNum,
  // and a law without positive counts adds nothing to the block.
  for (int i = 0; i < info.records; ++i) {
    block += SourceLines(connection, frame::LeadingInt(FieldOf(engine, links, "LawGid", i)), article);
  }
  // The heading is added only when at least one law produced lines, so it never stands alone.
  if (block.empty()) return {};
  return "<br>出自：<br>" + block;
}

}  // namespace lawsearch::record
