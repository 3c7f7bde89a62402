// ShowSlcResult: the material of one article of a law, by the material library Db:
// practice guides (jin), revision history (his), the interpretation (siy: the article's,
// or with no article the chapters of the work) or one chapter of the work (sychapter).
#include <string>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "frame/page_script.h"
#include "frame/page_template.h"
#include "frame/query_params.h"
#include "frame/text_routines.h"
#include "record/article_material.h"
#include "record/field_readers.h"
#include "record/pages/material_pages.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kUnknownMaterial = "没有这类条文资料：可查看实务指南、修订沿革或条文释义。";
constexpr std::string_view kBadArticle = "条文序号应为数字。";
constexpr std::string_view kBadGid = "法规或章节的标志应为数字。";

// Whether `text` is a number DigitsToInt reads as written: digits only (empty: 0).
bool PlainNumber(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<name> = "<value>"" and CR LF, the value escaped for a script string.
std::string Line(std::string_view name, std::string_view value) {
  return std::string(name) + " = " + frame::QuotedScriptString(value) + "\r\n";
}

// The law's library: the Gid's own when Lib is empty, and for chl when the Gid's
// decimal text starts with 168 or 169.
std::string LawLibrary(std::string lib, std::string_view gid_text, std::int32_t gid) {
  if (lib.empty() || (lib == "chl" && (gid_text.starts_with("168") || gid_text.starts_with("169")))) {
    return catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid));
  }
  return lib;
}

bool IsMaterialLibrary(std::string_view db) {
  return db == "jin" || db == "his" || db == "siy" || db == "sychapter";
}

// The material of library `db` (one of IsMaterialLibrary's) for article `tiao` of law
// `gid`, or for chapter `chapter` of its interpretation work.
Material BuildMaterial(const frame::EngineConnection& connection, std::string_view db, std::int32_t gid,
                       std::int32_t tiao, std::int32_t chapter) {
  if (db == "jin") return PracticeGuides(connection, {.library = db, .law_gid = gid, .article = tiao});
  if (db == "his") return RevisionHistory(connection, {.library = db, .law_gid = gid, .article = tiao});
  if (db == "sychapter") return InterpretationChapter(connection, db, chapter);
  const ArticleRef interpretation{.library = "", .law_gid = gid, .article = tiao};
  return tiao > 0 ? ArticleInterpretation(connection, interpretation) : InterpretationChapters(connection, interpretation);
}

}  // namespace

void ShowSlcResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const std::string query = frame::DecodeRawQuery(raw);
  auto param = [&](std::string_view name) { return frame::GetWholeQueryParam(name, query); };
  const std::string db = param("Db");
  const std::string gid_text = param("Gid");
  const std::string tiao_text = param("Tiao");
  const std::string cgid_text = param("CGid");
  const std::int32_t gid = frame::DigitsToInt(gid_text);
  const std::int32_t tiao = frame::DigitsToInt(tiao_text);
  const std::string lib = LawLibrary(param("Lib"), gid_text, gid);

  // A number with other characters would be read as another number (DigitsToInt counts
  // them as 0: "12a" is 120), so it shows no material and says why.
  std::string error;
  if (!PlainNumber(tiao_text)) error = kBadArticle;
  if (!PlainNumber(gid_text) || (db == "sychapter" && !PlainNumber(cgid_text))) error = kBadGid;

  // A bad Gid names no law: no title of another one.
  const std::string title = PlainNumber(gid_text) ? ReadFieldByGid(ext.m_engine, gid, "name") : std::string();
  Material material;
  if (!IsMaterialLibrary(db)) {
    error = kUnknownMaterial;
  } else if (error.empty()) {
    material = BuildMaterial(ext.m_engine, db, gid, tiao, frame::DigitsToInt(cgid_text));
  }

  std::string script = Line("m_CurLib", db);
  script += Line("m_Lib", lib);
  script += Line("m_Gid", std::to_string(gid));
  script += Line("m_Tiao", std::to_string(tiao));
  script += Line("m_HtmName", title);
  script += Line("m_ResultNum", std::to_string(material.count));
  if (!error.empty()) script += Line("m_ErrorInfo", error);
  ctx.Write(frame::BuildRecordPage(frame::TemplatePath(ext, "ShowSlcResult.asp"), script, material.html));
}

}  // namespace lawsearch::record
