#include <gtest/gtest.h>

#include "update/code_book.h"

namespace lawsearch::update {
namespace {

// The lookup the record field tables make in ListFields.js: the library section from
// "lib:" to the next "}", the field entry from "field:" to the next "]", the line with
// the quoted code, the rest after the first comma without , blanks and quotes.
std::string Lookup(const std::string& js, const std::string& library, const std::string& field,
                   const std::string& code) {
  std::size_t lib = js.find(library + ":");
  if (lib == std::string::npos) return "(no library)";
  std::string section = js.substr(lib, js.find('}', lib) - lib);
  std::size_t fld = section.find(field + ":");
  if (fld == std::string::npos) return "(no field)";
  std::string entry = section.substr(fld, section.find(']', fld) - fld);
  std::size_t at = entry.find("\"" + code + "\"");
  if (at == std::string::npos) return "(no code)";
  std::size_t line_end = entry.find('\n', at);
  std::string line = entry.substr(at, line_end == std::string::npos ? std::string::npos : line_end - at);
  std::string rest = line.substr(line.find(',', code.size() + 2) + 1);
  std::string text;
  for (char c : rest) {
    if (c != ',' && c != ' ' && c != '"' && c != '\r' && c != '\n' && c != '\t') text += c;
  }
  return text;
}

TEST(ListFieldsJs, EveryUsedCodeReadsBackByTheFieldTableRules) {
  CodeBook book;
  book.Use("chl", "xiaoli_id", "XA01", FixedCodeText("xiaoli_id", "XA01"));
  book.Use("chl", "xiaoli_id", "XG04", FixedCodeText("xiaoli_id", "XG04"));
  book.Use("chl", "shixiao_id", "01", FixedCodeText("shixiao_id", "01"));
  book.Use("chl", "shixiao_id", "02", FixedCodeText("shixiao_id", "02"));
  book.Use("chl", "fdep_id", "102", FixedCodeText("fdep_id", "102"));
  book.Use("lar", "fdep_id", "5011", "北京市人民代表大会常务委员会");
  book.Use("cas", "sort_id", "001", "劳动, 人事 [争议]");  // characters the layout cannot carry
  book.Use("fnl", "sort_id", "001", "民事");
  std::string js = ListFieldsJs(book);
  EXPECT_EQ(Lookup(js, "chl", "xiaoli_id", "XA01"), "法律");
  EXPECT_EQ(Lookup(js, "chl", "xiaoli_id", "XG04"), "司法解释");
  EXPECT_EQ(Lookup(js, "chl", "shixiao_id", "01"), "现行有效");
  EXPECT_EQ(Lookup(js, "chl", "shixiao_id", "02"), "已被修改");
  EXPECT_EQ(Lookup(js, "chl", "fdep_id", "102"), "全国人民代表大会常务委员会");
  EXPECT_EQ(Lookup(js, "lar", "fdep_id", "5011"), "北京市人民代表大会常务委员会");
  EXPECT_EQ(Lookup(js, "cas", "sort_id", "001"), "劳动人事争议");
  EXPECT_EQ(Lookup(js, "fnl", "sort_id", "001"), "民事");
  EXPECT_EQ(js.rfind("var ListFields = {", 0), 0u);

  // Read back, the file gives the same book; a library can be replaced alone.
  CodeBook back = ParseListFieldsJs(js);
  EXPECT_EQ(ListFieldsJs(back), js);
  CodeBook kept = WithoutLibraries(back, {"chl"});
  EXPECT_EQ(kept.entries().count("chl"), 0u);
  EXPECT_EQ(Lookup(ListFieldsJs(kept), "fnl", "sort_id", "001"), "民事");
}

TEST(LevelGroup, GivesLinkGroupsOfLevels) {
  EXPECT_EQ(LevelGroup("XA01"), 1);
  EXPECT_EQ(LevelGroup("XC02"), 2);
  EXPECT_EQ(LevelGroup("XE03"), 3);
  EXPECT_EQ(LevelGroup("XG04"), 4);
  EXPECT_EQ(LevelGroup("XM07"), 5);
  EXPECT_EQ(BodyCodeFor("2001年 第九届全国人民代表大会常务委员会第二十一次会议通过"), "102");
  EXPECT_EQ(BodyCodeFor("第五届全国人民代表大会第二次会议通过"), "101");
}

}  // namespace
}  // namespace lawsearch::update
