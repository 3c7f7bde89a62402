// Engine data files (GBK): "<REC>" starts a record, "<COLUMN>=value" starts a field
// whose value runs on over the following lines. A value line gets one more leading
// backslash by the engine's rule (engine::NeedsValueEscape).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::update {

class DataFileWriter {
 public:
  void BeginRecord();
  // Appends one field of the current record; an empty value writes nothing.
  void Field(std::string_view column, std::string_view value);
  void Field(std::string_view column, long long value);

  const std::string& text() const { return text_; }
  int records() const { return records_; }
  // The text of record `i` (from 0), from its "<REC>" line to the next one.
  std::string_view Record(int i) const;

 private:
  std::string text_;
  int records_ = 0;
  std::vector<std::size_t> starts_;  // offset of each record's "<REC>"
};

}  // namespace lawsearch::update
