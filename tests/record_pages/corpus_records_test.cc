// Every record of the law corpus, imported into a fresh installation, opens through
// ShowRecordText without a failure text of the record readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "record/field_readers.h"
#include "record/pages/record_pages.h"
#include "record/read_failures.h"
#include "update/corpus_import.h"

namespace lawsearch::record {
namespace {

namespace fs = std::filesystem;
// Opens each record of three libraries as a page and collects the ones that fail. The test builds
// an installation in a temporary directory (engine directory, imported corpus, settings file, page
// template) and only then starts the engine and the extension on it. AllGids lists the Gids of a
// library, and their number is checked against the import's summary; ShowRecordText is then called
// once per Gid. Unless LAWSEARCH_CORPUS names a directory, the test is skipped.
constexpr const char* kAccess = "Corpus2345ab";

class CorpusDir {
 public:
  // mkdtemp writes the chosen name into the pattern's own buffer, so `pattern` is the real path
  // afterwards.
  CorpusDir() {
    std::string pattern = ::testing::TempDir() + "/record_corpus_XXXXXX";
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : pattern + "_failed";
  }
  ~CorpusDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The Gids of every record of `library`, in the engine's order.
std::vector<std::string> AllGids(frame::SearchExtension& ext, std::string_view library) {
  engine::ResultInfo info;
  const engine::Handle set = ext.engine().Search(ext.m_engine.m_hConnection, &info, library, "", "");
  std::vector<std::string> gids;
  // A failed search leaves the list empty, which the caller's comparison with the import count
  // reports.
  for (int r = 0; set > 0 && r < info.records; ++r) {
    std::string gid;
    EXPECT_TRUE(ReadRecordField(ext.engine(), set, catalogue::kKindInt, catalogue::kGidColumn, r, &gid)) << r;
    gids.push_back(gid);
  }
  if (set > 0) ext.engine().FreeResult(set);
  return gids;
}

TEST(CorpusRecords, EveryRecordOpensWithoutAFailureText) {
  const char* corpus = std::getenv("LAWSEARCH_CORPUS");
  if (corpus == nullptr || !fs::is_directory(corpus)) {
    GTEST_SKIP() << "LAWSEARCH_CORPUS names no directory: the loop over the corpus records is skipped";
  }
  // Declared before the engine and the extension, so the directory is removed after both are gone.
  CorpusDir dir;
  std::string error;
  ASSERT_TRUE(engine::CreateEngineDirectory(dir.path() + "/lawfile", kAccess, &error)) << error;
  update::ImportTarget target;
  target.setup_dir = dir.path();
  target.access = kAccess;
  update::ImportSummary summary;
  ASSERT_TRUE(update::ImportCorpus(corpus, target, &summary, &error)) << error;
  // The temporary stream is closed at the end of the statement, so the file is complete when
  // Settings reads it below.
  std::ofstream(dir.path() + "/settings.ini", std::ios::binary)
      << "[Software\\Velquist]\nedn15setuppath=" << dir.path() << "\nedn15engineaccess=" << kAccess << "\n";
  // The installation's own template: the page is its script block and the record's HTML.
  fs::create_directories(dir.path() + "/weblaw");
  std::ofstream(dir.path() + "/weblaw/ShowRecordText.asp", std::ios::binary) << "<!scriptcontent><!recordtext>";
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  frame::Settings settings(dir.path() + "/settings.ini");
  frame::SearchExtension ext(*engine, settings);
  ASSERT_NE(ext.m_engine.m_hConnection, 0) << ext.m_strStartupError;

  int opened = 0;
  std::vector<std::string> failed;
  std::string first_page;
  for (std::string_view library : {"chl", "lar", "cas"}) {
    const std::vector<std::string> gids = AllGids(ext, library);
    EXPECT_EQ(static_cast<int>(gids.size()), summary.records[std::string(library)]) << library;
    for (const std::string& gid : gids) {
      frame::Request request;
      request.method = "GET";
      request.server_variables["REMOTE_ADDR"] = "127.0.0.1";
      frame::Context ctx(request);
      ShowRecordText(ext, ctx, "Db=" + std::string(library) + "&Gid=" + gid);
      const std::string page = ctx.TakeResponse().body;
      ++opened;
      // An empty page holds no failure text either, so the page must also name the record's Gid.
      const bool shown = page.find("var m_Gid=\"" + gid + "\";") != std::string::npos;
      if (!shown || page.find(kSearchFailed) != std::string::npos || page.find(kResultEmpty) != std::string::npos ||
          page.find(kReadFailed) != std::string::npos) {
        if (failed.empty()) first_page = page;
        failed.push_back(std::string(library) + ":" + gid);
      }
    }
  }
  // Keeps the test from passing on a corpus that yields few or no records.
  EXPECT_GT(opened, 3000);
  EXPECT_EQ(failed.size(), 0u) << "first failure: " << (failed.empty() ? "" : failed.front()) << "\n"
                            << first_page.substr(0, 3000);
}

}  // namespace
}  // namespace lawsearch::record
