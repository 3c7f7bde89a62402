// A result-page installation over the real engine: a temporary engine directory that is
// also the setup path, library tables from the catalogue, and the extension object
// connected to it. The engine is wrapped so that a test can count the result sets left
// open and make one search fail with an error text that any later call overwrites.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/library_schema.h"
#include "engine/engine_dir.h"
#include "engine/new_engine.h"
#include "frame/context.h"
#include "frame/extension.h"
#include "frame/settings.h"

namespace lawsearch::search::testing {

// `gbk` as a browser sends it in a query string: every byte outside letters, digits and
// "=&;_" as %XX.
inline std::string BrowserEscaped(std::string_view gbk) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : gbk) {
    if (std::isalnum(c) || c == '=' || c == '&' || c == ';' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

using PageHandler = void (*)(frame::SearchExtension&, frame::Context&, std::string_view);

// The script block of the page `handler` answers for the (GBK) parameter text from
// `address`; the whole answer when it is no script block alone.
inline std::string PageScript(frame::SearchExtension& ext, PageHandler handler, std::string_view parameters,
                              std::string_view address = "127.0.0.1") {
  frame::Request request;
  request.method = "GET";
  request.server_variables["REMOTE_ADDR"] = std::string(address);
  frame::Context ctx(request);
  handler(ext, ctx, BrowserEscaped(parameters));
  std::string page = ctx.TakeResponse().body;
  if (!page.starts_with("<script>\n") || !page.ends_with("</script>\n")) return page;
  return page.substr(9, page.size() - 9 - 10);
}

// Forwards every call to the real engine; keeps the set of open result sets.
class CountingEngine : public engine::Engine {
 public:
  CountingEngine() : inner_(engine::NewEngine()) {}

  // Search number `fail_search` (from 1, counted over all searches) fails with
  // `scripted_error`; 0: none does.
  int fail_search = 0;
  std::string scripted_error = "scripted failure";
  // Every field read fails while set.
  bool fail_reads = false;
  static constexpr std::string_view kLaterError = "overwritten by a later call";
  // The tables of each search, and whether expansion was on for it, in order.
  std::vector<std::string> searched;
  std::vector<bool> expansion_at_search;
  int searches_of(std::string_view table) const { return static_cast<int>(std::count(searched.begin(), searched.end(), table)); }

  std::size_t open_results() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_.size();
  }
  int searches() const { return searches_; }

  int EngineInit(std::string_view d) override { return Later(), inner_->EngineInit(d); }
  engine::Handle EngineConnect(std::string_view a) override { return Later(), inner_->EngineConnect(a); }
  void EngineClose(engine::Handle c) override { inner_->EngineClose(c); }
  std::string EngineErrorText(int size) override {
    if (!error_.empty()) return error_;
    return inner_->EngineErrorText(size);
  }
  int ListObjects(engine::Handle c, engine::Handle* l, engine::ObjectKind k, std::string_view t,
                  std::string_view f) override {
    return Later(), inner_->ListObjects(c, l, k, t, f);
  }
  int GetListEntry(engine::Handle l, engine::ListEntry* e, int i) override { return Later(), inner_->GetListEntry(l, e, i); }
  void FreeList(engine::Handle l) override { Later(), inner_->FreeList(l); }
  engine::Handle Search(engine::Handle c, engine::ResultInfo* info, std::string_view t, std::string_view e,
                        std::string_view s) override {
    Later();
    searched.emplace_back(t);
    expansion_at_search.push_back(inner_->ExpansionOn(c));
    if (++searches_ == fail_search) {
      error_ = scripted_error;
      return 0;
    }
    return Opened(inner_->Search(c, info, t, e, s));
  }
  engine::Handle SearchCounted(engine::Handle c, int* n, std::string_view t, std::string_view e) override {
    Later();
    searched.emplace_back(t);
    expansion_at_search.push_back(inner_->ExpansionOn(c));
    ++searches_;
    return Opened(inner_->SearchCounted(c, n, t, e));
  }
  int ReopenResult(engine::Handle id, engine::ResultInfo* info, std::string* e) override {
    return Later(), inner_->ReopenResult(id, info, e);
  }
  int ResultTables(engine::Handle id, std::vector<std::string>* t) override { return Later(), inner_->ResultTables(id, t); }
  void FreeResult(engine::Handle id) override {
    Later();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_.erase(id);
    }
    inner_->FreeResult(id);
  }
  void SetExpansion(engine::Handle c, bool on) override { Later(), inner_->SetExpansion(c, on); }
  bool ExpansionOn(engine::Handle c) override { return inner_->ExpansionOn(c); }
  int PrepareHits(engine::Handle r, std::string_view f) override { return Later(), inner_->PrepareHits(r, f); }
  int GetHitInfo(engine::Handle r, engine::HitInfo* h, int n, std::string_view f) override {
    return Later(), inner_->GetHitInfo(r, h, n, f);
  }
  int ReadField(engine::Handle r, std::string* o, int n, std::string_view f, int m) override {
    if (fail_reads) return -1;
    return Later(), inner_->ReadField(r, o, n, f, m);
  }
  int ReadFieldPart(engine::Handle r, std::string* o, int n, std::string_view f, std::int64_t off, int m) override {
    if (fail_reads) return -1;
    return Later(), inner_->ReadFieldPart(r, o, n, f, off, m);
  }
  int SetRecordFormat(engine::Handle c, char s, std::string_view l) override { return inner_->SetRecordFormat(c, s, l); }
  int ImportFile(engine::Handle c, engine::ResultInfo* i, std::string_view t, std::string_view f) override {
    return inner_->ImportFile(c, i, t, f);
  }
  int ImportAndRemove(engine::Handle c, engine::ResultInfo* i, std::string_view t, std::string_view f,
                      const std::vector<std::string>& rm, int* n) override {
    return inner_->ImportAndRemove(c, i, t, f, rm, n);
  }
  int AppendRecord(engine::Handle c, std::string_view t, std::string_view r) override {
    return inner_->AppendRecord(c, t, r);
  }
  int DeleteRecords(engine::Handle c, std::string_view t, std::string_view e) override {
    return inner_->DeleteRecords(c, t, e);
  }

 private:
  // A scripted error lasts until the next call, as an error of the thread would.
  void Later() {
    if (!error_.empty()) error_ = kLaterError;
  }
  engine::Handle Opened(engine::Handle id) {
    if (id != 0) {
      error_.clear();
      std::lock_guard<std::mutex> lock(mutex_);
      open_.insert(id);
    }
    return id;
  }

  std::unique_ptr<engine::Engine> inner_;
  mutable std::mutex mutex_;
  std::set<engine::Handle> open_;
  std::string error_;
  int searches_ = 0;
};

class ResultEngine : public ::testing::Test {
 protected:
  // Creates the tables of `libraries` and opens the extension on them; `settings` are
  // further "name=value" lines of the section.
  void Open(std::initializer_list<std::string_view> libraries, std::string_view settings = "") {
    for (std::string_view library : libraries) {
      std::string error;
      ASSERT_TRUE(catalogue::EnsureLibraryTable(dir_.path(), library, &error)) << error;
    }
    std::ofstream(dir_.path() + "/settings.ini", std::ios::binary)
        << "[Software\\Velquist]\nedn15setuppath=" << dir_.path() << "\nedn15engineaccess="
        << engine::testing::kAccess << "\n" << settings;
    settings_ = std::make_unique<frame::Settings>(dir_.path() + "/settings.ini");
    ext_ = std::make_unique<frame::SearchExtension>(engine_, *settings_);
    ASSERT_NE(ext_->m_engine.m_hConnection, 0) << ext_->m_strStartupError;
    engine_.SetRecordFormat(ext_->m_engine.m_hConnection, '\n', "");
  }
  // `record`: "column=value" lines.
  void Append(std::string_view table, std::string_view record) {
    ASSERT_GT(engine_.AppendRecord(ext_->m_engine.m_hConnection, table, record), 0)
        << table << ": " << engine_.EngineErrorText(256);
  }

  // A record of "column", "value" pairs whose values may hold line feeds.
  void AppendFields(std::string_view table, std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string record;
    for (const auto& [column, value] : fields) {
      record.append(column).append("=").append(value).push_back('\0');
    }
    engine_.SetRecordFormat(ext_->m_engine.m_hConnection, '\0', "");
    Append(table, record);
    engine_.SetRecordFormat(ext_->m_engine.m_hConnection, '\n', "");
  }

  frame::SearchExtension& ext() { return *ext_; }

  engine::testing::TempEngineDir dir_;
  CountingEngine engine_;
  std::unique_ptr<frame::Settings> settings_;
  std::unique_ptr<frame::SearchExtension> ext_;
};

}  // namespace lawsearch::search::testing
