#include "update/code_book.h"

#include <array>
#include <utility>

#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::update {
namespace {

struct Code {
  std::string_view code;
  std::string_view text;
};

constexpr std::array kLevels = {
    Code{"XA01", "法律"},         Code{"XC02", "行政法规"},     Code{"XE03", "部门规章"},
    Code{"XG04", "司法解释"},     Code{"XK06", "其他规范性文件"}, Code{"XM07", "地方性法规"},
    Code{"XO08", "地方政府规章"}, Code{"XP09", "自治条例和单行条例"}, Code{"XQ10", "经济特区法规"},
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

constexpr std::array kProvinces = {
    Code{"501", "北京"}, Code{"502", "上海"}, Code{"503", "重庆"}, Code{"504", "广东"},
    Code{"505", "浙江"}, Code{"506", "山东"}, Code{"507", "河南"}, Code{"508", "天津"},
    Code{"509", "江苏"}, Code{"510", "四川"},
};

}  // namespace

std::string_view FixedCodeText(std::string_view field, std::string_view code) {
  if (field == "xiaoli_id") {
    for (const Code& c : kLevels) {
      if (c.code == code) return c.text;
    }
  } else if (field == "shixiao_id") {
    for (const Code& c : kValidity) {
      if (c.code == code) return c.text;
    }
  } else if (field == "fdep_id") {
    for (const Code& c : kBodies) {
      if (c.code == code) return c.text;
    }
  }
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
  for (const Code& c : kBodies) {
    if (text::Find(name, c.text) != std::string_view::npos) return std::string(c.code);
  }
  return {};
}

std::string ProvinceCode(std::string_view province) {
  for (const Code& c : kProvinces) {
    if (province.starts_with(c.text)) return std::string(c.code);
  }
  return {};
}

void CodeBook::Use(std::string_view library, std::string_view field, std::string_view code,
                   std::string_view text) {
  if (code.empty() || text.empty()) return;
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
      if (n == 1 && std::string_view(",\"'{}[] \t\r\n\\").find(text[i]) != std::string_view::npos) continue;
      out.append(text.substr(i, n));
    }
    return out;
  };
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
        js += --left > 0 ? ",\n" : "\n";
      }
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
      std::size_t last = open == std::string_view::npos ? open : line.find('"', open + 1);
      if (last == std::string_view::npos) continue;
      book.Use(library, field, line.substr(1, close - 1), line.substr(open + 1, last - open - 1));
    } else if (!line.empty() && (line[0] == '}' || line[0] == ']')) {
      if (line[0] == '}') library.clear();
      field.clear();
    }
  }
  return book;
}

CodeBook WithoutLibraries(const CodeBook& book, const std::set<std::string>& replaced) {
  CodeBook kept = book;
  for (const std::string& library : replaced) kept.Drop(library);
  return kept;
}

}  // namespace lawsearch::update
