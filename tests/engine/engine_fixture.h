// An engine over a temporary directory with one connection, and helpers to load
// records and run searches in tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data_file.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/schema.h"
#include "engine_dir.h"

namespace lawsearch::engine::testing {

// A test normally calls CreateTable, then Load, then Search, over the one connection opened here.
// Search frees its own result set, so a test that needs the handle goes through engine() and
// connection().
class EngineFixture {
 public:
  // A constructor cannot use the ASSERT macros, which return, so a failed start is reported and
  // construction goes on.
  explicit EngineFixture(const EngineOptions& options = {}) : engine_(NewEngine(options)) {
    EXPECT_GE(engine_->EngineInit(dir_.path()), 0);
    connection_ = engine_->EngineConnect(kAccess);
    EXPECT_GT(connection_, 0);
  }

  Engine& engine() { return *engine_; }
  Handle connection() const { return connection_; }
  const std::string& dir() const { return dir_.path(); }

  // An ASSERT here leaves only this helper: the test is marked failed, but its caller runs on. The
  // engine:: prefix reaches the free function that this member's name would hide.
  void CreateTable(const std::string& name, const std::string& schema_text) {
    Schema schema;
    std::string error;
    ASSERT_TRUE(ParseSchema(schema_text, &schema, &error)) << error;
    ASSERT_TRUE(engine::CreateTable(dir(), name, schema, &error)) << error;
  }

  // Writes `records` as a data file and imports it; the records loaded or -1.
  int Load(const std::string& table, const std::vector<DataRecord>& records) {
    std::string text;
    for (const DataRecord& r : records) WriteDataRecord(r, &text);
    return LoadText(table, text);
  }

  int LoadText(const std::string& table, const std::string& text) {
    // The counter rises before use, so the first file is import-1.txt and later loads get names of
    // their own.
    std::string path = dir() + "/import-" + std::to_string(++files_) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ResultInfo info;
    return engine_->ImportFile(connection_, &info, table, path);
  }

  struct Found {
    bool ok = false;
    int records = 0;
    int keys = 0;
    std::vector<std::string> ids;  // the values of `id_column`, in result order
    std::string error;
  };

  Found Search(const std::string& table, const std::string& expression, const std::string& sort = "",
               const std::string& id_column = "唯一标志") {
    Found found;
    ResultInfo info;
    Handle set = engine_->Search(connection_, &info, table, expression, sort);
    // On failure the counts stay 0 and ids stays empty; only error is filled.
    if (set <= 0) {
      found.error = engine_->EngineErrorText(1024);
      return found;
    }
    found.ok = true;
    found.records = info.records;
    found.keys = info.keys;
    for (int i = 0; i < info.records; ++i) {
      std::string value;
      engine_->ReadField(set, &value, i, id_column, 1023);
      // One entry is added for each record, even an empty value, so ids[i] belongs to record i.
      found.ids.push_back(value);
    }
    engine_->FreeResult(set);
    return found;
  }

 private:
  // Must stay declared before engine_: members are destroyed in reverse order, so the directory
  // outlives the engine using it.
  TempEngineDir dir_;
  std::unique_ptr<Engine> engine_;
  Handle connection_ = 0;
  int files_ = 0;
};

}  // namespace lawsearch::engine::testing
