// The import into a real engine directory: what the libraries, the link table and the
// auxiliary tables hold afterwards, re-imports, removed files and interrupted imports.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/table_key.h"
#include "query/form_expression.h"
#include "update/code_book.h"
#include "update/corpus_import.h"
#include "update/corpus_reader.h"
#include "update/gid_map.h"
#include "update/synonyms_file.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;
using testing::Utf8;

constexpr const char* kAccess = "Abcdefgh2345";

void WriteUtf8(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A small corpus: two versions of a law, a judicial interpretation citing it with and
// without 中华人民共和国, a local regulation and a case.
void WriteFixtureCorpus(const fs::path& dir) {
  WriteUtf8(dir / Utf8(u8"刑法/刑法.md"),
            Utf8(u8"# 中华人民共和国刑法\n\n1979年7月1日 第五届全国人民代表大会第二次会议通过\n\n"
                 u8"<!-- INFO END -->\n\n## 第一编 总则\n\n### 第一章 任务\n\n第一条 为了惩罚犯罪，制定本法。\n\n"
                 u8"第二条 任务。\n\n第十二条 溯及力。\n"));
  WriteUtf8(dir / Utf8(u8"民法商法/公司法(2018-10-26).md"),
            Utf8(u8"# 中华人民共和国公司法\n\n1993年12月29日 通过\n\n<!-- INFO END -->\n\n第一条 旧版。\n"));
  WriteUtf8(dir / Utf8(u8"民法商法/公司法(2023-12-29).md"),
            Utf8(u8"# 中华人民共和国公司法\n\n2023年12月29日 修订\n\n<!-- INFO END -->\n\n第一条 新版。\n"));
  WriteUtf8(dir / Utf8(u8"司法解释/关于刑法的解释(2020-01-01).md"),
            Utf8(u8"# 最高人民法院关于适用刑法的解释\n\n<!-- INFO END -->\n\n第一条 依照《中华人民共和国刑法》第十二条"
                 u8"和《公司法》第一条，又依《刑法》第一条、第二条。\n"));
  WriteUtf8(dir / Utf8(u8"DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md"),
            Utf8(u8"# 北京市条例\n\n2020年3月27日 北京市人民代表大会常务委员会通过\n\n<!-- INFO END -->\n\n"
                 u8"第一条 根据《中华人民共和国刑法》第一条。\n"));
  WriteUtf8(dir / Utf8(u8"案例/劳动人事/加班费案.md"),
            Utf8(u8"# 加班费案\n\n<!-- INFO END -->\n\n## 案例分析\n\n《刑法》第2条规定……\n"));
  WriteUtf8(dir / Utf8(u8"案例/_index.md"), "---\n");
}

class Installation {
 public:
  // A fresh directory of its own: tests of several checkouts may run at once.
  explicit Installation(const std::string& name) {
    std::string pattern = ::testing::TempDir() + "/import_" + name + "_XXXXXX";
    dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : pattern + "_failed";
    std::string error;
    EXPECT_TRUE(engine::CreateEngineDirectory(dir_ + "/lawfile", kAccess, &error)) << error;
    fs::create_directories(dir_ + "/weblaw");
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

  ImportTarget Target() const {
    ImportTarget target;
    target.setup_dir = dir_;
    target.access = kAccess;
    return target;
  }

  // Each record of `table` as the values of `columns`, sorted.
  std::multiset<std::vector<std::string>> Rows(const std::string& table, std::vector<std::string> columns) {
    std::multiset<std::vector<std::string>> rows;
    auto engine = engine::NewEngine();
    if (engine->EngineInit(dir_ + "/lawfile") < 0) return rows;
    engine::Handle connection = engine->EngineConnect(kAccess);
    engine::ResultInfo info;
    engine::Handle result = engine->Search(connection, &info, table, "", "");
    for (int i = 0; result > 0 && i < info.records; ++i) {
      std::vector<std::string> row;
      for (const std::string& column : columns) {
        std::string value, part;
        std::int64_t offset = 0;
        int n;
        while ((n = engine->ReadFieldPart(result, &part, i, column, offset, 1023)) > 0) {
          value += part;
          offset += n;
        }
        row.push_back(value);
      }
      rows.insert(row);
    }
    if (result > 0) engine->FreeResult(result);
    engine->EngineClose(connection);
    return rows;
  }

  // Field `column` of the first record of `table` matching `expression`, read whole.
  std::string Field(const std::string& table, const std::string& expression, const std::string& column) {
    auto engine = engine::NewEngine();
    if (engine->EngineInit(dir_ + "/lawfile") < 0) return "(no engine)";
    engine::Handle connection = engine->EngineConnect(kAccess);
    engine::ResultInfo info;
    engine::Handle result = engine->Search(connection, &info, table, expression, "");
    std::string value = "(none)";
    if (result > 0 && info.records > 0) {
      value.clear();
      std::string part;
      std::int64_t offset = 0;
      int n;
      while ((n = engine->ReadFieldPart(result, &part, 0, column, offset, 1023)) > 0) {
        value += part;
        offset += n;
      }
    }
    if (result > 0) engine->FreeResult(result);
    engine->EngineClose(connection);
    return value;
  }

  int Count(const std::string& table, const std::string& expression) {
    auto engine = engine::NewEngine();
    if (engine->EngineInit(dir_ + "/lawfile") < 0) return -1;
    engine::Handle connection = engine->EngineConnect(kAccess);
    int count = -1;
    engine::Handle result = engine->SearchCounted(connection, &count, table, expression);
    if (result > 0) engine->FreeResult(result);
    engine->EngineClose(connection);
    return result > 0 ? count : -1;
  }

 private:
  std::string dir_;
};

// The Gid of the record of `key`: the library prefix and the number of the Gid map.
std::uint32_t GidOf(const std::string& setup, const std::string& library, const std::string& key) {
  GidMap map;
  std::string error;
  EXPECT_TRUE(map.Load(GidMapPath(setup), &error)) << error;
  std::uint32_t prefix = 0;
  EXPECT_TRUE(GidPrefix(library, &prefix));
  std::uint32_t number = map.Find(GidLibrary(library), key);
  return number == 0 ? 0 : (prefix << 24) | number;
}

TEST(ImportCorpus, FillsLibrariesLinkTableAndAuxiliaryTables) {
  Installation site("fixture");
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  EXPECT_EQ(summary.records["chl"], 4);
  EXPECT_EQ(summary.records["lar"], 1);
  EXPECT_EQ(summary.records["cas"], 1);
  EXPECT_EQ(site.Count("chl", "法规标题=%刑法%"), 2);
  EXPECT_EQ(site.Count("chl", "效力级别=%#XG04%"), 1);
  EXPECT_EQ(site.Count("chl", "时效性=02"), 1);  // the 2018 company law

  std::uint32_t criminal = GidOf(site.dir(), "chl", Utf8(u8"刑法/刑法.md"));
  std::uint32_t company = GidOf(site.dir(), "chl", Utf8(u8"民法商法/公司法(2023-12-29).md"));
  std::uint32_t interp = GidOf(site.dir(), "chl", Utf8(u8"司法解释/关于刑法的解释(2020-01-01).md"));
  std::uint32_t local = GidOf(site.dir(), "lar", Utf8(u8"DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md"));
  EXPECT_EQ(local >> 24, 1u);
  auto laws = site.Rows("chl", {"唯一标志", "法规标题", "发布日期", "全文"});
  bool seen = false;
  for (const auto& row : laws) {
    if (row[0] != std::to_string(criminal)) continue;
    seen = true;
    EXPECT_EQ(row[1], "中华人民共和国刑法");
    EXPECT_EQ(row[2], "1979.07.01");
    EXPECT_NE(row[3].find("<a name='1'></a>第一条"), std::string::npos);
  }
  EXPECT_TRUE(seen);

  // Link rows: interpretation → 刑法 12, 1, 2 and → 公司法 1 (the newest version);
  // local → 刑法 1; case → 刑法 2 (written 第2条).
  auto links = site.Rows("alf", {"Gid", "HtmGid", "Tiao", "Km", "SubKm", "Chl4", "Lar", "Cas"});
  std::set<std::string> keys;
  for (const auto& row : links) keys.insert(row[0] + ">" + row[1] + ":" + row[2]);
  std::string i = std::to_string(interp), c = std::to_string(criminal);
  EXPECT_EQ(keys, (std::set<std::string>{i + ">" + c + ":12", i + ">" + c + ":1", i + ">" + c + ":2",
                                          i + ">" + std::to_string(company) + ":1",
                                          std::to_string(local) + ">" + c + ":1",
                                          std::to_string(GidOf(site.dir(), "cas", Utf8(u8"案例/劳动人事/加班费案.md"))) + ">" + c + ":2"}));
  for (const auto& row : links) {
    if (row[1] == c && row[2] == "1") {
      EXPECT_EQ(row[5], "1");  // Chl4: one interpretation cites article 1
      EXPECT_EQ(row[6], "1");  // Lar: one local regulation
    }
    if (row[0] == i) {
      EXPECT_EQ(row[4], "8");
    }
    if (row[0] == std::to_string(GidOf(site.dir(), "cas", Utf8(u8"案例/劳动人事/加班费案.md")))) {
      EXPECT_EQ(row[3], "3");  // Km of a case
      EXPECT_EQ(row[7], "1");
    }
  }
  EXPECT_NE(FormatSummary(summary).find(
                "citations: 6 found (1 in cases), 6 resolved, 0 unresolved; 6 link rows (1 from cases, "),
            std::string::npos)
      << FormatSummary(summary);
  // The company law's revision history: its one article, in both versions.
  std::uint32_t old_company = GidOf(site.dir(), "chl", Utf8(u8"民法商法/公司法(2018-10-26).md"));
  EXPECT_EQ(summary.records["his"], 1);
  std::string join = "@" + std::to_string(company) + "#1@@" + std::to_string(old_company) + "#1@";
  EXPECT_EQ(site.Field("his", "", "GIDTIAOJOIN"), join);
  EXPECT_EQ(site.Field("his", "", "LINKCONTENT"), "【2018.10.26】第一条 旧版。#@【2023.12.29】第一条 新版。");
  EXPECT_EQ(site.Count("his", "GIDTIAOJOIN=%@" + std::to_string(company) + "#1@%"), 1);

  EXPECT_EQ(site.Count("dbupmaxid", ""), 1);
  EXPECT_EQ(site.Count("PackUpIdLog", "PackId=0"), 1);
  std::ifstream js(site.dir() + "/weblaw/js/ListFields.js");
  std::string text((std::istreambuf_iterator<char>(js)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"XA01\",\"法律\""), std::string::npos);
  EXPECT_NE(text.find("\"01\",\"现行有效\""), std::string::npos);
  EXPECT_NE(text.find("劳动人事"), std::string::npos);
}

TEST(ImportCorpus, ReimportChangesNothingAndRemovedFilesGo) {
  Installation site("reimport");
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  ImportSummary first, second, third;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &first, &error)) << error;
  std::vector<std::string> columns = {"唯一标志", "法规标题", "时效性", "发布部门", "全文"};
  auto chl = site.Rows("chl", columns);
  auto alf = site.Rows("alf", {"Pid", "Gid", "HtmGid", "Tiao", "Ci", "Chl4"});
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &second, &error)) << error;
  EXPECT_EQ(second.unchanged["chl"], 4);  // nothing was sent to the engine again
  EXPECT_EQ(second.unchanged["lar"], 1);
  EXPECT_EQ(second.unchanged["his"], 1);
  EXPECT_EQ(site.Count("his", ""), 1);
  EXPECT_EQ(site.Rows("chl", columns), chl);
  EXPECT_EQ(site.Rows("alf", {"Pid", "Gid", "HtmGid", "Tiao", "Ci", "Chl4"}), alf);
  EXPECT_EQ(site.Count("dbupmaxid", ""), 1);
  EXPECT_EQ(site.Count("PackUpIdLog", ""), 1);

  // A changed article replaces its history record.
  WriteUtf8(corpus / Utf8(u8"民法商法/公司法(2023-12-29).md"),
            Utf8(u8"# 中华人民共和国公司法\n\n2023年12月29日 修订\n\n<!-- INFO END -->\n\n第一条 改过的新版。\n"));
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &second, &error)) << error;
  EXPECT_EQ(site.Count("his", ""), 1);
  EXPECT_NE(site.Field("his", "", "LINKCONTENT").find("改过的新版"), std::string::npos);

  // The interpretation goes: its record and its link rows go, the others keep their Gids.
  std::uint32_t criminal = GidOf(site.dir(), "chl", Utf8(u8"刑法/刑法.md"));
  fs::remove(corpus / Utf8(u8"司法解释/关于刑法的解释(2020-01-01).md"));
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &third, &error)) << error;
  EXPECT_EQ(third.removed["chl"], 1);
  EXPECT_EQ(site.Count("chl", ""), 3);
  EXPECT_EQ(site.Count("alf", ""), 2);  // local → 刑法 1, case → 刑法 2
  EXPECT_EQ(GidOf(site.dir(), "chl", Utf8(u8"刑法/刑法.md")), criminal);
  EXPECT_EQ(site.Count("chl", "唯一标志=" + std::to_string(criminal)), 1);
}

// An installation whose link table has the earlier key (Gid, HtmGid, Tiao): the import
// re-keys it, keeping its rows, says so, and then replaces the rows as always.
TEST(ImportCorpus, LinkTableOfTheEarlierKeyIsRekeyed) {
  Installation site("rekey");
  std::string engine_dir = site.dir() + "/lawfile", error;
  engine::Schema former = *catalogue::TableSchema("alf");
  former.columns[former.Find("Km")].key = false;
  ASSERT_TRUE(engine::CreateTable(engine_dir, "alf", former, &error)) << error;
  {
    auto engine = engine::NewEngine();
    ASSERT_GE(engine->EngineInit(engine_dir), 0);
    engine::Handle connection = engine->EngineConnect(kAccess);
    engine->SetRecordFormat(connection, '\n', ",");
    EXPECT_GT(engine->AppendRecord(connection, "alf", "Gid=1\nHtmGid=2\nTiao=3\nKm=1"), 0);
    EXPECT_GT(engine->AppendRecord(connection, "alf", "Gid=1\nHtmGid=2\nTiao=4\nKm=1"), 0);
    engine->EngineClose(connection);
  }
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  ImportSummary summary;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  EXPECT_NE(FormatSummary(summary).find(
                "  alf: key (HtmGid, Gid, Tiao) changed to (HtmGid, Gid, Tiao, Km), 2 rows kept\n"),
            std::string::npos)
      << FormatSummary(summary);
  engine::Schema stored;
  ASSERT_TRUE(engine::ReadTableSchema(engine_dir, "alf", &stored, &error)) << error;
  EXPECT_EQ(engine::KeyText(stored), "(HtmGid, Gid, Tiao, Km)");
  EXPECT_EQ(site.Count("alf", ""), 6);  // the corpus's rows; the two of no record went
  EXPECT_EQ(site.Count("alf", "Gid=1"), 0);

  ImportSummary again;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &again, &error)) << error;
  EXPECT_TRUE(again.key_changes.empty());
  EXPECT_EQ(FormatSummary(again).find("key ("), std::string::npos);
}

// The bytes of every table's record files in the installation's engine directory.
std::uintmax_t RecordFileBytes(const std::string& site) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(site + "/lawfile")) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.rfind("records", 0) == 0 && entry.path().extension() == ".dat") {
      total += entry.file_size();
    }
  }
  return total;
}

TEST(ImportCorpus, ReimportsOfAChangedCorpusKeepTheRecordFilesFlat) {
  Installation site("flat");
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  const std::uintmax_t first = RecordFileBytes(site.dir());
  for (int round = 1; round <= 5; ++round) {
    // Each round changes the laws (and so their history and links): their old records die.
    std::string mark = std::string(static_cast<std::size_t>(round % 2 + 1), 'x');
    WriteUtf8(corpus / Utf8(u8"民法商法/公司法(2023-12-29).md"),
              Utf8(u8"# 中华人民共和国公司法\n\n2023年12月29日 修订\n\n<!-- INFO END -->\n\n第一条 新版") + mark +
                  Utf8(u8"。\n"));
    WriteUtf8(corpus / Utf8(u8"刑法/刑法.md"),
              Utf8(u8"# 中华人民共和国刑法\n\n1979年7月1日 第五届全国人民代表大会第二次会议通过\n\n"
                   u8"<!-- INFO END -->\n\n## 第一编 总则\n\n### 第一章 任务\n\n第一条 为了惩罚犯罪，制定本法") +
                  mark + Utf8(u8"。\n\n第二条 任务。\n\n第十二条 溯及力。\n"));
    ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
    EXPECT_NE(site.Field("chl", "唯一标志=" + std::to_string(GidOf(site.dir(), "chl", Utf8(u8"刑法/刑法.md"))),
                         "全文")
                  .find("本法" + mark),
              std::string::npos);
    // Without compaction each round would add the changed records' size again.
    EXPECT_LE(RecordFileBytes(site.dir()), first + first / 8) << "round " << round;
  }
}

// An import killed at any moment leaves every library with its old records, its new
// ones, or (between the load and the removal of gone files) both; the next import
// completes it.
TEST(ImportCorpus, InterruptedImportLeavesOldOrNewRecords) {
  Installation site("interrupted");
  std::string error;
  ImportSummary summary;
  ASSERT_TRUE(ImportSample(site.Target(), &summary, &error)) << error;
  auto old_chl = site.Rows("chl", {"唯一标志"});
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  std::string settings = site.dir() + "/settings.ini";
  std::ofstream(settings) << "[Software\\Velquist]\nedn15setuppath=" << site.dir() << "\nedn15engineaccess=" << kAccess
                          << "\n";
  for (int delay_ms : {20, 60, 150, 250, 400}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execl(LAWSEARCH_BINARY, "lawsearch", "import-corpus", "--settings", settings.c_str(), corpus.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(delay_ms * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    auto now = site.Rows("chl", {"唯一标志"});
    // Old records stay until the new ones are in; new ones come in whole.
    EXPECT_TRUE(now.size() == old_chl.size() || now.size() == 4 || now.size() == old_chl.size() + 4)
        << "after " << delay_ms << " ms: " << now.size() << " records";
  }
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  EXPECT_EQ(site.Count("chl", ""), 4);
  EXPECT_EQ(site.Count("cas", ""), 1);
}

// What the search forms send for one code of a code table: the code itself, or for a
// field searched by its texts the display text.
std::string FormValue(const catalogue::FieldDescriptor& field, const std::string& code, const std::string& text) {
  return std::string(field.Kind) == "list_muti2" ? text : code;
}

// Every code of every table in js/ListFields.js belongs to a search field of a library
// that uses the section, and searching it the way the forms do finds records; for a
// tree, a place finds what its bodies find together.
void ExpectEveryCodeFinds(Installation& site) {
  std::ifstream in(site.dir() + "/weblaw/js/ListFields.js", std::ios::binary);
  std::string js((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CodeBook book = ParseListFieldsJs(js);
  ASSERT_FALSE(book.entries().empty());
  for (const auto& [section, fields] : book.entries()) {
    std::vector<std::string> users = {section};
    if (section == "fnl") users.push_back("fnln");
    for (const auto& [field, codes] : fields) {
      bool offered = false;
      for (const std::string& library : users) {
        catalogue::FieldTable table = catalogue::SearchFields(library);
        for (const catalogue::FieldDescriptor& f : table) {
          if (std::string(f.Code) != field) continue;
          offered = true;
          for (const auto& [code, text] : codes) {
            std::string expression = query::BuildFormExpression(library, field + "=" + FormValue(f, code, text));
            EXPECT_GT(site.Count(library, expression), 0) << library << " " << field << "=" << code << ": " << expression;
          }
        }
      }
      EXPECT_TRUE(offered) << section << "." << field << " is no search field of a library that reads the section";
    }
  }
}

TEST(CodeTables, EveryCodeTheSampleOffersFindsItsRecords) {
  Installation site("codes_sample");
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportSample(site.Target(), &summary, &error)) << error;
  ExpectEveryCodeFinds(site);
  // The local bodies are grouped by place; a government rule is the government's.
  EXPECT_EQ(site.Count("lar", "发布部门=%#501%"), site.Count("lar", "发布部门=%#5011%") + site.Count("lar", "发布部门=%#5012%"));
  EXPECT_GT(site.Count("lar", "发布部门=%#5012% and 效力级别=%#XO08%"), 0);
  // Both validities of the laws with an older version can be chosen.
  EXPECT_GT(site.Count("chl", "时效性=%02%"), 0);
}

// The study material of the sample: guides and interpretations on cited articles of
// the current 合同法, its revision history, the work's chapters and link; loaded again,
// every library holds the same records (keyed, not added twice).
TEST(ImportSample, FillsTheStudyLibrariesJoinedToCitedArticles) {
  Installation site("study");
  ImportSummary first, second;
  std::string error;
  ASSERT_TRUE(ImportSample(site.Target(), &first, &error)) << error;
  const std::string contract = std::to_string(GidOf(site.dir(), "chl", "sample/chl/0002"));
  const std::string older = std::to_string(GidOf(site.dir(), "chl", "sample/chl/0001"));
  EXPECT_EQ(site.Field("chl", "唯一标志=" + contract, "法规标题"), "中华人民共和国合同法");

  // The interpretation work: one item per article of the law, chapters, its link.
  int articles = 0;
  for (std::size_t pos = 0; (pos = site.Field("chl", "唯一标志=" + contract, "全文").find("<a name='", pos)) != std::string::npos; ++pos) {
    ++articles;
  }
  ASSERT_GT(articles, 3);
  const std::string work = site.Field("sylinklaw", "LawGid=" + contract, "SYGid");
  ASSERT_NE(work, "(none)");
  EXPECT_EQ(site.Field("sylinklaw", "LawGid=" + contract, "LawDate"), "2003.06.28");
  EXPECT_EQ(site.Count("syitem", "TGid=" + work), articles);
  EXPECT_EQ(site.Count("syitem", "TGid=" + work + " and ItemNum=1"), 1);
  EXPECT_EQ(site.Field("syitem", "TGid=" + work + " and ItemNum=1", "Name"), "中华人民共和国合同法释义");
  EXPECT_NE(site.Field("syitem", "TGid=" + work + " and ItemNum=1", "ItemContent").find("第一条"), std::string::npos);
  EXPECT_NE(site.Field("syitem", "TGid=" + work + " and ItemNum=1", "全文").find("本条"), std::string::npos);
  int chapters = site.Count("sychapter", "TGid=" + work);
  EXPECT_GE(chapters, 3);
  const std::string chapter = site.Field("syitem", "TGid=" + work + " and ItemNum=1", "CGid");
  EXPECT_EQ(site.Field("sychapter", "Gid=" + chapter, "Name"), site.Field("syitem", "TGid=" + work + " and ItemNum=1", "CTitle"));

  // Every article of the law has its history in both versions.
  EXPECT_EQ(site.Count("his", "GIDTIAOJOIN=%@" + contract + "#%"), articles);
  EXPECT_EQ(site.Field("his", "GIDTIAOJOIN=%@" + contract + "#1@%", "GIDTIAOJOIN"),
            "@" + contract + "#1@@" + older + "#1@");

  // Guides: each joined article of the law is cited (it has link rows), and those rows
  // count its guides, history and interpretation.
  EXPECT_GE(site.Count("jin", "GIDTIAOJOIN=%@" + contract + "#%"), 3);
  EXPECT_GE(site.Count("jin", ""), 5);
  int pairs = 0;
  for (const auto& row : site.Rows("jin", {"GIDTIAOJOIN"})) {
    const std::string& joins = row[0];
    for (std::size_t at = joins.find('@'); at != std::string::npos && at + 1 < joins.size(); at = joins.find('@', joins.find('@', at + 1) + 1)) {
      std::size_t hash = joins.find('#', at);
      std::size_t end = joins.find('@', at + 1);
      ASSERT_NE(hash, std::string::npos);
      std::string law = joins.substr(at + 1, hash - at - 1), article = joins.substr(hash + 1, end - hash - 1);
      std::string rows = "HtmGid=" + law + " and Tiao=" + article;
      ++pairs;
      EXPECT_GT(site.Count("alf", rows), 0) << joins;
      EXPECT_GE(std::atoi(site.Field("alf", rows, "Jin").c_str()), 1) << joins;
      EXPECT_EQ(site.Field("alf", rows, "His"), "1") << joins;
      EXPECT_EQ(site.Field("alf", rows, "Siy"), law == contract ? "1" : "0") << joins;
    }
  }

  EXPECT_GT(pairs, site.Count("jin", ""));  // one guide joins two laws

  // Loaded again: the same records, none twice.
  std::map<std::string, std::multiset<std::vector<std::string>>> before;
  const std::map<std::string, std::vector<std::string>> columns = {
      {"jin", {"唯一标志", "GIDTIAOJOIN"}}, {"his", {"ID", "GIDTIAOJOIN", "LINKCONTENT"}},
      {"syitem", {"唯一标志", "TGid", "CGid", "ItemNum"}}, {"sychapter", {"Gid", "TGid", "Name"}},
      {"sylinklaw", {"SYGid", "LawGid", "LawDate"}}};
  for (const auto& [table, cols] : columns) before[table] = site.Rows(table, cols);
  ASSERT_TRUE(ImportSample(site.Target(), &second, &error)) << error;
  for (const auto& [table, cols] : columns) {
    EXPECT_EQ(site.Rows(table, cols), before[table]) << table;
    EXPECT_EQ(second.records[table], first.records[table]) << table;
  }
  EXPECT_EQ(second.unchanged["his"], first.records["his"]);
  EXPECT_EQ(second.unchanged["sychapter"], chapters);
}

TEST(CodeTables, EveryCodeTheCorpusOffersFindsItsRecords) {
  Installation site("codes_corpus");
  fs::path corpus = site.dir() + "/corpus";
  WriteFixtureCorpus(corpus);
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  ExpectEveryCodeFinds(site);
  // National laws are classed by their branch of law (the folder): 刑法, 民法商法.
  EXPECT_EQ(site.Count("chl", query::BuildFormExpression("chl", "sort_id=08")), 1);
  EXPECT_EQ(site.Count("chl", query::BuildFormExpression("chl", "sort_id=04")), 2);
  CodeBook book;
  std::ifstream in(site.dir() + "/weblaw/js/ListFields.js", std::ios::binary);
  book = ParseListFieldsJs(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  EXPECT_EQ(book.entries().at("chl").at("sort_id").at("08"), "刑法");
  EXPECT_EQ(book.entries().at("lar").at("fdep_id").at("501"), "北京市");
  EXPECT_EQ(book.entries().at("lar").at("fdep_id").at("5011"), "北京市人民代表大会常务委员会");
  EXPECT_EQ(book.entries().at("chl").at("shixiao_id").size(), 2u);  // 现行有效 and 已被修改
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Spaces of other kinds, a character GBK lacks, citations of an inner title in 〈〉 and by
// short names, and titles no imported law carries.
TEST(ImportCorpus, SpacesFoldedInnerTitlesResolvedUnresolvedListed) {
  Installation site("texts");
  fs::path corpus = site.dir() + "/corpus";
  WriteUtf8(corpus / Utf8(u8"诉讼与非诉讼程序法/民事诉讼法.md"),
            Utf8(u8"# 中华人民共和国民事诉讼法\n\n<!-- INFO END -->\n\n## 第一章") + "\xE2\x80\x82\xE2\x80\x82" +
                Utf8(u8"任务\n\n") + "\xE2\x80\x8B" + Utf8(u8"\n第一条 为了保护当事人") + "\xC2\xA0" + Utf8(u8"行使诉讼权利。\n\n第二条 任务。\n"));
  WriteUtf8(corpus / Utf8(u8"司法解释/民诉解释(2022-04-01).md"),
            Utf8(u8"# 最高人民法院关于适用《中华人民共和国民事诉讼法》的解释\n\n<!-- INFO END -->\n\n"
                 u8"第一条 敲") + "\xE4\x91\xA9" + Utf8(u8"作业。\n\n第二条 注册标记") + "\xC2\xAE" + Utf8(u8"。\n"));
  WriteUtf8(corpus / Utf8(u8"DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md"),
            Utf8(u8"# 北京市条例\n\n<!-- INFO END -->\n\n"
                 u8"第一条 依照《最高人民法院关于适用〈中华人民共和国民事诉讼法〉的解释》第二条、"
                 u8"《民诉法》第一条和《民诉解释》第一条。\n\n"
                 u8"第二条 依照《物权法》第五条、第六条和《中华人民共和国物权法》第七条，以及《解释》第三条。\n"));
  // The administrator's own group, kept by the import and used for citations.
  std::string synonyms_path = site.dir() + "/lawfile/system/synonyms.txt";
  WriteUtf8(synonyms_path, "# 自己的名称\n民诉解释,最高人民法院关于适用《中华人民共和国民事诉讼法》的解释\n");

  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &summary, &error)) << error;
  EXPECT_EQ(summary.folded, (std::map<char32_t, long>{{0x2002, 2}, {0x200B, 1}, {0xA0, 1}}));
  EXPECT_EQ(summary.replaced, 2);
  EXPECT_EQ(summary.unmapped, (text::ReplacedCharacters{{0x4469, 1}, {0xAE, 1}}));
  std::uint32_t law = GidOf(site.dir(), "chl", Utf8(u8"诉讼与非诉讼程序法/民事诉讼法.md"));
  std::uint32_t interp = GidOf(site.dir(), "chl", Utf8(u8"司法解释/民诉解释(2022-04-01).md"));
  std::string where = "唯一标志=" + std::to_string(law);
  EXPECT_NE(site.Field("chl", where, "全文").find("为了保护当事人 行使诉讼权利"), std::string::npos);
  EXPECT_EQ(site.Count("chl", "全文=\xA1\xF5"), 1);  // □ only where GBK lacks the character

  // 〈〉 inner title → the interpretation; 民诉法 (shipped) → the law; 民诉解释 (own line).
  std::set<std::string> keys;
  for (const auto& row : site.Rows("alf", {"HtmGid", "Tiao"})) keys.insert(row[0] + ":" + row[1]);
  EXPECT_EQ(keys, (std::set<std::string>{std::to_string(interp) + ":2", std::to_string(law) + ":1",
                                          std::to_string(interp) + ":1"}));
  EXPECT_EQ(summary.citations.found, 7);
  EXPECT_EQ(summary.citations.resolved, 3);
  EXPECT_EQ(summary.citations.unresolved, 4);

  // Each unresolved title once (物权法 with and without 中华人民共和国), with its count and
  // the first record citing it.
  std::uint32_t local = GidOf(site.dir(), "lar", Utf8(u8"DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md"));
  std::string list = ReadFile(UnresolvedCitationsPath(site.dir()));
  std::string from = "\tlar\t" + std::to_string(local) + "\t" + Utf8(u8"北京市条例") + "\n";
  EXPECT_EQ(list.substr(list.find('\n') + 1), Utf8(u8"物权法\t3") + from + Utf8(u8"解释\t1") + from) << list;
  EXPECT_EQ(summary.unresolved_titles, 2);
  std::string lines = FormatSummary(summary);
  EXPECT_NE(lines.find("unresolved citations: 2 titles, listed in " + UnresolvedCitationsPath(site.dir()) + "\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("    U+2002  2\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("    U+200B  1 (dropped)\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("    U+4469 \xE4\x91\xA9  1\n"), std::string::npos) << lines;

  // The synonyms file: the own lines first, then the generated section with the shipped
  // names and the law's full and short names; the same after the next import.
  std::string synonyms = ReadFile(synonyms_path);
  EXPECT_EQ(synonyms.find("# 自己的名称\n民诉解释,"), 0u) << synonyms;
  std::size_t begin = synonyms.find(std::string(kGeneratedSynonymsBegin) + "\n");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_NE(synonyms.find("\n最高检,最高人民检察院\n", begin), std::string::npos);
  EXPECT_NE(synonyms.find("\n中华人民共和国民事诉讼法,民事诉讼法\n", begin), std::string::npos);
  EXPECT_TRUE(synonyms.ends_with(std::string(kGeneratedSynonymsEnd) + "\n"));
  ImportSummary again;
  ASSERT_TRUE(ImportCorpus(corpus.string(), site.Target(), &again, &error)) << error;
  EXPECT_EQ(ReadFile(synonyms_path), synonyms);
  EXPECT_EQ(again.citations.resolved, 3);
}

// The whole law corpus through the engine: record counts, a title search, the criminal
// law's anchor and date, a judicial interpretation's link to it.
TEST(ImportCorpus, RealCorpusIntoTheEngine) {
  const char* corpus = std::getenv("LAWSEARCH_CORPUS");
  if (corpus == nullptr || !fs::exists(std::string(corpus) + Utf8(u8"/刑法"))) {
    GTEST_SKIP() << "LAWSEARCH_CORPUS is not set to the law corpus; skipping the full import";
  }
  Installation site("real");
  ImportSummary summary;
  std::string error;
  ASSERT_TRUE(ImportCorpus(corpus, site.Target(), &summary, &error)) << error;
  EXPECT_EQ(summary.records["chl"], 1512);
  EXPECT_EQ(summary.records["lar"], 1911);
  EXPECT_EQ(summary.records["cas"], 52);
  EXPECT_EQ(site.Count("chl", ""), 1512);
  EXPECT_EQ(site.Count("lar", ""), 1911);
  EXPECT_EQ(site.Count("cas", ""), 52);

  // Titles containing 刑法, counted from the files' title lines.
  int expected = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string path = fs::relative(entry.path(), corpus).generic_string();
    CorpusFile file;
    if (!entry.is_regular_file() || !ClassifyCorpusPath(path, &file) || file.library != "chl") continue;
    std::ifstream in(entry.path());
    std::string first;
    std::getline(in, first);
    if (first.find(Utf8(u8"刑法")) != std::string::npos) ++expected;
  }
  EXPECT_GT(expected, 10);
  EXPECT_EQ(site.Count("chl", "法规标题=%刑法%"), expected);

  std::uint32_t criminal = GidOf(site.dir(), "chl", Utf8(u8"刑法/刑法.md"));
  std::string where = "唯一标志=" + std::to_string(criminal);
  EXPECT_EQ(site.Field("chl", where, "法规标题"), "中华人民共和国刑法");
  EXPECT_EQ(site.Field("chl", where, "发布日期"), "1979.07.01");
  std::string text = site.Field("chl", where, "全文");
  EXPECT_NE(text.find("<a name='1'></a>第一条"), std::string::npos);
  EXPECT_NE(text.find("<a name='452'></a>第四百五十二条"), std::string::npos);
  // A judicial interpretation (SubKm 8) cites it; its row carries the article's counts.
  std::string link = "HtmGid=" + std::to_string(criminal) + " and SubKm=8";
  EXPECT_GE(site.Count("alf", link), 1);
  EXPECT_EQ(site.Field("alf", link, "HtmName"), "中华人民共和国刑法");
  EXPECT_GE(std::atoi(site.Field("alf", link, "Chl4").c_str()), 1);
  EXPECT_EQ(site.Count("alf", ""), summary.citations.rows);

  // The company law of 2023 has the history of its first article in the 2018 version.
  std::uint32_t company = GidOf(site.dir(), "chl", Utf8(u8"民法商法/公司法(2023-12-29).md"));
  std::uint32_t old_company = GidOf(site.dir(), "chl", Utf8(u8"民法商法/公司法(2018-10-26).md"));
  std::string history = "GIDTIAOJOIN=%@" + std::to_string(company) + "#1@%";
  EXPECT_EQ(site.Count("his", history), 1);
  EXPECT_EQ(site.Field("his", history, "GIDTIAOJOIN"), "@" + std::to_string(company) + "#1@@" + std::to_string(old_company) + "#1@");
  std::string content = site.Field("his", history, "LINKCONTENT");
  EXPECT_EQ(content.find("【2018.10.26】第一条"), 0u) << content;
  EXPECT_NE(content.find("#@【2023.12.29】第一条"), std::string::npos) << content;
  EXPECT_GT(summary.records["his"], 100);
}

}  // namespace
}  // namespace lawsearch::update
