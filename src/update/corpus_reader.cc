/*
 * Turns a corpus directory into import records in two stages. ListCorpus walks the tree and lets
 * ClassifyCorpusPath judge each file by its path alone, giving library, level, category and, where
 * the folders tell, the issuing body. ReadCorpusText then takes such a CorpusFile with the file's
 * UTF-8 content, converts and parses it, fills in what only the text can tell, and notes the codes
 * the record uses. Matching is done on GBK strings, while paths stay as they were found because
 * they serve as record keys.
 */
#include "update/corpus_reader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/convert.h"
#include "text/find.h"
#include "update/law_text.h"
#include "update/law_text_html.h"
#include "update/space_folding.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;

// Folders of national laws by branch of law.
constexpr std::string_view kLawFolders[] = {"宪法", "宪法相关法", "民法典", "民法商法", "行政法", "经济法",
                                            "社会法", "刑法", "诉讼与非诉讼程序法", "其他"};

// Levels of local texts by folder. Autonomous, separate and special-zone regulations are
// local legislation: they share 地方性法规's level, so the classified local list counts them
// there and not under a category of another kind.
struct LocalKind {
  std::string_view folder;
  std::string_view level;
};
// ClassifyCorpusPath compares the level with "XO08" to tell government rules from congress
// regulations, so a change to that value must be made in both places.
constexpr LocalKind kLocalKinds[] = {
    {"地方性法规", "XM07"}, {"地方政府规章", "XO08"}, {"自治条例", "XM07"},
    {"单行条例", "XM07"},   {"经济特区法规", "XM07"},
};

// Empty parts are dropped, so doubled, leading or trailing slashes do no harm. A byte search is
// sound on GBK text because the second byte of a GBK character is never as low as '/'.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) parts.emplace_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// "公司法(2018-10-26).md" → "2018.10.26"; empty without a date.
std::string VersionDate(std::string_view name) {
  // The date with its parentheses takes 12 bytes and ".md" 3, so 16 demands at least one byte of
  // name before them.
  if (name.size() < 16 || name.substr(name.size() - 3) != ".md") return {};
  std::string_view tail = name.substr(name.size() - 15, 12);  // (YYYY-MM-DD)
  if (tail[0] != '(' || tail[11] != ')' || tail[5] != '-' || tail[8] != '-') return {};
  // Only the shape is tested, digits at these places; a month of 13 would pass.
  for (int i : {1, 2, 3, 4, 6, 7, 9, 10}) {
    if (tail[i] < '0' || tail[i] > '9') return {};
  }
  std::string date(tail.substr(1, 10));
  date[4] = '.';
  date[7] = '.';
  return date;
}

// Joined codes get their outer marks here: "A#B" becomes "#A#B#", so each code stands between two
// marks. An empty code stays empty rather than becoming "##".
std::string ListValue(std::string_view code) { return code.empty() ? std::string() : "#" + std::string(code) + "#"; }

// The 类别 code of a branch of law: its place among the folders of national laws ("01"
// 宪法 ... "10" 其他); empty for any other folder.
std::string BranchCode(std::string_view folder) {
  const auto* at = std::find(std::begin(kLawFolders), std::end(kLawFolders), folder);
  if (at == std::end(kLawFolders)) return {};
  // The code is the position, so inserting or reordering folders in kLawFolders changes the codes
  // of those after them. 其他 at index 9 gives n = 10, hence "1" and "0".
  std::size_t n = static_cast<std::size_t>(at - std::begin(kLawFolders)) + 1;
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

// The top folder picks the library and level. For national laws and judicial interpretations
// body_code stays empty here, since ReadCorpusText finds the body in the text.
bool ClassifyCorpusPath(const std::string& relative_path, CorpusFile* file) {
  // Folder names are matched as GBK, as the texts are.
  std::vector<std::string> parts = SplitPath(text::Utf8ToGbk(relative_path).text);
  if (parts.size() < 2) return false;
  const std::string& name = parts.back();
  if (name.size() < 4 || name.substr(name.size() - 3) != ".md" || name == "_index.md") return false;
  *file = CorpusFile{};
  // From here on a false return can leave *file partly filled, so it is meaningful only when the
  // result is true.
  file->path = relative_path;
  file->version_date = VersionDate(name);
  const std::string& top = parts[0];
  if (std::find(std::begin(kLawFolders), std::end(kLawFolders), top) != std::end(kLawFolders)) {
    file->library = "chl";
    file->level = "XA01";
    file->category = top;
  } else if (top == "行政法规") {
    file->library = "chl";
    file->level = "XC02";
    file->body_code = BodyCodeFor("国务院");
  } else if (top == "司法解释") {
    file->library = "chl";
    file->level = "XG04";
  } else if (top == "部门规章") {
    file->library = "chl";
    file->level = "XE03";
    // parts[1] is a folder only when there are three parts or more; with two it is the file name
    // itself.
    if (parts.size() > 2) file->body_code = BodyCodeFor(parts[1]);
  } else if (top == "DLC") {
    // DLC/<province>地方法规/<kind>/<place>/<file>
    if (parts.size() < 4) return false;
    file->library = "lar";
    file->level = "XK06";
    // A kind folder missing from the table keeps the general level XK06 set above.
    for (const LocalKind& kind : kLocalKinds) {
      if (parts[2] == kind.folder) file->level = kind.level;
    }
    std::string province = ProvinceCode(parts[1]);
    // Local regulations come from the people's congress, government rules from the government.
    if (!province.empty()) file->body_code = province + (file->level == "XO08" ? "2" : "1");
  } else if (top == "案例") {
    if (parts.size() < 3) return false;
    file->library = "cas";
    file->category = parts[1];
  } else {
    return false;
  }
  return true;
}

CorpusRecord ReadCorpusText(const CorpusFile& file, std::string_view utf8) {
  CorpusRecord result;
  // Folding comes before the conversion, so folded spaces are counted apart from characters that
  // GBK cannot hold.
  FoldedText folded = FoldSpaces(text::WithoutByteOrderMark(utf8));
  result.folded = std::move(folded.folded);
  text::Converted gbk = text::Utf8ToGbk(folded.text, text::kGbkReplacement, &result.unmapped);
  result.replaced = gbk.replaced;
  LawText text = ParseLawText(gbk.text);
  ImportRecord& r = result.record;
  r.library = file.library;
  r.key = file.path;
  r.title = text.title;
  if (r.title.empty()) {
    // No title line: the file name without its date and extension.
    std::string name = text::Utf8ToGbk(fs::path(file.path).stem().string()).text;
    // Cuts at the last parenthesis, so "A(B)(2018-10-26)" keeps "A(B)". A parenthesis at position
    // 0 is left alone, as cutting there would leave an empty title.
    std::size_t paren = name.rfind('(');
    r.title = paren != std::string::npos && paren > 0 ? name.substr(0, paren) : name;
  }
  // A date in the file name wins over the dates found in the text.
  r.date = !file.version_date.empty() ? file.version_date : text.issue_date;
  r.version_date = file.version_date.empty() ? text.latest_date : file.version_date;
  // Keeps version_date from falling before date. Strings compare like dates in the year-first
  // dotted form, and an empty version_date sorts lowest, so it takes the value of date.
  if (r.version_date < r.date) r.version_date = r.date;
  r.level = file.level;
  r.versioned = file.library != "cas";
  bool law = file.library != "cas";
  std::string html = LawTextHtml(text, law);
  // Citations are looked for in the body only: the info lines name amending acts.
  std::string body;
  for (const std::string& line : text.body_lines) {
    body += line;
    body += '\n';
  }
  r.cite_text = std::move(body);

  if (law) {
    std::string body_code = file.body_code;
    // Only the first info line is consulted for the issuing body; later ones may name other acts.
    std::string info = text.info_lines.empty() ? std::string() : text.info_lines.front();
    if (file.level == "XA01") {
      body_code = BodyCodeFor(text::Find(info, "常务委员会") != std::string_view::npos ? "全国人民代表大会常务委员会"
                                                                                : "全国人民代表大会");
    } else if (file.level == "XG04") {
      // The title is searched along with the info line, so a court named in either place counts.
      std::string named = info + r.title;
      std::string court = text::Find(named, "最高人民法院") != std::string_view::npos ? BodyCodeFor("最高人民法院") : "";
      std::string procuracy = text::Find(named, "最高人民检察院") != std::string_view::npos ? BodyCodeFor("最高人民检察院") : "";
      // With neither body named the Supreme People's Court is assumed, which keeps the next line
      // from yielding an empty code on that account.
      if (court.empty() && procuracy.empty()) court = BodyCodeFor("最高人民法院");
      // One body gives its own code; both give court, "#", procuracy, in that order whichever the
      // text names first.
      body_code = court.empty() ? procuracy : procuracy.empty() ? court : court + "#" + procuracy;
    } else if (file.level == "XC02" && text::Find(info, "中央军事委员会") != std::string_view::npos) {
      body_code = BodyCodeFor("国务院") + "#" + BodyCodeFor("中央军事委员会");
    }
    std::string branch = BranchCode(file.category);
    r.fields = {
        {"法规标题", r.title},
        {"类别", ListValue(branch)},
        {"发文字号", text.document_number},
        {"发布部门", ListValue(body_code)},
        {"发布日期", r.date},
        {"实施日期", text.effect_date},
        {"效力级别", ListValue(file.level)},
        {"全文", html},
    };
    result.codes.Use(file.library, "xiaoli_id", file.level, FixedCodeText("xiaoli_id", file.level));
    result.codes.Use(file.library, "sort_id", branch, file.category);
    // Takes the joined string apart again so that each code stored in 发布部门 is also registered:
    // "A#B" calls UseBody for "A", then "B". An empty body_code registers nothing.
    std::size_t pos = 0;
    while (pos < body_code.size()) {
      std::size_t end = body_code.find('#', pos);
      if (end == std::string::npos) end = body_code.size();
      UseBody(&result.codes, file.library, body_code.substr(pos, end - pos));
      pos = end + 1;
    }
  } else {
    // Cases: the category is the topic folder; its code is assigned by the importer.
    r.fields = {
        {"案例标题", r.title},
        {"类别", file.category},  // replaced by "#code#" once the code is known
        {"终审日期", text.issue_date},
        {"全文", html},
    };
  }
  return result;
}

bool ListCorpus(const std::string& dir, CorpusListing* listing, std::string* error) {
  std::error_code ec;
  // Directories without read permission are passed over instead of ending the walk.
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    *error = "cannot read " + dir + ": " + ec.message();
    return false;
  }
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) {
      *error = "cannot read " + dir + ": " + ec.message();
      return false;
    }
    if (!it->is_regular_file(ec)) continue;
    // The generic form has forward slashes on every platform, which SplitPath relies on, and the
    // path relative to dir makes the corpus's top folder the first part.
    std::string relative = fs::relative(it->path(), dir, ec).generic_string();
    CorpusFile file;
    if (ClassifyCorpusPath(relative, &file)) {
      listing->files.push_back(std::move(file));
    } else if (it->path().extension() == ".md" && it->path().filename() != "_index.md") {
      // Counts Markdown files that fit no known folder; index pages and files of other types are
      // left out of the count.
      ++listing->skipped;
    }
  }
  // Directory iteration has no specified order; sorting by path makes the listing the same from
  // run to run.
  std::sort(listing->files.begin(), listing->files.end(),
            [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
  return true;
}

}  // namespace lawsearch::update
