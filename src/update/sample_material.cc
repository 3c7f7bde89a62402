/*
 * Builds invented study records that refer to sample laws and their articles. One pass walks a
 * law's text line by line: headings open a chapter, and numbered articles become items tied to the
 * chapter open at that moment. Another fills a fixed table of guides from the laws' lists of cited
 * articles, so those lists must be ready before it runs. The scan over citing records yields such
 * a list. The wording comes from fixed phrases picked by article or serial number, with no clock
 * or random source.
 */
#include "update/sample_material.h"

#include <cstdio>
#include <set>

#include "frame/html_escape.h"
#include "update/citations.h"

namespace lawsearch::update {
namespace {

constexpr const char* kWorkKey = "sample/siy/0001";
constexpr const char* kJoinColumn = "GIDTIAOJOIN";

constexpr const char* kPoints[] = {
    "当事人的约定应当符合法律的规定", "应当结合交易习惯作出判断", "不得损害国家利益和社会公共利益",
    "举证责任由主张权利的一方承担", "人民法院应当依法审查", "应当兼顾各方当事人的合法权益",
    "实践中应当注意区分不同情形", "相关期限的计算依照本法的规定",
};

std::string Numbered(const char* pattern, int n) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

// The true marks the reference as reserved: the table builder then takes a number for the key from
// the Gid map. Without it the builder would look for an imported record with this key, find none
// and leave the column out.
GidRef WorkRef() { return {"syitem", kWorkKey, true}; }

// The interpretation of one article: what it rules and three points to note.
std::string Interpretation(const std::string& law, const std::string& chapter, long article) {
  std::string html = "<p>本条位于" + chapter + "，是第" + std::to_string(article) + "条的规定。</p>\n";
  html += "<p>理解本条，应当注意以下几点：</p>\n";
  const char* order[] = {"一是", "二是", "三是"};
  for (int i = 0; i < 3; ++i) {
    // Steps of 3 through the eight points give three different ones: article 10 takes indexes 2, 5
    // and 0. The article must not be negative, which the caller's check for a positive number
    // ensures.
    html += "<p>" + std::string(order[i]) + kPoints[(article + i * 3) % std::size(kPoints)] + "。</p>\n";
  }
  html += "<p>适用本条时，应当与" + law + "的其他规定结合起来理解。</p>\n";
  return html;
}

}  // namespace

std::string InterpretationWorkKey() { return kWorkKey; }

// Both the chapter record and the CGid of its items take their key from here, so the two match.
// Chapter 3 gives "sample/siy/0001/chapter/03".
std::string InterpretationChapterKey(int n) { return std::string(kWorkKey) + Numbered("/chapter/%02d", n); }

void AddInterpretationWork(const MaterialLaw& law, const LawText& text, std::vector<ImportRecord>* records) {
  const std::string name = law.title + "释义";
  std::string chapter;  // "第一章 总则"
  int chapter_number = 0;
  auto add_chapter = [&](const std::string& title) {
    ++chapter_number;
    chapter = title;
    ImportRecord c;
    c.library = "sychapter";
    c.key = InterpretationChapterKey(chapter_number);
    c.title = title;
    c.fields = {{"Name", title},
                {"Content", "<p>" + title + "共有若干条，规定了" + law.title + "在本章范围内的基本规则。</p>\n<p>" +
                                kPoints[chapter_number % std::size(kPoints)] + "。</p>"},
                {"ChapterNum", std::to_string(chapter_number)},
                {"SortNum", std::to_string(chapter_number)}};
    c.gid_fields = {{"TGid", WorkRef()}};
    records->push_back(std::move(c));
  };
  for (const std::string& line : text.body_lines) {
    int level = HeadingLevel(line);
    if (level > 0) {
      // Drops the heading mark, `level` characters and one more, so level 1 drops two. A heading
      // of any level opens a new chapter here.
      add_chapter(line.substr(level + 1));
      continue;
    }
    long article = ArticleNumber(line);
    if (article <= 0) continue;
    // Articles that come before any heading still need a chapter for CGid, so one named after the
    // law is opened as number 1; the first real heading then becomes 2.
    if (chapter_number == 0) add_chapter(law.title);
    ImportRecord r;
    r.library = "syitem";
    // The key rests on the article number alone, so moving an article to another chapter keeps it.
    // A repeated article number would repeat the key, and the table builder skips the second
    // record.
    r.key = std::string(kWorkKey) + Numbered("/item/%04d", static_cast<int>(article));
    r.title = name;
    r.date = law.date;
    r.fields = {{"ItemContent", frame::EscapeHtml(line)},
                {"全文", Interpretation(law.title, chapter, article)},
                {"ItemNum", std::to_string(article)},
                {"Name", name},
                {"Subject", "民商法学"},
                {"Fdate", law.date},
                {"CTitle", chapter},
                {"ChapterNum", std::to_string(chapter_number)}};
    r.gid_fields = {{"TGid", WorkRef()}, {"CGid", {"sychapter", InterpretationChapterKey(chapter_number)}}};
    // No join_column is set, so the join only raises the count and writes no column, unlike in the
    // guides.
    r.joins = {{{"chl", law.key}, article}};  // counted as the article's interpretation
    records->push_back(std::move(r));
  }
  ImportRecord link;
  link.library = "sylinklaw";
  link.key = std::string(kWorkKey) + "/law";
  link.fields = {{"LawDate", law.date}};
  link.gid_fields = {{"SYGid", WorkRef()}, {"LawGid", {"chl", law.key}}};  // in the order of its key
  records->push_back(std::move(link));
}

void AddPracticeGuides(const std::vector<MaterialLaw>& laws, std::vector<ImportRecord>* records, CodeBook* codes) {
  // Topics (SORT_ID): groups of two digits, topics of four below them.
  constexpr const char* kTopics[][2] = {
      {"01", "合同实务"}, {"0101", "合同订立"}, {"0102", "合同履行"}, {"0103", "违约责任"},
      {"02", "公司实务"}, {"0201", "公司治理"}, {"03", "劳动实务"}, {"0301", "劳动合同解除"},
  };
  struct Guide {
    const char* name;
    const char* topic;
    int joins[2][2];  // (law index, index into its cited articles); law -1: none
  };
  constexpr Guide kGuides[] = {
      {"合同订立阶段的审查要点", "0101", {{0, 0}, {-1, 0}}},
      {"公司对外签订合同的授权审查", "0201", {{0, 0}, {1, 0}}},
      {"合同履行中的抗辩权行使", "0102", {{0, 1}, {-1, 0}}},
      {"违约金的约定与调整", "0103", {{0, 2}, {-1, 0}}},
      {"公司治理中的股东权利保护", "0201", {{1, 1}, {-1, 0}}},
      {"劳动合同解除的程序要求", "0301", {{2, 0}, {-1, 0}}},
  };
  int serial = 0;
  std::set<std::string> topics;
  for (const Guide& guide : kGuides) {
    ImportRecord r;
    r.library = "jin";
    r.join_column = kJoinColumn;
    std::string cites;
    for (const auto& join : guide.joins) {
      if (join[0] < 0 || static_cast<std::size_t>(join[0]) >= laws.size()) continue;
      const MaterialLaw& law = laws[join[0]];
      if (law.cited.empty()) continue;
      // The remainder keeps the index inside a short list: index 2 with two cited articles wraps
      // to the first. The check for an empty list must come before it, as a remainder by zero is
      // undefined.
      long article = law.cited[static_cast<std::size_t>(join[1]) % law.cited.size()];
      r.joins.push_back({{"chl", law.key}, article});
      cites += "《" + law.title + "》第" + std::to_string(article) + "条";
    }
    // A guide with no article left is dropped before it takes a serial or registers its topic.
    // Keys and IDs therefore run without gaps, but a dropped guide shifts the numbers of those
    // after it.
    if (r.joins.empty()) continue;
    ++serial;
    r.key = Numbered("sample/jin/%04d", serial);
    r.title = guide.name;
    r.fields = {{"ID", std::to_string(serial)},
                {"NAME", guide.name},
                {"SORT_ID", guide.topic},
                {"全文", "<p align='center'>" + std::string(guide.name) + "</p>\n<p>【适用条文】" + cites +
                             "</p>\n<p>【实务要点】" + kPoints[serial % std::size(kPoints)] + "；" +
                             kPoints[(serial + 2) % std::size(kPoints)] + "。</p>\n<p>【操作建议】" +
                             "律师在处理此类事务时，应当全面收集证据，" + kPoints[(serial + 5) % std::size(kPoints)] +
                             "。</p>"}};
    records->push_back(std::move(r));
    topics.insert(guide.topic);
  }
  // The topics in use with the groups above them.
  for (const auto& topic : kTopics) {
    bool used = false;
    // A code counts as used when a topic in use begins with it: "0101" brings in both "01" and
    // "0101", but not "0102".
    for (const std::string& code : topics) used = used || code.starts_with(topic[0]);
    if (used) codes->Use("jin", "fcourt_id", topic[0], topic[1]);
  }
}

std::vector<long> CitedArticles(const std::vector<ImportRecord>& records, const std::string& title) {
  // The set removes repeats and gives the ascending order the result promises.
  std::set<long> cited;
  std::string key = TitleKey(title);
  for (const ImportRecord& r : records) {
    if (CitingGroup(r.library) == 0 || r.cite_text.empty()) continue;
    for (const Citation& c : FindCitations(r.cite_text)) {
      if (TitleKey(c.title) == key && c.article > 0) cited.insert(c.article);
    }
  }
  return {cited.begin(), cited.end()};
}

}  // namespace lawsearch::update
