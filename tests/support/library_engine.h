// The real engine over a temporary directory with library tables made from the
// catalogue, one connection, records appended as "column=value" lines, and a settings
// file for the settings the code under test looks at.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/library_schema.h"
#include "engine/engine_dir.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"

namespace lawsearch::test_support {

class LibraryEngine : public ::testing::Test {
 protected:
  LibraryEngine()
      : engine_(engine::NewEngine()),
        connection_(*engine_),
        settings_(dir_.path() + "/settings.ini"),
        toolkit_(settings_) {}

  // Creates the tables of `libraries`, then connects.
  void Open(std::initializer_list<std::string_view> libraries) {
    for (std::string_view library : libraries) Create(library);
    Connect();
  }
  // The catalogue's table of `library` (before Connect).
  void Create(std::string_view library) {
    std::string error;
    ASSERT_TRUE(catalogue::EnsureLibraryTable(dir_.path(), library, &error)) << error;
  }
  void Connect() {
    ASSERT_GE(engine_->EngineInit(dir_.path()), 0) << engine_->EngineErrorText(256);
    connection_.m_hConnection = engine_->EngineConnect(engine::testing::kAccess);
    ASSERT_NE(connection_.m_hConnection, 0) << engine_->EngineErrorText(256);
    engine_->SetRecordFormat(connection_.m_hConnection, '\n', "");
  }
  // `record`: "column=value" lines.
  void Append(std::string_view table, std::string_view record) {
    ASSERT_GT(engine_->AppendRecord(connection_.m_hConnection, table, record), 0)
        << table << ": " << engine_->EngineErrorText(256);
  }
  // A result set of `table` kept open (as a page keeps its select id).
  engine::Handle Search(std::string_view table, std::string_view expression) {
    engine::ResultInfo info;
    engine::Handle set = engine_->Search(connection_.m_hConnection, &info, table, expression, "");
    EXPECT_GT(set, 0) << expression << ": " << engine_->EngineErrorText(256);
    return set;
  }
  void SetSetting(std::string_view name, std::string_view value) {
    std::ofstream(settings_.path(), std::ios::binary) << "[Software\\Velquist]\nedn15" << name << "=" << value << "\n";
  }

  engine::testing::TempEngineDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  frame::EngineConnection connection_;
  frame::Settings settings_;
  frame::SearchToolkit toolkit_;
};

}  // namespace lawsearch::test_support
