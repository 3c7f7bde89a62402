// The rows of one result set on a result page: its statistics line, its row array, one
// row per record of the page, and, when asked for, the keyword passages of each row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/field_descriptor.h"
#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

struct ResultRowsInput {
  std::string_view library;     // library code (as searched)
  std::string_view expression;  // the set's expression: its 全文 keywords ask for passages
  std::int32_t page = 0;        // as requested
  std::int32_t page_size = 20;  // as requested; 0 counts as 20
  engine::Handle select_id = 0; // the open result set
  engine::ResultInfo info;      // its description
  int snippets = 0;             // passages per row; 0 none
  int index = 0;                // library index i
  int category = 0;             // category index k
  const catalogue::FieldTable& fields;  // the listed fields (ListedFields)
};

struct ResultRows {
  // m_SortInfoList[i][k], m_LibRecList[i][k] and its rows, each line ending CR LF.
  std::string lines;
  // With snippets: m_ZaiYaoContent[i][k] and one passage line per row; else empty.
  std::string summaries;
};

ResultRows BuildResultRows(const frame::SearchExtension& ext, const ResultRowsInput& input);

}  // namespace lawsearch::search
