/*
 * Turns a folder of Markdown files into the records the engines load. ReadCorpus gathers the
 * paths, sorts them and reads the files one by one; ParseFile splits the content into title, date
 * and text, and LevelOf derives the level from the folder. The title and text then go from UTF-8
 * to GBK and back, so that both vectors hold the same record at the same index.
 */
#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "charset.h"

namespace lawsearch::bench {
namespace fs = std::filesystem;
namespace {

// The level of a document from the top folder it lies in.
std::string LevelOf(const std::string& top) {
  static const std::u8string_view kOwnLevels[] = {u8"行政法规", u8"司法解释", u8"部门规章"};
  for (auto level : kOwnLevels) {
    if (top == U8(level)) return top;
  }
  if (top == "DLC") return U8(u8"地方法规");
  if (top == U8(u8"案例")) return U8(u8"案例");
  return U8(u8"法律");  // the folders of national laws by branch
}

// Pads month and day to two digits, so 2021, 3 and 1 give 2021.03.01 and dates compare correctly
// as plain strings.
std::string DateText(const std::string& y, const std::string& m, const std::string& d) {
  auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
  return y + "." + two(m) + "." + two(d);
}

// Title, date and text of one file (UTF-8).
Document ParseFile(const std::string& content, const std::string& file_name) {
  static const std::regex kInfoDate(U8(u8"([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日"));
  static const std::regex kNameDate(R"(\(([0-9]{4})-([0-9]{2})-([0-9]{2})\))");
  Document doc;
  std::istringstream in(content);
  std::string line;
  bool in_info = true;
  bool have_title = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!have_title && line.rfind("# ", 0) == 0) {
      doc.title = line.substr(2);
      have_title = true;
      continue;
    }
    if (line == "<!-- INFO END -->") {
      in_info = false;
      continue;
    }
    if (line == "<!-- FORCE BREAK -->") continue;
    std::smatch m;
    // The first date after the title and before the INFO END marker wins. Its line stays in the
    // text as well.
    if (in_info && have_title && doc.date.empty() && std::regex_search(line, m, kInfoDate)) {
      doc.date = DateText(m[1], m[2], m[3]);
    }
    doc.text += line;
    doc.text += '\n';
  }
  std::smatch m;
  // Fallback for a header without a date: a name holding (2021-03-01) gives 2021.03.01.
  if (doc.date.empty() && std::regex_search(file_name, m, kNameDate)) {
    doc.date = DateText(m[1], m[2], m[3]);
  }
  return doc;
}

}  // namespace

bool ReadCorpus(const std::string& dir, int copies, Corpus* corpus, std::string* error) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (it->is_regular_file() && p.extension() == ".md" && p.filename() != "_index.md") {
      files.push_back(p);
    }
  }
  if (ec) {
    *error = "cannot read corpus directory " + dir + ": " + ec.message();
    return false;
  }
  if (files.empty()) {
    *error = "no documents under " + dir;
    return false;
  }
  // Directory iteration has no fixed order. Sorting keeps the record numbers, and so the keys, the
  // same from run to run.
  std::sort(files.begin(), files.end());
  corpus->copies = copies;
  for (const fs::path& p : files) {
    std::ifstream f(p, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f.good() && !f.eof()) {
      *error = "cannot read " + p.string();
      return false;
    }
    Document doc = ParseFile(content, p.filename().string());
    // First component of the path below dir: DLC/x/y.md gives DLC.
    doc.level = LevelOf(fs::relative(p, dir).begin()->string());
    Document gbk{Utf8ToGbk(doc.title, &corpus->replaced), Utf8ToGbk(doc.level, &corpus->replaced),
                 doc.date, Utf8ToGbk(doc.text, &corpus->replaced)};
    Document back{GbkToUtf8(gbk.title), doc.level, doc.date, GbkToUtf8(gbk.text)};
    corpus->bytes_utf8 += back.title.size() + back.text.size();
    corpus->gbk.push_back(std::move(gbk));
    corpus->utf8.push_back(std::move(back));
  }
  return true;
}

}  // namespace lawsearch::bench
