// ShowAjaxItem: one article of a law as an HTML fragment for a pop-up of the record
// pages, or, without that article, the law's field table with its related-material
// line. Its links call the pop-up variants of the page functions, so that a pop-up
// opens no further pop-ups.
#include <span>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "record/article_cut.h"
#include "record/field_table.h"
#include "record/pages/record_html.h"
#include "record/pages/record_pages.h"
#include "record/related_links.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kBadParameter = "参数错误";
constexpr std::string_view kNothingFound = "没有找到对应的内容!";

struct Rewrite {
  std::string_view find;
  std::string_view replace;
};

// Only the law-level fragment (the field table) carries these links.
constexpr Rewrite kLawLevelRewrites[] = {
    {"DispEnglishContent", "DispEnglishContent3"},
    {"SearchListField", "SearchListField3"},
};
constexpr Rewrite kAlwaysRewrites[] = {
    {"SFLC2", "SFLC3"},
    {"SLC", "SLC3"},
    {"AJI", "AJI_Stop"},
};

void ApplyRewrites(std::span<const Rewrite> rewrites, std::string* fragment) {
  for (const Rewrite& r : rewrites) *fragment = text::ReplaceAll(*fragment, r.find, r.replace);
}

// An article number given as digits; a number of any other form is none.
bool IsArticleNumber(std::string_view tiao) {
  return tiao.find_first_not_of("0123456789") == std::string_view::npos;
}

// The law as a whole: its field table with plain rows and its related-material line.
std::string LawFragment(const frame::SearchExtension& ext, std::string_view db, std::int32_t gid) {
  std::string table = FieldTable(ext, db, gid);
  if (table.empty()) return std::string(kNothingFound);
  table = text::ReplaceAll(table, "<TR class=\"top-td5\">", "<TR>");
  table = text::ReplaceAll(table, "<TR class=\"left-beijing\">", "<TR bgcolor=\"#DFE6EE\">");
  table += "<br>";
  table += ArticleLine(ext.m_engine, db, gid, 0);
  ApplyRewrites(kLawLevelRewrites, &table);
  return table;
}

}  // namespace

void ShowAjaxItem(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  std::string db = frame::GetWholeQueryParam("Db", query);
  const std::int32_t gid = frame::DigitsToInt(frame::GetWholeQueryParam("Gid", query));
  const std::string tiao = frame::GetWholeQueryParam("TiaoNum", query);
  if (db.empty()) db = catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));
  if (gid == 0 || !IsArticleNumber(tiao)) {
    ctx.Write(kBadParameter);
    return;
  }
  if (catalogue::FindLibrary(db) == nullptr) {
    ctx.Write(kNothingFound);
    return;
  }

  std::string fragment;
  const std::int32_t article = frame::DigitsToIntClamped(tiao);
  if (article > 0) {
    std::string law_text = UnmarkedRecordText(ext, db, gid);
    InsertLineBreaks(&law_text);
    fragment = CutArticle(law_text, article);
  }
  if (fragment.empty()) {
    fragment = LawFragment(ext, db, gid);
    if (fragment == kNothingFound) {
      ctx.Write(fragment);
      return;
    }
  }
  ApplyRewrites(kAlwaysRewrites, &fragment);
  ctx.Write(fragment);
}

}  // namespace lawsearch::record
