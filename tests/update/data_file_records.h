// The records of a data file the table builder wrote, for checks on single values.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "update/data_file_writer.h"

namespace lawsearch::update::testing {

using Row = std::map<std::string, std::string>;

// The file's records as column → value maps (values of one line only).
inline std::vector<Row> Records(const DataFileWriter& file) {
  std::vector<Row> records;
  std::string_view text = file.text();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line == "<REC>") {
      records.emplace_back();
    } else if (!line.empty() && line[0] == '<' && !records.empty()) {
      std::size_t close = line.find(">=");
      if (close != std::string_view::npos) {
        records.back()[std::string(line.substr(1, close - 1))] = std::string(line.substr(close + 2));
      }
    }
  }
  return records;
}

}  // namespace lawsearch::update::testing
