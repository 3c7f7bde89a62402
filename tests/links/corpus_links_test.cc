// The law corpus imported into a fresh installation: for every cited article, the
// linked-names page counts per category the citing records that the import counted for
// the article (the Chl1..Chl5, Lar, Cas, Fnl and Art columns of its link rows), and the
// page of the most cited article lists them all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/field_descriptor.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/result_guard.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "links/link_names_page.h"
#include "record/field_readers.h"
#include "update/corpus_import.h"

namespace lawsearch::links {
namespace {

namespace fs = std::filesystem;
// The same string is used to create the engine directory, to import into it and in settings.ini,
// where the extension reads it back. If the three differed, the connection check below would be
// testing the wrong password rather than the links.
constexpr const char* kAccess = "Corpus2345ab";
// The count columns in the order of the page's nine categories.
constexpr const char* kCountColumns[] = {"Chl1", "Chl2", "Chl3", "Chl4", "Chl5", "Lar", "Cas", "Fnl", "Art"};

// One cited article, keyed in the test by its law's Gid and its article number. `rows` counts all
// its link rows, while `counts` is taken from the first of them only, in the order of
// kCountColumns.
struct Article {
  int rows = 0;
  std::vector<long long> counts;
};

// The number after `name` + ":" in `text` from `from` on; -1 when absent.
long long NumberAfter(const std::string& text, std::size_t from, const std::string& name) {
  // The search does not stop at the end of the object at `from`, so a name missing there would be
  // taken from a later one. atoll skips a space after the colon and stops at the comma: both
  // "totalrec:2," and "totalrec: 2," give 2.
  const std::size_t at = text.find(name + ":", from);
  return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + name.size() + 1);
}

TEST(CorpusLinks, PageCountsEqualTheImportsCounts) {
  const char* corpus = std::getenv("LAWSEARCH_CORPUS");
  if (corpus == nullptr || !fs::is_directory(corpus)) {
    GTEST_SKIP() << "LAWSEARCH_CORPUS names no directory: the corpus link counts are not checked";
  }
  // mkdtemp replaces the X's in place, so it needs the writable buffer, and `dir` is copied only
  // afterwards.
  std::string pattern = ::testing::TempDir() + "/links_corpus_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  // Cleans up on a failed ASSERT too, since that returns from the test. It is declared before the
  // engine and the extension, so it is destroyed after them and the files go last. The error_code
  // overload keeps remove_all from throwing out of a destructor.
  struct Remove {
    std::string path;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remove{dir};
  std::string error;
  ASSERT_TRUE(engine::CreateEngineDirectory(dir + "/lawfile", kAccess, &error)) << error;
  update::ImportTarget target;
  target.setup_dir = dir;
  target.access = kAccess;
  update::ImportSummary summary;
  ASSERT_TRUE(update::ImportCorpus(corpus, target, &summary, &error)) << error;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Settings opens the file.
  std::ofstream(dir + "/settings.ini", std::ios::binary)
      << "[Software\\Velquist]\nedn15setuppath=" << dir << "\nedn15engineaccess=" << kAccess << "\n";
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  frame::Settings settings(dir + "/settings.ini");
  frame::SearchExtension ext(*engine, settings);
  ASSERT_NE(ext.m_engine.m_hConnection, 0) << ext.m_strStartupError;

  std::map<std::pair<std::string, std::string>, Article> articles;
  {
    // The block ends the guard's life, which releases the full listing before any page is asked
    // for.
    engine::ResultInfo info;
    const engine::Handle all = engine->Search(ext.m_engine.m_hConnection, &info, "alf", "", "");
    engine::ResultGuard release(*engine, all);
    ASSERT_GT(info.records, 100);
    for (int r = 0; r < info.records; ++r) {
      std::string gid, tiao;
      record::ReadRecordField(*engine, all, catalogue::kKindChar, "HtmGid", r, &gid);
      record::ReadRecordField(*engine, all, catalogue::kKindChar, "Tiao", r, &tiao);
      Article& article = articles[{gid, tiao}];
      // Later rows of the article only raise the row count; their own count columns are not
      // compared.
      if (article.rows++ > 0) continue;
      for (const char* column : kCountColumns) {
        std::string value;
        record::ReadRecordField(*engine, all, catalogue::kKindChar, column, r, &value);
        article.counts.push_back(std::atoll(value.c_str()));
      }
    }
  }

  int checked = 0;
  std::vector<std::string> differing;
  const std::pair<std::string, std::string>* most = nullptr;
  int most_rows = 0;
  for (const auto& [key, article] : articles) {
    // The pointer stays valid because map nodes do not move. On a tie the first key in map order
    // stays.
    if (article.rows > most_rows) most = &key, most_rows = article.rows;
    const std::string script = LinkNamesScript(ext, "GidHtm=" + key.first + "&HtmTiao=" + key.second + "&SubKm=0");
    std::vector<long long> shown;
    for (std::size_t i = 0; i < 9; ++i) {
      // A missing entry yields -1, which no count equals, so an article with fewer than nine
      // entries is reported as differing.
      const std::size_t line = script.find("m_LinkLibInfoList[" + std::to_string(i) + "]=");
      shown.push_back(line == std::string::npos ? -1 : NumberAfter(script, line, "totalrec"));
    }
    ++checked;
    if (shown != article.counts) differing.push_back(key.first + "/" + key.second);
  }
  EXPECT_GT(checked, 50);
  EXPECT_TRUE(differing.empty()) << differing.size() << " articles differ, the first " << differing.front();

  // The most cited article: every citing record of each library in its list.
  ASSERT_NE(most, nullptr);
  const Article& top = articles[*most];
  long long laws = 0;
  // The five levels add up to the chl total only while each citing law is counted in one level; a
  // law counted in two would be added twice.
  for (int g = 0; g < 5; ++g) laws += top.counts[g];
  const std::vector<std::pair<std::string, long long>> libraries = {
      {"chl", laws}, {"lar", top.counts[5]}, {"cas", top.counts[6]}, {"fnl", top.counts[7]}, {"art", top.counts[8]}};
  for (const auto& [library, count] : libraries) {
    // reccount covers just the listed page, so the page size has to exceed the article's citing
    // records for it to equal the total.
    const std::string script =
        LinkNamesScript(ext, "GidHtm=" + most->first + "&HtmTiao=" + most->second + "&SubKm=0&showrlink=yes&Db=" +
                                 library + "&PageSize=1000&keylist=<lib>chl(0,0,20,0)(name);lar(0,0,20,0)(name);"
                                           "cas(0,0,20,0)(name);fnl(0,0,20,0)(name);art(0,0,20,0)(name)</lib>");
    // The space after "name:" matters: the category entries are written without one, so this finds
    // the library block and not the counts above it.
    const std::size_t info = script.find("{name: \"" + library + "\"");
    ASSERT_NE(info, std::string::npos) << library;
    EXPECT_EQ(NumberAfter(script, info, "totalrec"), count) << library;
    EXPECT_EQ(NumberAfter(script, info, "reccount"), count) << library;
  }
}

}  // namespace
}  // namespace lawsearch::links
