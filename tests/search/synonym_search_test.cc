// Expansion over the synonyms file an import writes, through the result page as a user's
// search runs it: a short name finds the texts that hold only the full name, and the
// full name those that hold only the short one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "search/pages/result_pages.h"
#include "search/result_engine.h"
#include "update/corpus_import.h"

namespace lawsearch::search {
namespace {

namespace fs = std::filesystem;
constexpr const char* kAccess = "Synonym2345a";

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void WriteUtf8(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class SynonymSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/synonym_search_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::string error;
    ASSERT_TRUE(engine::CreateEngineDirectory(dir_ + "/lawfile", kAccess, &error)) << error;
    fs::path corpus = dir_ + "/corpus";
    // Each text names a law or a court one way only.
    WriteUtf8(corpus / Utf8(u8"司法解释/全称(2020-01-01).md"),
              Utf8(u8"# 关于审理甲类案件的规定\n\n<!-- INFO END -->\n\n第一条 依照中华人民共和国民事诉讼法审理。\n"));
    WriteUtf8(corpus / Utf8(u8"司法解释/简称(2020-01-02).md"),
              Utf8(u8"# 关于审理乙类案件的规定\n\n<!-- INFO END -->\n\n第一条 依照民法典审理，由最高法解释。\n"));
    WriteUtf8(corpus / Utf8(u8"民法典/民法典.md"),
              Utf8(u8"# 中华人民共和国民法典\n\n<!-- INFO END -->\n\n第一条 为了保护民事主体的合法权益。\n"));
    update::ImportTarget target;
    target.setup_dir = dir_;
    target.access = kAccess;
    update::ImportSummary summary;
    ASSERT_TRUE(update::ImportCorpus(corpus.string(), target, &summary, &error)) << error;
    fs::create_directories(dir_ + "/weblaw");
    std::ofstream(dir_ + "/weblaw/ShowSearchResult.asp", std::ios::binary) << "<!scriptcontent>";
    std::ofstream(dir_ + "/settings.ini", std::ios::binary)
        << "[Software\\Velquist]\nedn15setuppath=" << dir_ << "\nedn15engineaccess=" << kAccess << "\n";
    settings_ = std::make_unique<frame::Settings>(dir_ + "/settings.ini");
    ext_ = std::make_unique<frame::SearchExtension>(*engine_, *settings_);
    ASSERT_NE(ext_->m_engine.m_hConnection, 0) << ext_->m_strStartupError;
  }
  void TearDown() override {
    ext_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The records the single-library page finds for a full-text search of `word`.
  std::string Found(const std::string& word, int extend) {
    std::string script = testing::PageScript(*ext_, ShowSearchResult,
                                             "Db=chl&fulltext=" + word + "&extend=" + std::to_string(extend));
    const std::string head = "m_LibInfoList[0] = {name:\"chl\", totalrec: ";
    std::size_t at = script.find(head);
    if (at == std::string::npos) return "(no count) " + script.substr(0, 300);
    at += head.size();
    return script.substr(at, script.find(',', at) - at);
  }

  std::string dir_;
  std::unique_ptr<engine::Engine> engine_ = engine::NewEngine();
  std::unique_ptr<frame::Settings> settings_;
  std::unique_ptr<frame::SearchExtension> ext_;
};

TEST_F(SynonymSearch, ExtendFindsTheOtherNamesOfAGroup) {
  struct Case {
    const char* word;
    const char* without;  // records found with extend=0
    const char* with;     // and with extend=1
  } cases[] = {
      {"民诉法", "0", "1"},                 // shipped: 民诉法 ⇄ 民事诉讼法, the text has the full name only
      {"中华人民共和国民法典", "1", "2"},   // from the title: the full name finds the short one
      {"最高人民法院", "0", "1"},           // shipped: 最高法 ⇄ 最高人民法院
      {"合同", "0", "0"},                   // no group: expansion changes nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.word, 0), c.without) << c.word;
    EXPECT_EQ(Found(c.word, 1), c.with) << c.word;
  }
}

}  // namespace
}  // namespace lawsearch::search
