/*
 * Maps codes to display texts through constant tables and keeps the codes in use per library and
 * field. Records reach a CodeBook through Use, directly or by way of UseBody and Merge.
 * ListFieldsJs writes the book one item to a line, and ParseListFieldsJs relies on that line
 * layout, so the two must change together. An import reads the old file, drops its own libraries
 * with WithoutLibraries and merges its new codes in.
 */
#include "update/code_book.h"

#include <array>
#include <utility>

#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::update {
namespace {

// The views point at string literals, so texts returned from these tables stay valid for the whole
// run.
struct Code {
  std::string_view code;
  std::string_view text;
};

// LevelGroup repeats the first four codes; a level added here counts as group 5 until it is named
// there.
constexpr std::array kLevels = {
    Code{"XA01", "法律"},         Code{"XC02", "行政法规"},     Code{"XE03", "部门规章"},
    Code{"XG04", "司法解释"},     Code{"XK06", "其他规范性文件"}, Code{"XM07", "地方性法规"},
    Code{"XO08", "地方政府规章"}, Code{"XP08", "地方规范性文件"}, Code{"XP09", "地方司法文件"},
};

constexpr std::array kValidity = {Code{"01", "现行有效"}, Code{"02", "已被修改"}, Code{"03", "失效"}};

// National bodies, most specific name first (the first one named in a text wins).
constexpr std::array kBodies = {
    Code{"102", "全国人民代表大会常务委员会"},
    Code{"101", "全国人民代表大会"},
    Code{"202", "中央军事委员会"},
    Code{"201", "国务院"},
    Code{"301", "最高人民法院"},
    Code{"302", "最高人民检察院"},
    Code{"401", "人力资源社会保障部"},
    Code{"402", "公安部"},
    Code{"403", "国家安全部"},
    Code{"404", "市场监督管理总局"},
    Code{"405", "司法部"},
    Code{"406", "财政部"},
    Code{"407", "教育部"},
    Code{"408", "商务部"},
};

struct Place {
  // Three characters, the part PlaceOf compares with a four-character body code.
  std::string_view code;
  std::string_view folder;  // as the corpus folders name it
  std::string_view name;
};

constexpr std::array kProvinces = {
    Place{"501", "北京", "北京市"}, Place{"502", "上海", "上海市"}, Place{"503", "重庆", "重庆市"},
    Place{"504", "广东", "广东省"}, Place{"505", "浙江", "浙江省"}, Place{"506", "山东", "山东省"},
    Place{"507", "河南", "河南省"}, Place{"508", "天津", "天津市"}, Place{"509", "江苏", "江苏省"},
    Place{"510", "四川", "四川省"},
};

// The items of the case form's data-source chooser (getfrom) and of its selection
// chooser (JXAL): the conditions of each item are the form expression builder's.
constexpr std::array kSourceItems = {
    Code{"11", "最高人民法院公报"},   Code{"12", "人民法院案例选"},   Code{"13", "中国审判案例要览"},
    Code{"14", "刑事审判参考"},       Code{"15", "民事审判指导与参考"}, Code{"16", "行政执法与行政审判"},
    Code{"17", "人民司法"},           Code{"18", "法院网站"},         Code{"19", "其他审判刊物"},
    Code{"21", "最高人民法院裁判文书"}, Code{"22", "地方法院裁判文书"}, Code{"23", "其他来源"},
    Code{"99", "经典案例评析"},
};
constexpr std::array kSelectionItems = {
    Code{"01", "公报案例"},     Code{"02", "案例选"},       Code{"03", "审判案例要览"}, Code{"04", "刑事审判参考"},
    Code{"05", "民事审判指导"}, Code{"06", "刑事精选案例"}, Code{"07", "经典案例"},
};

template <std::size_t N>
std::string_view TextOf(const std::array<Code, N>& codes, std::string_view code) {
  for (const Code& c : codes) {
    if (c.code == code) return c.text;
  }
  return {};
}

// The place of a local body's code (a province code and one more digit).
const Place* PlaceOf(std::string_view body_code) {
  // The exact length keeps a bare place code such as 501 from passing as a body; 5022 finds 502,
  // 上海市. The fourth character is not checked.
  if (body_code.size() != 4) return nullptr;
  for (const Place& p : kProvinces) {
    if (body_code.starts_with(p.code)) return &p;
  }
  return nullptr;
}

}  // namespace

// The field selects the table, because codes repeat between them: 01 is 现行有效 for shixiao_id but
// 公报案例 for JXAL. Local body codes are not in these tables; LocalBodyText builds their names.
std::string_view FixedCodeText(std::string_view field, std::string_view code) {
  if (field == "xiaoli_id") return TextOf(kLevels, code);
  if (field == "shixiao_id") return TextOf(kValidity, code);
  if (field == "fdep_id") return TextOf(kBodies, code);
  if (field == "getfrom") return TextOf(kSourceItems, code);
  if (field == "JXAL") return TextOf(kSelectionItems, code);
  return {};
}

int LevelGroup(std::string_view level) {
  if (level == "XA01") return 1;
  if (level == "XC02") return 2;
  if (level == "XE03") return 3;
  if (level == "XG04") return 4;
  return 5;
}

std::string BodyCodeFor(std::string_view name) {
  // Table order decides, not the position in the text: 公安部 named ahead of 国务院 still gives 201.
  // 全国人民代表大会常务委员会 also contains the name of 101, which is why 102 is tried first.
  for (const Code& c : kBodies) {
    if (text::Find(name, c.text) != std::string_view::npos) return std::string(c.code);
  }
  return {};
}

std::string ProvinceCode(std::string_view province) {
  for (const Place& p : kProvinces) {
    // Matching a prefix accepts both 北京 and 北京市.
    if (province.starts_with(p.folder)) return std::string(p.code);
  }
  return {};
}

std::string LocalBodyText(std::string_view code) {
  const Place* place = PlaceOf(code);
  if (place == nullptr) return {};
  // Any last character other than 2 gives the standing committee. PlaceOf has already ensured that
  // the code is not empty.
  return std::string(place->name) + (code.back() == '2' ? "人民政府" : "人民代表大会常务委员会");
}

void UseBody(CodeBook* book, std::string_view library, std::string_view code) {
  if (const Place* place = PlaceOf(code)) {
    // For 5011 this records 501 as 北京市, and the next line adds 5011 as 北京市人民代表大会常务委员会.
    book->Use(library, "fdep_id", place->code, place->name);
    book->Use(library, "fdep_id", code, LocalBodyText(code));
  } else {
    // An unknown code has an empty text here, which Use ignores.
    book->Use(library, "fdep_id", code, FixedCodeText("fdep_id", code));
  }
}

void CodeBook::Use(std::string_view library, std::string_view field, std::string_view code,
                   std::string_view text) {
  // Checked before the maps are touched, so a rejected entry leaves no empty library or field
  // behind.
  if (code.empty() || text.empty()) return;
  // The first text recorded for a code stays; later ones, including those from Merge, do not
  // replace it.
  entries_[std::string(library)][std::string(field)].try_emplace(std::string(code), text);
}

void CodeBook::Merge(const CodeBook& other) {
  for (const auto& [library, fields] : other.entries_) {
    for (const auto& [field, codes] : fields) {
      for (const auto& [code, text] : codes) Use(library, field, code, text);
    }
  }
}

std::string ListFieldsJs(const CodeBook& book) {
  // The readers cut a library section at its first "}" and a field entry at its first
  // "]", and take a display text as the rest of the code's line without commas, blanks
  // and quotes; so texts must not carry those characters or line breaks.
  auto clean = [](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += text::CharLength(text, i)) {
      std::size_t n = text::CharLength(text, i);
      // The second byte of a GBK character can equal a backslash, bracket or brace, so only
      // single-byte characters are tested. Dropping such a byte would break the character.
      if (n == 1 && std::string_view(",\"'{}[] \t\r\n\\").find(text[i]) != std::string_view::npos) continue;
      out.append(text.substr(i, n));
    }
    return out;
  };
  // This line ends in " {" rather than ":{", so ParseListFieldsJs does not take it for a library.
  std::string js = "var ListFields = {\n";
  bool first_library = true;
  for (const auto& [library, fields] : book.entries()) {
    if (!first_library) js += ",\n";
    first_library = false;
    js += library + ":{\n";
    bool first_field = true;
    for (const auto& [field, codes] : fields) {
      if (!first_field) js += ",\n";
      first_field = false;
      js += field + ":[\n";
      std::size_t left = codes.size();
      for (const auto& [code, text] : codes) {
        js += "\"" + clean(code) + "\",\"" + clean(text) + "\"";
        // The last code of a field gets no comma: 01 and 02 give `"01","现行有效",` and then
        // `"02","已被修改"`.
        js += --left > 0 ? ",\n" : "\n";
      }
      // The line break is left out because either the next field's comma or the library's closing
      // brace follows.
      js += "]";
    }
    js += "\n}";
  }
  js += "\n};\n";
  return js;
}

CodeBook ParseListFieldsJs(std::string_view js) {
  CodeBook book;
  std::string library, field;
  std::size_t pos = 0;
  while (pos < js.size()) {
    std::size_t end = js.find('\n', pos);
    // A last line without a line break is still read; `pos` then passes the end and the loop
    // stops.
    if (end == std::string_view::npos) end = js.size();
    std::string_view line = js.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() > 2 && line.substr(line.size() - 2) == ":{") {
      library = std::string(line.substr(0, line.size() - 2));
    } else if (line.size() > 2 && line.substr(line.size() - 2) == ":[") {
      field = std::string(line.substr(0, line.size() - 2));
    } else if (!line.empty() && line[0] == '"' && !library.empty() && !field.empty()) {
      // "code","text" with an optional trailing comma
      std::size_t close = line.find('"', 1);
      std::size_t open = close == std::string_view::npos ? close : line.find('"', close + 1);
      // A missing quote carries npos through `open` to `last`, so the single test below covers all
      // three searches.
      std::size_t last = open == std::string_view::npos ? open : line.find('"', open + 1);
      if (last == std::string_view::npos) continue;
      // In `"01","现行有效",` the quotes `close` and `open` stand at 3 and 5, so the code is the two
      // bytes from 1 and the text starts at 6.
      book.Use(library, field, line.substr(1, close - 1), line.substr(open + 1, last - open - 1));
    } else if (!line.empty() && (line[0] == '}' || line[0] == ']')) {
      // A "]" ends only the field, since more fields of the same library may follow; a "}" ends
      // both. Code lines outside a field are skipped.
      if (line[0] == '}') library.clear();
      field.clear();
    }
  }
  return book;
}

CodeBook WithoutLibraries(const CodeBook& book, const std::set<std::string>& replaced) {
  // Works on a copy, so `book` keeps its entries; names it does not hold are ignored.
  CodeBook kept = book;
  for (const std::string& library : replaced) kept.Drop(library);
  return kept;
}

}  // namespace lawsearch::update
