/*
 * Builds a made-up but coherent set of legal texts in memory: laws, regulations, cases, judgments,
 * articles and translations, with the code table entries they use. GenerateSample draws from one
 * generator with a fixed seed, so adding, dropping or moving a draw changes the random choices
 * after it. National laws are made first because the other texts cite them; the study material
 * comes last because it is derived from the finished records. The law and gazette case texts go
 * through ReadCorpusText like real corpus files, while judgments, articles and translations are
 * put together as records directly. Literals are GBK and are converted where the reader takes
 * UTF-8.
 */
#include "update/sample_generator.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "text/convert.h"
#include "update/corpus_reader.h"
#include "update/law_text.h"
#include "update/law_text_html.h"
#include "update/sample_material.h"

namespace lawsearch::update {
namespace {

// splitmix64: the same sequence everywhere (the standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state is a plain counter that may wrap around, which is well defined for unsigned
    // numbers; the mixing below works on a copy and does not feed back into it.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive, as 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }

 private:
  std::uint64_t state_;
};

// Twenty entries, a number the loops below use as a literal 20. The position matters:
// kSubjectBranches runs parallel to this list, and kEnglish to its first ten entries.
constexpr const char* kSubjects[] = {
    "合同", "公司", "劳动合同", "环境保护", "食品安全", "道路交通安全", "著作权", "商标", "消费者权益保护",
    "税收征收管理", "产品质量", "城乡规划", "安全生产", "药品管理", "网络安全", "个人信息保护",
    "土地管理", "反不正当竞争", "广告", "招标投标",
};
// The branch of law (a folder of national laws) of each subject's law.
constexpr const char* kSubjectBranches[] = {
    "民法商法", "民法商法", "社会法", "行政法", "行政法", "行政法", "民法商法", "民法商法", "经济法", "经济法",
    "经济法", "行政法", "经济法", "行政法", "行政法", "行政法", "经济法", "经济法", "经济法", "经济法",
};
constexpr const char* kCities[] = {"北京", "上海", "重庆", "广东", "浙江", "山东", "河南"};
// The first and last names are reserved for the first and last chapter of a text; LawMarkdown
// draws the middle four for the chapters between.
constexpr const char* kChapterNames[] = {"总则", "一般规定", "权利和义务", "监督管理", "法律责任", "附则"};
constexpr const char* kPhrases[] = {
    "应当遵循公平、诚信的原则", "应当依法履行职责", "不得损害社会公共利益", "依照有关规定给予处罚",
    "由县级以上人民政府有关部门负责监督管理", "应当建立健全相关制度", "有权依法提出申诉和控告",
    "应当采取必要措施防止损害扩大", "应当在规定期限内作出决定", "依法承担民事责任",
};
// Courts by region: the Supreme People's Court, then each place ("02" 北京市) with
// its courts ("0201"); the level is the court level code (法院级别).
struct Court {
  const char* code;
  const char* name;
  const char* level;
};
// The first two digits of a longer code are its region in kCourtRegions, which is how UseCourt
// finds the parent entry.
constexpr Court kCourts[] = {
    {"01", "最高人民法院", "1"},           {"0201", "北京市高级人民法院", "2"},
    {"0202", "北京市第一中级人民法院", "3"}, {"0203", "北京市海淀区人民法院", "4"},
    {"0301", "上海市高级人民法院", "2"},     {"0302", "上海市浦东新区人民法院", "4"},
    {"0401", "广东省高级人民法院", "2"},     {"0402", "广州市中级人民法院", "3"},
};
constexpr const char* kCourtRegions[][2] = {{"02", "北京市"}, {"03", "上海市"}, {"04", "广东省"}};
constexpr const char* kCourtLevels[][2] = {{"1", "最高人民法院"}, {"2", "高级人民法院"}, {"3", "中级人民法院"}, {"4", "基层人民法院"}};

// Case causes (类别): the kind of case, then the cause within it; a criminal cause
// comes with the charge (判定罪名) under its group of crimes.
struct Cause {
  const char* code;
  const char* name;
  // Null for the other kinds; GenerateSample tells a criminal case by this pointer.
  const char* charge;  // criminal causes only
};
struct CaseKind {
  const char* code;
  const char* name;
  Cause causes[2];
};
constexpr CaseKind kCaseKinds[] = {
    {"001", "刑事", {{"001001", "盗窃罪", "0101"}, {"001002", "受贿罪", "0201"}}},
    {"002", "民事", {{"002001", "合同纠纷", nullptr}, {"002002", "侵权责任纠纷", nullptr}}},
    {"003", "商事", {{"003001", "公司纠纷", nullptr}, {"003002", "票据纠纷", nullptr}}},
    {"004", "行政", {{"004001", "行政处罚", nullptr}, {"004002", "行政许可", nullptr}}},
    {"005", "国家赔偿", {{"005001", "刑事赔偿", nullptr}, {"005002", "行政赔偿", nullptr}}},
};
// A group comes before its charges, and its code is the beginning of theirs, so a prefix test on a
// charge finds both.
constexpr const char* kCharges[][2] = {
    {"01", "侵犯财产罪"}, {"0101", "盗窃罪"}, {"02", "贪污贿赂罪"}, {"0201", "受贿罪"}};
// Where judgments were published: the item of the data-source chooser and the source
// code stored in 数据来源 that the item's condition finds.
constexpr const char* kSources[][2] = {{"11", "b027"}, {"12", "b029"}, {"21", "a32004"}, {"22", "a11001"}};
// Circumstances of sentencing (刑罚影响因素), searched by their text.
constexpr const char* kCircumstances[][2] = {{"1", "自首"}, {"2", "立功"}, {"3", "累犯"}};
constexpr const char* kCaseTopics[] = {"合同纠纷", "劳动争议", "侵权责任", "知识产权", "行政协议"};
constexpr const char* kSubjectsOfArticles[][2] = {
    {"01", "民商法学"}, {"02", "刑法学"}, {"03", "行政法学"}, {"04", "经济法学"}, {"05", "诉讼法学"}};
constexpr const char* kAuthors[] = {"张明", "李华", "王强", "赵敏", "陈静", "刘洋"};
constexpr const char* kEnglish[] = {
    "Contract", "Company", "Labour Contract", "Environmental Protection", "Food Safety",
    "Road Traffic Safety", "Copyright", "Trademark", "Consumer Rights Protection", "Tax Administration",
};

// Chinese numerals for 0 to 999; a larger or negative number would index outside the digit table.
// Examples: 15 is 十五, 20 is 二十, 105 is 一百零五.
std::string Number(long n) {
  static const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  if (n < 10) return digits[n];
  if (n < 20) return std::string("十") + (n % 10 ? digits[n % 10] : "");
  if (n < 100) return std::string(digits[n / 10]) + "十" + (n % 10 ? digits[n % 10] : "");
  std::string hundreds = std::string(digits[n / 100]) + "百";
  long rest = n % 100;
  if (rest == 0) return hundreds;
  if (rest < 10) return hundreds + "零" + digits[rest];
  // After a hundred the tens digit is spoken even when it is one, but Number(10) to Number(19)
  // leave it out, so it is added here: 115 becomes 一百, 一, 十五.
  return hundreds + (rest < 20 ? "一" : "") + Number(rest);
}

// The written form without leading zeros, as the info lines of a law text carry it.
std::string Date(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%d年%d月%d日", year, month, day);
  return text;
}

// The form of the date fields. Month and day are padded with zeros, so that comparing the texts
// compares the dates.
std::string Dotted(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month, day);
  return text;
}

// A law the other texts may cite.
struct SampleLaw {
  std::string title;
  // The highest article number a citation of this law may use; at least 1.
  int articles;
};

// A citation of one of `laws`, some with the full title, some without 中华人民共和国.
std::string CiteOne(Random& random, const std::vector<SampleLaw>& laws) {
  // `laws` must not be empty, since Below cannot take 0.
  const SampleLaw& law = laws[random.Below(static_cast<int>(laws.size()))];
  std::string title = law.title;
  const std::string prc = "中华人民共和国";
  // The draw stands first in the condition, so it takes place whether or not the title has the
  // prefix.
  if (random.Below(2) == 0 && title.rfind(prc, 0) == 0) title = title.substr(prc.size());
  // Below gives 0 to articles - 1, so adding 1 keeps the citation within the articles the law has.
  return "《" + title + "》第" + Number(1 + random.Below(law.articles)) + "条";
}

// A Markdown law text: title, info lines, chapters of articles.
std::string LawMarkdown(Random& random, const std::string& title, const std::vector<std::string>& info,
                        int chapters, int per_chapter, const std::vector<SampleLaw>& citable, int* articles) {
  // Writes the number of articles to *articles, so that the caller can offer the text for
  // citation. The numbers run on across the chapters: 3 chapters of 4 articles give articles 1 to
  // 12.
  std::string md = "# " + title + "\n\n";
  for (const std::string& line : info) md += line + "\n\n";
  // The marker ends the info lines; the chapters after it are the body.
  md += "<!-- INFO END -->\n\n";
  int article = 0;
  for (int c = 0; c < chapters; ++c) {
    // The first chapter takes the opening name and the last the closing one. Those between draw
    // index 1 to 4, which leaves out both ends of kChapterNames.
    const char* name = c == 0 ? "总则" : c == chapters - 1 ? "附则" : kChapterNames[1 + random.Below(4)];
    md += "## 第" + Number(c + 1) + "章 " + name + "\n\n";
    for (int a = 0; a < per_chapter; ++a) {
      ++article;
      md += "第" + Number(article) + "条 ";
      if (article == 1) {
        // Twelve bytes are six characters, as each character of these titles takes two bytes in
        // GBK. An odd limit would cut one in half.
        md += "为了规范" + title.substr(0, title.size() > 12 ? 12 : title.size()) + "相关活动，保护当事人的合法权益，制定本规定。";
      } else if (!citable.empty() && random.Below(3) == 0) {
        // About one article in three cites a law. With an empty `citable` the condition stops
        // before the draw, and every article after the first gets the plain wording below.
        md += "违反" + CiteOne(random, citable) + "规定的，" + random.Pick(kPhrases) + "。";
      } else {
        md += std::string("有关单位和个人") + random.Pick(kPhrases) + "，" + random.Pick(kPhrases) + "。";
      }
      md += "\n\n";
    }
  }
  *articles = article;
  return md;
}

void AddCorpusText(SampleData* data, const CorpusFile& file, const std::string& gbk_markdown) {
  // The reader takes UTF-8, while the text was put together from GBK literals. The codes it found
  // are merged here, so that the code tables cover the fields of the record.
  CorpusRecord read = ReadCorpusText(file, text::GbkToUtf8(gbk_markdown).text);
  data->codes.Merge(read.codes);
  data->records.push_back(std::move(read.record));
}

// For example "sample/chl/0007". The number is padded to four digits, so keys sort in number order
// up to 9999.
std::string Key(const char* library, int n) {
  char key[48];
  std::snprintf(key, sizeof key, "sample/%s/%04d", library, n);
  return key;
}

// A judgment or case text: headings and paragraphs citing the laws.
LawText CaseText(Random& random, const std::string& title, const std::vector<SampleLaw>& laws) {
  LawText text;
  text.title = title;
  const char* sections[] = {"## 基本案情", "## 裁判理由", "## 裁判结果"};
  for (const char* section : sections) {
    text.body_lines.emplace_back(section);
    for (int p = 0; p < 2; ++p) {
      text.body_lines.push_back(std::string("本院认为，当事人") + random.Pick(kPhrases) + "。根据" +
                                CiteOne(random, laws) + "的规定，" + random.Pick(kPhrases) + "。");
    }
  }
  return text;
}

// Records `court` in the court table of `library`, under its region when it has one.
void UseCourt(CodeBook* codes, const char* library, const Court& court) {
  for (const char* const* region : kCourtRegions) {
    // The length test leaves out a court whose code is itself two digits. Court "0202" records
    // region "02" and then itself; "01" records itself alone.
    if (std::string_view(court.code).size() > 2 && std::string_view(court.code).starts_with(region[0])) {
      codes->Use(library, "fcourt_id", region[0], region[1]);
    }
  }
  codes->Use(library, "fcourt_id", court.code, court.name);
}

// Ends every line with a newline, the last one too. The result serves as the cite text of a
// record.
std::string BodyText(const LawText& text) {
  std::string body;
  for (const std::string& line : text.body_lines) body += line + "\n";
  return body;
}

}  // namespace

// Includes the seven libraries whose records GenerateSample builds itself (chl, lar, cas, fnl,
// fnln, art, eng).
std::vector<std::string> SampleLibraries() {
  return {"chl", "lar", "cas", "fnl", "fnln", "art", "eng", "jin", "his", "syitem", "sychapter", "sylinklaw"};
}

SampleData GenerateSample() {
  SampleData data;
  // The only generator of the sample, passed by reference to the helpers. A copy would repeat
  // draws.
  Random random(20240101);
  std::vector<SampleLaw> laws;
  std::vector<MaterialLaw> studied;  // the current versions of the laws with two versions
  LawText contract;                  // the first of them: the law the interpretation work explains
  // Numbers the chl keys across both chl loops, so the regulations continue after the national
  // laws.
  int serial = 0;

  // National laws first (the others cite them), two of them with an older version.
  for (int i = 0; i < 20; ++i) {
    std::string title = std::string("中华人民共和国") + kSubjects[i] + "法";
    int year = 1995 + i;
    // The first three laws go through versions 0 and 1, the other seventeen through version 1
    // alone. Serials 1 to 6 therefore alternate between older and current version, and law i from
    // 3 on gets serial i + 4. The English versions further down work out their keys from this
    // order.
    for (int version = (i < 3 ? 0 : 1); version < 2; ++version) {
      int vyear = version == 0 ? year : year + 8;
      std::vector<std::string> info = {Date(year, 1 + i % 12, 1 + i) + " 第九届全国人民代表大会常务委员会第" +
                                       Number(10 + i) + "次会议通过"};
      // The adoption line above is the same in both versions; the revision line is what marks the
      // newer one.
      if (version == 1 && i < 3) info.push_back(Date(vyear, 6, 28) + " 第十一届全国人民代表大会常务委员会第" + Number(5 + i) + "次会议修订");
      info.push_back(Date(version == 0 ? year : vyear, 10, 1) + "起施行");
      int articles = 0;
      // The counts depend on i and not on the version, so both versions of a law have the same
      // article numbers while their wording is drawn separately. Nothing is passed for citation
      // here. The shortest of these laws, i = 0, has 3 times 3 articles.
      std::string md = LawMarkdown(random, title, info, 3 + i % 3, 3 + i % 4, {}, &articles);
      CorpusFile file;
      file.path = Key("chl", ++serial);
      file.library = "chl";
      file.level = "XA01";
      file.category = kSubjectBranches[i];
      // Set for the laws with two versions, and equal to the adoption or revision date in the info
      // lines: for i = 0 these are 1995.01.01 and 2003.06.28.
      if (i < 3) file.version_date = Dotted(version == 0 ? year : vyear, version == 0 ? 1 + i % 12 : 6, version == 0 ? 1 + i : 28);
      AddCorpusText(&data, file, md);
      // Both versions share a title, so the current one alone is listed; a citation then draws
      // from its article count.
      if (version == 1) laws.push_back({title, articles});
      if (version == 1 && i < 3) {
        // The list of cited articles stays empty for now. It can be filled only when the citing
        // records exist, at the end of this function.
        studied.push_back({file.path, title, file.version_date, {}});
        if (i == 0) contract = ParseLawText(md);
      }
    }
  }
  // Regulations, rules and judicial interpretations that cite the laws.
  struct Kind {
    const char* level;
    // Used as a format string, so it must hold exactly one %s and no other conversion.
    const char* pattern;  // %s: the subject
    const char* info;
    int count;
  } kinds[] = {
      {"XC02", "%s法实施条例", "国务院令公布", 15},
      {"XE03", "%s管理办法", "部务会议审议通过", 10},
      {"XG04", "最高人民法院关于审理%s纠纷案件适用法律若干问题的解释", "最高人民法院审判委员会会议通过", 15},
  };
  for (const Kind& kind : kinds) {
    for (int i = 0; i < kind.count; ++i) {
      char title[256];
      // 7 has no common factor with 20, so the subject does not repeat within 20 steps and titles
      // of one kind differ: i = 0 takes subject 3, i = 1 subject 10.
      std::snprintf(title, sizeof title, kind.pattern, kSubjects[(i * 7 + 3) % 20]);
      int year = 2000 + (i * 3) % 22;
      std::vector<std::string> info = {Date(year, 1 + i % 12, 10) + " " + kind.info};
      int articles = 0;
      std::string md = LawMarkdown(random, title, info, 2 + i % 3, 3 + i % 3, laws, &articles);
      CorpusFile file;
      file.path = Key("chl", ++serial);
      file.library = "chl";
      file.level = kind.level;
      if (std::string(kind.level) == "XC02") file.body_code = BodyCodeFor("国务院");
      if (std::string(kind.level) == "XE03") file.body_code = BodyCodeFor("公安部");
      AddCorpusText(&data, file, md);
    }
  }
  // Local regulations of the people's congresses, every third a government rule.
  for (int i = 0; i < 50; ++i) {
    const char* city = kCities[i % 7];
    // The first three entries of kCities are municipalities, the other four provinces.
    std::string place = std::string(city) + (i % 7 < 3 ? "市" : "省");
    bool rule = i % 3 == 2;
    std::string title = place + kSubjects[(i * 3) % 20] + (rule ? "管理办法" : "条例");
    int year = 2005 + i % 18;
    std::vector<std::string> info = {rule ? Date(year, 1 + i % 12, 15) + " " + place + "人民政府令公布"
                                          : Date(year, 1 + i % 12, 15) + " " + place + "第十三届人民代表大会常务委员会第" +
                                                Number(3 + i % 20) + "次会议通过"};
    int articles = 0;
    std::string md = LawMarkdown(random, title, info, 2 + i % 3, 3 + i % 4, laws, &articles);
    CorpusFile file;
    file.path = Key("lar", i + 1);
    file.library = "lar";
    file.level = rule ? "XO08" : "XM07";
    // The last digit tells the issuing body: 1 for the people's congress, 2 for the government.
    file.body_code = ProvinceCode(city) + (rule ? "2" : "1");
    AddCorpusText(&data, file, md);
  }
  // Gazette cases: Markdown texts under topic folders.
  for (int i = 0; i < 30; ++i) {
    std::string topic = kCaseTopics[i % 5];
    // Two bytes are one GBK character, the surname: 张明 becomes 张某.
    std::string title = std::string(kAuthors[i % 6]).substr(0, 2) + "某诉某" + kSubjects[i % 20] + "公司" + topic + "案";
    LawText text = CaseText(random, title, laws);
    std::string md = "# " + title + "\n\n<!-- INFO END -->\n\n";
    for (const std::string& line : text.body_lines) md += line + "\n\n";
    CorpusFile file;
    file.path = Key("cas", i + 1);
    file.library = "cas";
    file.category = topic;
    // Read here and not through AddCorpusText, because the record still gets fields that the
    // Markdown text does not give.
    CorpusRecord read = ReadCorpusText(file, text::GbkToUtf8(md).text);
    const Court& court = kCourts[i % std::size(kCourts)];
    read.record.fields.push_back({"终审法院", "#" + std::string(court.code) + "#"});
    read.record.fields.push_back({"案件字号", "（" + std::to_string(2010 + i % 12) + "）民终字第" + std::to_string(100 + i) + "号"});
    // Changes the date field if the reader made one and adds none. The record's own date below
    // must stay the same value.
    for (auto& [column, value] : read.record.fields) {
      if (column == "终审日期") value = Dotted(2010 + i % 12, 1 + i % 12, 1 + i % 28);
    }
    // The day stays within 1 to 28, so it exists in any month.
    read.record.date = Dotted(2010 + i % 12, 1 + i % 12, 1 + i % 28);
    UseCourt(&data.codes, "cas", court);
    data.records.push_back(std::move(read.record));
  }
  // Judgments: the same records in fnl and, with more fields, in fnln; their code
  // tables are fnl's, which fnln shares.
  for (int i = 0; i < 60; ++i) {
    const CaseKind& kind = kCaseKinds[i % std::size(kCaseKinds)];
    // The kind changes with each judgment and the cause after every five: i = 0 is the first
    // criminal cause, i = 5 the second, i = 10 the first again.
    const Cause& cause = kind.causes[(i / std::size(kCaseKinds)) % 2];
    // 3 and 8 have no common factor, so eight judgments in a row go through all eight courts.
    const Court& court = kCourts[(i * 3) % std::size(kCourts)];
    bool criminal = cause.charge != nullptr;
    std::string title = criminal ? std::string(kAuthors[(i + 2) % 6]) + cause.name + "案"
                                 : std::string(kAuthors[(i + 2) % 6]) + "与某" + kSubjects[(i * 5) % 20] + "公司" +
                                       cause.name + "案";
    std::string date = Dotted(2012 + i % 11, 1 + (i * 5) % 12, 1 + (i * 7) % 28);
    LawText text = CaseText(random, title, laws);
    std::string html = LawTextHtml(text, false);
    std::string number = "（" + std::to_string(2012 + i % 11) + "）" + kind.name + "初字第" + std::to_string(1000 + i) + "号";
    const char* const* source = kSources[i % std::size(kSources)];
    // The same step as the criminal kind, which comes first of the five, so in this sample the
    // classic cases are exactly the criminal ones.
    bool classic = i % 5 == 0;
    // Both records are made from the values above and share the key made with "fnl"; the library
    // tells them apart. Only the fnl record carries a cite text.
    for (const char* library : {"fnl", "fnln"}) {
      ImportRecord r;
      r.library = library;
      r.key = Key("fnl", i + 1);
      r.title = title;
      r.date = date;
      r.cite_text = std::string(library) == "fnl" ? BodyText(text) : "";
      r.fields = {{"案例标题", title}, {"类别", "#" + std::string(cause.code) + "#"},
                  {"终审法院", "#" + std::string(court.code) + "#"}, {"终审日期", date}};
      if (std::string(library) == "fnln") {
        r.fields.push_back({"案件字号", number});
        r.fields.push_back({"数据来源", "#" + std::string(source[1]) + "#"});
        r.fields.push_back({"审理程序", i % 2 ? "#01#" : "#02#"});
        r.fields.push_back({"审理法官", std::string(kAuthors[i % 6]) + "," + kAuthors[(i + 1) % 6]});
        r.fields.push_back({"文书性质", i % 3 ? "#01#" : "#02#"});
        r.fields.push_back({"经典案例", classic ? "#002#" : "#001#"});
        r.fields.push_back({"摘要", text.body_lines[1]});
        if (criminal) {
          // Criminal cases come at every fifth i, so i / 5 counts them and takes the circumstances
          // in turn: i = 0, 5, 10 give the first, second and third.
          const char* const* circumstance = kCircumstances[(i / 5) % std::size(kCircumstances)];
          r.fields.push_back({"刑罚影响因素", circumstance[1]});
          r.fields.push_back({"判定罪名", "#" + std::string(cause.charge) + "#"});
          r.fields.push_back({"刑罚", "有期徒刑" + Number(1 + i % 9) + "年"});
          r.fields.push_back({"附带民事赔偿", i % 2 ? "#01#" : "#02#"});
          data.codes.Use("fnl", "XFYX", circumstance[0], circumstance[1]);
          data.codes.Use("fnl", "FDMS_ID", i % 2 ? "01" : "02", i % 2 ? "是" : "否");
          for (const char* const* charge : kCharges) {
            // Records the group along with the charge: for "0201" both "02" and "0201" match as a
            // beginning.
            if (std::string_view(cause.charge).starts_with(charge[0])) data.codes.Use("fnl", "PDZM_ID", charge[0], charge[1]);
          }
        }
        r.fields.push_back({"精选案例", classic ? "01" : "00"});
        r.fields.push_back({"法院级别", "#" + std::string(court.level) + "#"});
      }
      // The text is copied, not moved, because the second library needs it too.
      r.fields.push_back({"全文", html});
      data.records.push_back(std::move(r));
    }
    // The kind is recorded along with the cause, whose code begins with it, so the table has the
    // parent of "001001" as well.
    data.codes.Use("fnl", "sort_id", kind.code, kind.name);
    data.codes.Use("fnl", "sort_id", cause.code, cause.name);
    UseCourt(&data.codes, "fnl", court);
    for (const char* const* level : kCourtLevels) {
      // The view makes this a comparison of text; two plain pointers would be compared by address.
      if (std::string_view(level[0]) == court.level) data.codes.Use("fnl", "FYJB", level[0], level[1]);
    }
    data.codes.Use("fnl", "getfrom", source[0], FixedCodeText("getfrom", source[0]));
    data.codes.Use("fnl", "JDAL_ID", classic ? "002" : "001", classic ? "经典案例" : "一般案例");
    // The selection chooser's items whose conditions these judgments meet: the
    // gazette (b027), the case collection (b029), criminal cases and classic cases.
    std::string_view stored(source[1]);
    if (stored == "b027") data.codes.Use("fnl", "JXAL", "01", FixedCodeText("JXAL", "01"));
    if (stored == "b029") data.codes.Use("fnl", "JXAL", "02", FixedCodeText("JXAL", "02"));
    if (criminal) data.codes.Use("fnl", "JXAL", "06", FixedCodeText("JXAL", "06"));
    if (classic) data.codes.Use("fnl", "JXAL", "07", FixedCodeText("JXAL", "07"));
  }
  // Both values of these two columns occur among the judgments above (by i % 2 and i % 3), so they
  // are recorded once, after the loop.
  data.codes.Use("fnl", "SLCH_ID", "01", "一审");
  data.codes.Use("fnl", "SLCH_ID", "02", "二审");
  data.codes.Use("fnl", "CPSXZ_ID", "01", "判决书");
  data.codes.Use("fnl", "CPSXZ_ID", "02", "裁定书");
  // Legal literature.
  for (int i = 0; i < 40; ++i) {
    const char* const* subject = kSubjectsOfArticles[i % 5];
    // 11 has no common factor with 20, so the forty articles use each subject twice.
    std::string title = std::string("论") + kSubjects[(i * 11) % 20] + "制度的完善";
    LawText text = CaseText(random, title, laws);
    ImportRecord r;
    r.library = "art";
    r.key = Key("art", i + 1);
    r.title = title;
    r.date = Dotted(2008 + i % 15, 1 + i % 12, 1);
    r.cite_text = BodyText(text);
    // Reads r.date, which therefore has to be set before this list is built.
    r.fields = {{"中文标题", title},
                {"英文标题", std::string("On Improving the ") + kEnglish[i % 10] + " System"},
                {"作者", kAuthors[i % 6]},
                {"写作时间", r.date},
                {"学科类别", "#" + std::string(subject[0]) + "#"},
                {"关键词", kSubjects[(i * 11) % 20]},
                {"原文出处", "法学研究"},
                {"期号页号", std::to_string(2008 + i % 15) + "年第" + std::to_string(1 + i % 6) + "期"},
                {"摘要", text.body_lines[1]},
                {"全文", LawTextHtml(text, false)}};
    data.codes.Use("art", "sub_sort", subject[0], subject[1]);
    data.records.push_back(std::move(r));
  }
  // English versions of the first ten laws (their current versions).
  for (int i = 0; i < 10; ++i) {
    std::string title = std::string("Law of the People's Republic of China on ") + kEnglish[i];
    LawText text;
    text.title = title;
    text.body_lines = {"## Chapter I General Provisions",
                       "Article 1 This Law is enacted for the purpose of regulating the relevant activities.",
                       "Article 2 This Law applies within the territory of the People's Republic of China."};
    ImportRecord r;
    r.library = "eng";
    r.key = Key("eng", i + 1);
    r.title = title;
    // Follows the serials of the first loop: laws 0 to 2 hold two serials each, the current one
    // second, which gives 2, 4 and 6; law 3 has 7 and law 9 has 13. A change in the number of laws
    // with two versions must be made here as well.
    r.translates = Key("chl", i < 3 ? 2 * i + 2 : i + 4);  // the current version's key
    r.fields = {{"法规标题", title}, {"全文", LawTextHtml(text, false)}};
    data.records.push_back(std::move(r));
  }
  // Study material on the laws with two versions (their revision history comes from the
  // versions themselves): guides on cited articles, and the interpretation of the first.
  for (MaterialLaw& law : studied) law.cited = CitedArticles(data.records, law.title);
  AddPracticeGuides(studied, &data.records, &data.codes);
  // The first entry of `studied` and `contract` both come from law 0, so the key and the text
  // belong together.
  AddInterpretationWork(studied.front(), contract, &data.records);
  return data;
}

}  // namespace lawsearch::update
