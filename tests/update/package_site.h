// An installation for the update commands: a real engine directory with the tables chl
// and lar, the package log and the work table; an extension over it; requests to the
// commands as a client at a given address sends them; packages written with the
// package format's own routines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/library_schema.h"
#include "commands/dispatch.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/result_guard.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "update/data_file_writer.h"
#include "update/package_format.h"

namespace lawsearch::update::testing {

namespace fs = std::filesystem;

inline constexpr const char* kAccess = "Pack12345678";
inline constexpr const char* kMarker = "marker-pack";

// One record of a package or a table: 唯一标志 and 法规标题.
struct Law {
  std::string gid;
  std::string title;
};

class PackageSite {
 public:
  explicit PackageSite(const std::string& extra_settings = "") {
    std::string pattern = ::testing::TempDir() + "/package_site_XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) ? pattern : pattern + "_failed";
    std::string error;
    fs::create_directories(setup());
    EXPECT_TRUE(engine::CreateEngineDirectory(engine_dir(), kAccess, &error)) << error;
    for (std::string_view table : {std::string_view("chl"), std::string_view("lar"), catalogue::kPackageLogTable,
                                   catalogue::kGidListTable}) {
      EXPECT_TRUE(catalogue::EnsureLibraryTable(engine_dir(), table, &error)) << error;
    }
    WriteSettings(extra_settings);
    Open();
  }
  ~PackageSite() {
    Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string setup() const { return dir_ + "/setup"; }
  std::string engine_dir() const { return setup() + "/lawfile"; }
  std::string work_dir() const { return engine_dir() + "/system"; }

  void WriteSettings(const std::string& extra) {
    std::ofstream(dir_ + "/settings.ini", std::ios::binary | std::ios::trunc)
        << "[Software\\Velquist]\nedn15setuppath=" << setup() << "\nedn15engineaccess=" << kAccess
        << "\nedn15admintokenhash=" << kMarker << "\n"
        << extra;
  }

  // A new extension (and engine) over the installation, as a restarted server has.
  void Open() {
    Close();
    engine_ = engine::NewEngine();
    settings_ = std::make_unique<frame::Settings>(dir_ + "/settings.ini");
    ext_ = std::make_unique<frame::SearchExtension>(*engine_, *settings_);
  }
  void Close() {
    ext_.reset();
    settings_.reset();
    engine_.reset();
  }
  frame::SearchExtension& ext() { return *ext_; }
  engine::Engine& engine() { return *engine_; }
  engine::Handle connection() { return ext_->m_engine.m_hConnection; }

  void AddLaws(const std::string& table, const std::vector<Law>& laws) {
    engine_->SetRecordFormat(connection(), '\n', ",");
    for (const Law& law : laws) {
      ASSERT_GT(engine_->AppendRecord(connection(), table, "唯一标志=" + law.gid + "\n法规标题=" + law.title), 0)
          << engine_->EngineErrorText(256);
    }
  }
  void AddLog(int number) {
    engine_->SetRecordFormat(connection(), '\n', ",");
    ASSERT_GT(engine_->AppendRecord(connection(), catalogue::kPackageLogTable,
                                    "PackId=" + std::to_string(number) + "\nPackFileName=p" + std::to_string(number) +
                                        "\nPackUpTime=2026-01-01"),
              0);
  }

  // "gid:title" of every record of `table`, sorted.
  std::multiset<std::string> Laws(const std::string& table) { return Rows(table, {"唯一标志", "法规标题"}); }
  // The values of `columns` joined by ':' for every record of `table`, sorted.
  std::multiset<std::string> Rows(const std::string& table, const std::vector<std::string>& columns) {
    std::multiset<std::string> rows;
    engine::ResultInfo info;
    engine::Handle set = engine_->Search(connection(), &info, table, "", "");
    engine::ResultGuard guard(*engine_, set);
    for (int i = 0; set > 0 && i < info.records; ++i) {
      std::string row;
      for (const std::string& column : columns) {
        std::string value;
        engine_->ReadFieldPart(set, &value, i, column, 0, 1 << 20);
        row += (row.empty() ? "" : ":") + value;
      }
      rows.insert(row);
    }
    return rows;
  }

  // The answer to "<command>&<params>" from a client at `address` with `headers`
  // (ALL_HTTP lines and HTTP_ variables, e.g. {"HTTP_ORIGIN", "http://evil"}).
  std::string Call(const std::string& query, const std::string& address = "127.0.0.1",
                   const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    frame::Request request;
    request.method = "GET";
    request.query = query;
    request.server_variables["REMOTE_ADDR"] = address;
    std::string all_http;
    for (const auto& [name, value] : headers) {
      request.server_variables[name] = value;
      all_http += name + ":" + value + "\n";
    }
    request.server_variables["ALL_HTTP"] = all_http;
    return commands::Dispatch(*ext_, request).body;
  }

  std::string PackageDir(int number) const { return PackageDirectory(setup(), number); }

  // Writes the package file of `table`: the ids to remove, or the records.
  void WriteGidList(int number, const std::string& table, const std::vector<std::string>& gids) {
    DataFileWriter file;
    for (const std::string& gid : gids) {
      file.BeginRecord();
      file.Field("Gid", gid);
    }
    WriteScrambled(PackageDir(number) + "/" + GidListFileName(table), file.text());
  }
  void WriteRecords(int number, const std::string& table, const std::vector<Law>& laws) {
    DataFileWriter file;
    for (const Law& law : laws) {
      file.BeginRecord();
      file.Field("唯一标志", law.gid);
      file.Field("法规标题", law.title);
    }
    WriteScrambled(PackageDir(number) + "/" + RecordsFileName(table), file.text());
  }
  // Scrambles `plain` into `path`.
  void WriteScrambled(const std::string& path, const std::string& plain) {
    fs::create_directories(fs::path(path).parent_path());
    std::string source = dir_ + "/plain";
    std::ofstream(source, std::ios::binary | std::ios::trunc) << plain;
    std::string error;
    ASSERT_TRUE(PermuteFile(source, path, Scramble::kScramble, &error)) << error;
  }

  // Run folders and journals the loads left in the work directory.
  std::vector<std::string> WorkLeftovers() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(work_dir(), ec)) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("package") && name != "package.lock") names.push_back(name);
    }
    return names;
  }

 private:
  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<frame::Settings> settings_;
  std::unique_ptr<frame::SearchExtension> ext_;
};

}  // namespace lawsearch::update::testing
