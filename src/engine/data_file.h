// The engine's data file (GBK): a line "<REC>" starts a record; a line "<COLUMN>=value"
// starts a field whose value runs on over the following lines; the line break before
// the next field line or "<REC>" is not part of the value. A value line that starts with
// "<REC>", reads as a field line or starts with a backslash is written with one more
// leading backslash, which the reader drops. Every line ends with a line feed, the last
// one too: a file whose last line has none was cut off, and reading it is an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawsearch::engine {

struct DataField {
  std::string name;
  std::string value;
  std::size_t line = 0;  // line of the file where the field starts (reading only)
};
using DataRecord = std::vector<DataField>;

// Reads records one at a time from the text of a data file.
class DataFileReader {
 public:
  explicit DataFileReader(std::string_view text) : text_(text) {}
  // The next record: true with *record filled, false at the end or on an error
  // (then error() is set, naming the line). A record cut off by the end of the file is
  // an error, not a record.
  bool Next(DataRecord* record);
  const std::string& error() const { return error_; }
  std::size_t line() const { return line_; }  // lines read so far
  std::size_t position() const { return pos_; }  // bytes read so far

 private:
  bool ReadLine(std::string_view* line);
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  bool pending_ = false;  // a "<REC>" line was read that starts the next record
  std::string error_;
};

// Appends one record in the data-file format to *out.
void WriteDataRecord(const DataRecord& record, std::string* out);

// True when a value line (one after the first of a value) is written with one more
// leading backslash: it starts with "<REC>" or a backslash, or reads as a field line.
// Every writer of data files uses this rule, the one the reader undoes.
bool NeedsValueEscape(std::string_view line);

// True when `line` reads as "<REC>" or as a field line "<NAME>=..." (NAME in *name).
bool IsRecordLine(std::string_view line);
bool IsFieldLine(std::string_view line, std::string_view* name, std::string_view* value);

}  // namespace lawsearch::engine
