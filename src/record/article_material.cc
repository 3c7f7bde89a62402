/*
 * Builds the HTML and the count for material attached to a law article: practice guides, revision
 * history and interpretations. Guides and history are found directly by a key made of law and
 * article number. Interpretations take two steps: the law's gid leads to the gid of a work, which
 * then selects that work's items or chapters. A single chapter is read by its own gid. Searches go
 * through a scoped result set, so its fields must be read while that object lives.
 */
#include "record/article_material.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/field_descriptor.h"
#include "catalogue/sort_order.h"
#include "engine/result_guard.h"
#include "record/field_readers.h"
#include "record/field_table_cells.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

// The guide and history libraries are defaults for requests that name none. Items and links are
// read from their fixed libraries even when the reference names another.
constexpr std::string_view kGuideLibrary = "jin";
constexpr std::string_view kHistoryLibrary = "his";
constexpr std::string_view kItemLibrary = "syitem";
constexpr std::string_view kChapterLibrary = "sychapter";
constexpr std::string_view kWorkLinks = "sylinklaw";

constexpr std::string_view kGuideSeparator = "<hr size=1>";
constexpr std::string_view kVersionSeparator = "#@";
constexpr std::string_view kLineBreak = "<br>";
// A row is kRowOpen, one of the cell openings below, the content, then kRowClose, which closes the
// cell as well as the row.
constexpr std::string_view kRowOpen = "<TR class=\"top-td5\">";
constexpr std::string_view kRowClose = "</td></TR>\r\n";
constexpr std::string_view kTitleCell = "<td><span class=\"font_RecordAll\">释义标题</span>：";
constexpr std::string_view kArticleCell = "<td><span class=\"font_RecordAll\">法条内容</span>：<br>";
constexpr std::string_view kInterpretationCell = "<td><span class=\"font_RecordAll\">释义内容</span>：<br>";
// The same heading as the cell above but without "<td>", for text placed after the table.
constexpr std::string_view kInterpretationHeading = "<span class=\"font_RecordAll\">释义内容</span>：<br>";
constexpr std::string_view kChapterListOpen =
    "<TABLE width=\"95%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n";

std::string_view Or(std::string_view library, std::string_view fallback) {
  return library.empty() ? fallback : library;
}

// A result set searched with the library's default sort, released with the scope.
class Found {
 public:
  // Members are initialised in the order of their declaration, not of this list: info_ must exist
  // before Search fills it, and release_ comes last because it needs both the engine and the
  // handle. Reordering the declarations would break this.
  Found(const frame::EngineConnection& connection, std::string_view library, const std::string& expression)
      : engine_(connection.engine()),
        result_(engine_.Search(connection.m_hConnection, &info_, library, expression,
                               catalogue::DefaultSort(library, connection))),
        release_(engine_, result_) {}

  bool ok() const { return result_ != 0; }
  // A failed search and a negative record count both read as 0, so loops over the records need no
  // check of their own.
  int records() const { return result_ == 0 ? 0 : std::max(info_.records, 0); }

  // Field `column` of record `record` read as `kind` says (text fields whole); empty
  // when it cannot be read.
  std::string Field(std::string_view column, int record = 0, std::string_view kind = catalogue::kKindChar) const {
    std::string value;
    ReadRecordField(engine_, result_, kind, column, record, &value);
    return value;
  }
  std::string Text(std::string_view column, int record = 0) const {
    return Field(column, record, catalogue::kKindText);
  }

 private:
  engine::Engine& engine_;
  engine::ResultInfo info_;
  engine::Handle result_;
  engine::ResultGuard release_;
};

// For law 12 and article 5 on GidTiaoJoin this gives (GidTiaoJoin=%\@12#5\@%). The marks on both
// sides keep 12#5 from also matching 112#5 or 12#50.
std::string JoinExpression(std::string_view column, const ArticleRef& ref) {
  return "(" + std::string(column) + "=%\\@" + std::to_string(ref.law_gid) + "#" + std::to_string(ref.article) +
         "\\@%)";
}

std::string WithoutMarks(std::string_view text) { return text::ReplaceAll(text, "@@", ""); }

// The Gid (as stored) of the interpretation work that explains law `law_gid`; empty when
// there is none.
std::string WorkOfLaw(const frame::EngineConnection& connection, std::int32_t law_gid) {
  // Only the first link in the library's default sort is used when a law has several.
  Found links(connection, kWorkLinks, "LawGid=" + std::to_string(law_gid));
  if (links.records() <= 0) return {};
  return links.Field("SYGid");
}

}  // namespace

Material PracticeGuides(const frame::EngineConnection& connection, const ArticleRef& ref) {
  Found guides(connection, Or(ref.library, kGuideLibrary), JoinExpression("GidTiaoJoin", ref));
  Material out;
  for (int i = 0; i < guides.records(); ++i) {
    // The separator goes before every guide but the first, so it stands only between guides.
    if (i > 0) out.html += kGuideSeparator;
    out.html += guides.Text("全文", i);
  }
  out.count = guides.records();
  return out;
}

Material RevisionHistory(const frame::EngineConnection& connection, const ArticleRef& ref) {
  Found history(connection, Or(ref.library, kHistoryLibrary), JoinExpression("GIDTIAOJOIN", ref));
  Material out;
  for (int i = 0; i < history.records(); ++i) {
    const std::string pairs = history.Text("GIDTIAOJOIN", i);
    // The count is of law#article pairs, not of records: a matching record whose column holds two
    // pairs adds 2.
    out.count += static_cast<int>(std::count(pairs.begin(), pairs.end(), '#'));
    out.html += text::ReplaceAll(history.Text("LINKCONTENT", i), kVersionSeparator, kLineBreak);
  }
  return out;
}

Material InterpretationChapters(const frame::EngineConnection& connection, const ArticleRef& ref) {
  const std::string work = WorkOfLaw(connection, ref.law_gid);
  if (work.empty()) return {};
  int items = 0;
  {
    // Only the number of items is needed, so this inner scope releases their result set before the
    // chapters are searched.
    Found found(connection, kItemLibrary, "TGid=" + work);
    if (!found.ok()) return {};
    items = found.records();
  }
  Found chapters(connection, kChapterLibrary, "TGid=" + work);
  // A failed search gives empty material, while a search without chapters still gives an empty
  // table together with the item count.
  if (!chapters.ok()) return {};
  const std::string law_library = catalogue::LibraryFromGid(static_cast<std::uint32_t>(ref.law_gid));
  Material out;
  out.html = kChapterListOpen;
  for (int i = 0; i < chapters.records(); ++i) {
    const std::string gid = chapters.Field("Gid", i);
    const std::string name = chapters.Field("Name", i);
    // A row needs both values: the gid is the last argument of the link's script call and the name
    // is its visible text.
    if (gid.empty() || name.empty()) continue;
    out.html += "<TR class=\"top-td5\"><td><a href=\"javascript:SyDetail(this,'" + law_library + "'," +
                std::to_string(ref.law_gid) + "," + gid + ")\">" + name + "</a></td></TR>\r\n";
  }
  out.html += "</TABLE>";
  // The count is of the work's items, although the HTML lists its chapters.
  out.count = items;
  return out;
}

Material ArticleInterpretation(const frame::EngineConnection& connection, const ArticleRef& ref) {
  const std::string work = WorkOfLaw(connection, ref.law_gid);
  if (work.empty()) return {};
  Found item(connection, kItemLibrary, "(TGid=" + work + ") and (ItemNum=" + std::to_string(ref.article) + ")");
  // Covers a failed search as well as an article without an interpretation. When several items
  // match, the count includes them all but the HTML shows the first.
  if (item.records() <= 0) return {};
  Material out;
  out.count = item.records();
  out.html.append(kFieldTableOpen)
      .append(kRowOpen)
      .append(kTitleCell)
      .append(item.Field("Name"))
      .append(item.Field("CTitle"))
      .append(kRowClose)
      .append(kRowOpen)
      .append(kArticleCell)
      .append(WithoutMarks(item.Text("ItemContent")))
      .append(kRowClose)
      .append("</TABLE>")
      .append(kInterpretationHeading)
      .append(WithoutMarks(item.Text("全文")));
  return out;
}

// `chapter_gid` is the Gid that InterpretationChapters writes into its links, so neither the law
// nor its work is looked up. Unlike ArticleInterpretation, the interpretation text sits in a table
// row here.
Material InterpretationChapter(const frame::EngineConnection& connection, std::string_view library,
                               std::int32_t chapter_gid) {
  Found chapter(connection, Or(library, kChapterLibrary), "Gid=" + std::to_string(chapter_gid));
  if (chapter.records() <= 0) return {};
  Material out;
  out.count = chapter.records();
  out.html.append(kFieldTableOpen)
      .append(kRowOpen)
      .append(kTitleCell)
      .append(chapter.Field("Name"))
      .append(kRowClose)
      .append(kRowOpen)
      .append(kInterpretationCell)
      .append(WithoutMarks(chapter.Text("Content")))
      .append(kRowClose)
      .append("</TABLE>");
  return out;
}

}  // namespace lawsearch::record
