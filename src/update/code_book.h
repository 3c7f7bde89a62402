// The code tables of the imported libraries: the fixed codes of levels of authority,
// validity and issuing bodies with their display texts, and a book of the codes each
// library's records actually use, from which js/ListFields.js is written.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace lawsearch::update {

// Validity (时效性).
inline constexpr std::string_view kValidCurrent = "01";  // 现行有效: the newest version
inline constexpr std::string_view kValidAmended = "02";  // 已被修改: an older version

// Display text of a fixed code of `field` (xiaoli_id, shixiao_id, fdep_id, and the
// items of the case forms' data-source and selection choosers, getfrom and JXAL);
// empty when the code is not a fixed one.
std::string_view FixedCodeText(std::string_view field, std::string_view code);

// The link-table group of a level of authority: 1 法律, 2 行政法规, 3 部门规章,
// 4 司法解释, 5 anything else; its bit (SubKm) is 1 << (group - 1).
int LevelGroup(std::string_view level);

// The code of an issuing body named in `text` (an info line, a folder name), or empty.
// Local bodies take the province code from ProvinceCode.
std::string BodyCodeFor(std::string_view name);
// The code prefix of a province or city folder ("北京" → "501"); empty when unknown.
std::string ProvinceCode(std::string_view province);
// The name of a local body: the place of the code's first three characters with its
// people's congress standing committee (a code ending in 1) or its government (2);
// "5022" → "上海市人民政府". Empty for a code of no known place.
std::string LocalBodyText(std::string_view code);

// Codes in use per library and field, with their display texts.
class CodeBook {
 public:
  void Use(std::string_view library, std::string_view field, std::string_view code, std::string_view text);
  void Merge(const CodeBook& other);
  void Drop(const std::string& library) { entries_.erase(library); }
  // library → field → code → display text, all sorted.
  const std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>& entries() const {
    return entries_;
  }

 private:
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> entries_;
};

// The text of js/ListFields.js for `book` (GBK): per library a section "code:{",
// per field an entry "field:[", one line per code `"code","text",`.
std::string ListFieldsJs(const CodeBook& book);

// Records issuing body `code` of `library` with its display text and, for a local body,
// the place it belongs to ("5011" under "501" 北京市), so that the bodies of one region
// form a branch of the chooser's tree and choosing the place finds all of them.
void UseBody(CodeBook* book, std::string_view library, std::string_view code);

// Reads back a file that ListFieldsJs wrote (other text is ignored).
CodeBook ParseListFieldsJs(std::string_view js);

// Keeps the libraries of `book` other than `replaced`.
CodeBook WithoutLibraries(const CodeBook& book, const std::set<std::string>& replaced);

}  // namespace lawsearch::update
