// The link rows of the real corpus (LAWSEARCH_CORPUS) against the citations counted in
// its files by a scan of its own: the UTF-8 texts read as code points, titles and article
// numbers matched here, without the importer's citation reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

#include "data_file_records.h"
#include "update/corpus_import.h"
#include "update/gid_map.h"
#include "update/table_builder.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;

std::string CorpusDir() {
  const char* dir = std::getenv("LAWSEARCH_CORPUS");
  return dir != nullptr && fs::exists(std::string(dir) + testing::Utf8(u8"/刑法")) ? dir : "";
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

std::u32string Trim(std::u32string s) {
  auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\u3000'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// A title as citations match it: trimmed, without 中华人民共和国 at its start or at the
// start of an inner title, whose marks (〈〉, ＜＞, <>) count as 《》.
std::u32string Key(std::u32string title) {
  title = Trim(title);
  const std::u32string prc = U"中华人民共和国";
  if (title.starts_with(prc)) title = title.substr(prc.size());
  title = Trim(title);
  std::u32string key;
  for (std::size_t i = 0; i < title.size(); ++i) {
    char32_t c = title[i];
    if (c == U'〈' || c == U'＜' || c == U'<' || c == U'《') {
      key += U'《';
      if (title.compare(i + 1, prc.size(), prc) == 0) i += prc.size();
    } else {
      key += c == U'〉' || c == U'＞' || c == U'>' ? U'》' : c;
    }
  }
  return key;
}

int Digit(char32_t c) {
  const std::u32string digits = U"零一二三四五六七八九";
  std::size_t at = digits.find(c);
  if (at != std::u32string::npos) return static_cast<int>(at);
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  if (c == U'〇' || c == U'○' || c == U'Ｏ') return 0;
  if (c == U'两') return 2;
  return -1;
}

int Unit(char32_t c) {
  switch (c) {
    case U'十': return 10;
    case U'百': return 100;
    case U'千': return 1000;
    case U'万': return 10000;
    default: return 0;
  }
}

// A number at `*at` (ASCII digits, or Chinese numerals and full-width digits); moves
// `*at` past it. 0 when there is none.
long Number(const std::u32string& s, std::size_t* at) {
  std::size_t p = *at;
  long value = 0;
  while (p < s.size() && s[p] >= U'0' && s[p] <= U'9') value = value * 10 + (s[p++] - U'0');
  if (p > *at) {
    *at = p;
    return value;
  }
  long total = 0, section = 0, plain = 0;
  int pending = -1;
  bool units = false;
  for (; p < s.size() && (Digit(s[p]) >= 0 || Unit(s[p]) > 0); ++p) {
    int d = Digit(s[p]);
    if (d >= 0) {
      plain = plain * 10 + d;
      pending = d;
      continue;
    }
    units = true;
    int u = Unit(s[p]);
    if (u == 10000) {
      total += (section + std::max(pending, 0) == 0 ? 1 : section + std::max(pending, 0)) * 10000;
      section = 0;
    } else {
      section += (pending > 0 ? pending : 1) * u;
    }
    pending = -1;
  }
  if (p == *at) return 0;
  *at = p;
  return units ? total + section + std::max(pending, 0) : plain;
}

// "第N条" at `*at`: N, moving past it; 0 (not moving) otherwise.
long Article(const std::u32string& s, std::size_t* at) {
  std::size_t p = *at;
  if (p >= s.size() || s[p] != U'第') return 0;
  ++p;
  long n = Number(s, &p);
  if (n <= 0 || p >= s.size() || s[p] != U'条') return 0;
  *at = p + 1;
  return n;
}

bool StartsAt(const std::u32string& s, std::size_t at, std::u32string_view word) {
  return s.compare(at, word.size(), word) == 0;
}

// Every (title key, article) that `body` cites.
std::vector<std::pair<std::u32string, long>> Cited(const std::u32string& body) {
  std::vector<std::pair<std::u32string, long>> cited;
  std::size_t pos = 0;
  while ((pos = body.find(U'《', pos)) != std::u32string::npos) {
    std::size_t close = body.find(U'》', pos + 1);
    if (close == std::u32string::npos) break;
    std::size_t inner = body.find(U'《', pos + 1);
    if (inner < close) {
      pos = inner;
      continue;
    }
    std::u32string title = body.substr(pos + 1, close - pos - 1);
    std::size_t at = close + 1;
    pos = at;
    // A note in brackets of at most 80 bytes in GBK: （国家统计局令第1号）
    std::size_t p = at;
    while (p < body.size() && body[p] == U' ') ++p;
    if (p < body.size() && body[p] == U'（') {
      std::size_t end = body.find(U'）', p);
      std::size_t bytes = 0;
      for (std::size_t k = p; end != std::u32string::npos && k < end; ++k) bytes += body[k] < 0x80 ? 1 : 2;
      if (end != std::u32string::npos && bytes <= 80) {
        at = end + 1;
        while (at < body.size() && body[at] == U' ') ++at;
      }
    }
    long n = Article(body, &at);
    while (n > 0) {
      cited.emplace_back(Key(title), n);
      // 第二款, 第三项, 第一目, 之一
      while (true) {
        std::size_t q = at + 1;
        if (at < body.size() && body[at] == U'之' && Number(body, &q) > 0) {
          at = q;
          continue;
        }
        if (at < body.size() && body[at] == U'第' && Number(body, &q) > 0 && q < body.size() &&
            (body[q] == U'款' || body[q] == U'项' || body[q] == U'目')) {
          at = q + 1;
          continue;
        }
        break;
      }
      pos = at;
      std::size_t joiner = 0;
      for (std::u32string_view word : {U"、", U"和", U"及", U"以及", U"或者", U"或", U"至"}) {
        if (StartsAt(body, at, word)) {
          joiner = word.size();
          break;
        }
      }
      if (joiner == 0) break;
      std::size_t next = at + joiner;
      n = Article(body, &next);
      if (n > 0) at = next;
    }
  }
  return cited;
}

// One corpus file as the scan sees it.
struct ScannedFile {
  std::string path;      // relative, UTF-8
  std::string library;   // chl, lar, cas
  std::string kind;      // law, regulation, rule, interpretation, local, case
  std::u32string title;  // of its "# " line
  std::vector<std::pair<std::u32string, long>> cited;
};

// The kind of a file by its top folder; empty for files that are no record.
std::string KindOf(const std::vector<std::string>& parts) {
  static const std::set<std::string> kLaws = {
      testing::Utf8(u8"宪法"),     testing::Utf8(u8"宪法相关法"), testing::Utf8(u8"民法典"),
      testing::Utf8(u8"民法商法"), testing::Utf8(u8"行政法"),     testing::Utf8(u8"经济法"),
      testing::Utf8(u8"社会法"),   testing::Utf8(u8"刑法"),       testing::Utf8(u8"诉讼与非诉讼程序法"),
      testing::Utf8(u8"其他")};
  if (parts.size() < 2 || parts.back() == "_index.md" || !parts.back().ends_with(".md")) return "";
  const std::string& top = parts.front();
  if (kLaws.count(top)) return "law";
  if (top == testing::Utf8(u8"行政法规")) return "regulation";
  if (top == testing::Utf8(u8"部门规章")) return "rule";
  if (top == testing::Utf8(u8"司法解释")) return "interpretation";
  if (top == "DLC") return parts.size() >= 4 ? "local" : "";
  if (top == testing::Utf8(u8"案例")) return parts.size() >= 3 ? "case" : "";
  return "";
}

std::vector<ScannedFile> ScanCorpus(const std::string& dir) {
  std::vector<ScannedFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string relative = fs::relative(entry.path(), dir).generic_string();
    std::vector<std::string> parts;
    for (const auto& part : fs::path(relative)) parts.push_back(part.string());
    ScannedFile file;
    file.kind = KindOf(parts);
    if (file.kind.empty()) continue;
    file.path = relative;
    file.library = file.kind == "local" ? "lar" : file.kind == "case" ? "cas" : "chl";
    std::ifstream in(entry.path(), std::ios::binary);
    std::u32string text = Decode(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    // The body: after the INFO END line, else after the title line.
    std::size_t body = 0;
    bool first = true;  // before the first line with text
    for (std::size_t line = 0; line < text.size();) {
      std::size_t end = text.find(U'\n', line);
      if (end == std::u32string::npos) end = text.size();
      std::u32string content = Trim(text.substr(line, end - line));
      if (first && !content.empty()) {
        first = false;
        if (content.starts_with(U"# ")) {
          file.title = Trim(content.substr(2));
          body = end;
        } else {
          body = line;  // no title line
        }
      } else if (content == U"<!-- INFO END -->") {
        body = end;
        break;
      }
      line = end + 1;
    }
    file.cited = Cited(text.substr(std::min(body, text.size())));
    files.push_back(std::move(file));
  }
  return files;
}

// Link rows and citations of one article per kind of citing record.
using PerKind = std::map<std::string, std::pair<long, long>>;  // kind → (rows, citations)

std::string Show(const PerKind& counts) {
  std::string out;
  for (const auto& [kind, c] : counts) {
    out += kind + " " + std::to_string(c.first) + " rows/" + std::to_string(c.second) + " citations; ";
  }
  return out;
}

std::string KindOfRow(const std::string& km, const std::string& subkm) {
  if (km == "2") return "local";
  if (km == "3") return "case";
  if (km != "1") return "km" + km;
  if (subkm == "1") return "law";
  if (subkm == "2") return "regulation";
  if (subkm == "4") return "rule";
  if (subkm == "8") return "interpretation";
  return "subkm" + subkm;
}

TEST(RealCorpus, LinkRowsOfEachCitedArticleEqualTheCitationsCountedInTheFiles) {
  std::string dir = CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "LAWSEARCH_CORPUS is not set to the law corpus; skipping the real-corpus test";
  std::vector<ImportRecord> records;
  CodeBook codes;
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ReadCorpus(dir, ImportTarget{}, &records, &codes, &summary, &error)) << error;
  GidMap gids;
  long skipped = 0;
  BuiltTables built = BuildTables(records, &gids, &skipped);
  EXPECT_GT(built.citations.in_cases, 0);
  EXPECT_GT(built.citations.case_rows, 0);

  // Link rows per cited article, and per article and kind of citing record.
  std::map<std::pair<std::string, std::string>, long> rows_of;  // (HtmGid, Tiao) → rows
  std::map<std::pair<std::string, std::string>, long> case_rows_of;
  std::map<std::pair<std::string, std::string>, PerKind> linked;
  std::map<std::string, std::string> name_of;
  for (auto& row : testing::Records(built.links)) {
    auto article = std::make_pair(row["HtmGid"], row["Tiao"]);
    ++rows_of[article];
    if (row["Km"] == "3") ++case_rows_of[article];
    auto& c = linked[article][KindOfRow(row["Km"], row["SubKm"])];
    ++c.first;
    c.second += std::atol(row["Ci"].c_str());
    name_of[row["HtmGid"]] = row["HtmName"];
  }
  auto most = [](const std::map<std::pair<std::string, std::string>, long>& counts) {
    std::pair<std::string, std::string> best;
    long top = 0;
    for (const auto& [article, n] : counts) {
      if (n > top) {
        top = n;
        best = article;
      }
    }
    return best;
  };
  std::vector<std::pair<std::string, std::string>> articles = {most(rows_of), most(case_rows_of)};
  ASSERT_FALSE(articles[0].first.empty());
  ASSERT_FALSE(articles[1].first.empty());

  std::vector<ScannedFile> files = ScanCorpus(dir);
  EXPECT_EQ(files.size(), records.size());
  // Every citation of the corpus, and those of the cases, as the scan counts them.
  long found = 0, in_cases = 0;
  for (const ScannedFile& f : files) {
    found += static_cast<long>(f.cited.size());
    if (f.kind == "case") in_cases += static_cast<long>(f.cited.size());
  }
  EXPECT_EQ(built.citations.found, found);
  EXPECT_EQ(built.citations.in_cases, in_cases);
  std::cout << "citations: " << found << " found (" << in_cases << " in cases), " << built.citations.resolved
            << " resolved; " << built.citations.rows << " link rows (" << built.citations.case_rows
            << " from cases)\n";
  std::map<std::string, const ScannedFile*> file_of;  // Gid → file
  for (const ScannedFile& f : files) {
    std::uint32_t number = gids.Find(f.library, f.path);
    std::uint32_t prefix = f.library == "lar" ? 1 : f.library == "cas" ? 2 : 0;
    if (number != 0) file_of[std::to_string((prefix << 24) | number)] = &f;
  }
  // The citations of one article in the files, per kind of citing file.
  auto counted = [&](const ScannedFile* law, long article) {
    std::u32string key = Key(law->title);
    PerKind counts;
    for (const ScannedFile& f : files) {
      if (&f == law) continue;  // a law citing itself links nowhere
      long n = 0;
      for (const auto& [title, number] : f.cited) n += title == key && number == article;
      if (n == 0) continue;
      ++counts[f.kind].first;
      counts[f.kind].second += n;
    }
    return counts;
  };
  for (const auto& [htm_gid, tiao] : articles) {
    const ScannedFile* law = file_of[htm_gid];
    ASSERT_NE(law, nullptr) << htm_gid;
    std::cout << "article " << tiao << " of " << law->path << " (Gid " << htm_gid << "): " << Show(linked[{htm_gid, tiao}])
              << "\n";
    EXPECT_EQ(Show(linked[{htm_gid, tiao}]), Show(counted(law, std::atol(tiao.c_str()))))
        << law->path << " article " << tiao;
  }
  // And so for every article that has link rows.
  long checked = 0;
  for (const auto& [article, per_kind] : linked) {
    const ScannedFile* law = file_of[article.first];
    ASSERT_NE(law, nullptr) << article.first;
    EXPECT_EQ(Show(per_kind), Show(counted(law, std::atol(article.second.c_str()))))
        << law->path << " article " << article.second;
    ++checked;
  }
  std::cout << checked << " cited articles checked\n";
  // Both laws and cases cite the articles checked.
  EXPECT_GT(linked[articles[1]]["case"].first, 0);
}

}  // namespace
}  // namespace lawsearch::update
