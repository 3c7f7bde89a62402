/*
 * Appends records and fields to one growing string and notes each record's start offset, so that
 * Record can cut one out again; BeginRecord must run before the fields of its record.
 */
#include "update/data_file_writer.h"

#include "engine/data_file.h"

namespace lawsearch::update {

void DataFileWriter::BeginRecord() {
  starts_.push_back(text_.size());
  text_ += "<REC>\n";
  ++records_;
}

void DataFileWriter::Field(std::string_view column, std::string_view value) {
  if (value.empty()) return;
  text_ += '<';
  text_ += column;
  text_ += ">=";
  std::size_t pos = 0;
  bool first = true;
  // With <=, a value ending in a newline still writes its empty last line: "a\n" gives "a" and an
  // empty line.
  while (pos <= value.size()) {
    std::size_t end = value.find('\n', pos);
    if (end == std::string_view::npos) end = value.size();
    std::string_view line = value.substr(pos, end - pos);
    // The first line stands behind the column marker, so only later lines need the check.
    if (!first && engine::NeedsValueEscape(line)) text_ += '\\';
    text_ += line;
    text_ += '\n';
    first = false;
    pos = end + 1;
  }
}

std::string_view DataFileWriter::Record(int i) const {
  if (i < 0 || i >= records_) return {};
  std::size_t end = i + 1 < records_ ? starts_[i + 1] : text_.size();
  return std::string_view(text_).substr(starts_[i], end - starts_[i]);
}

void DataFileWriter::Field(std::string_view column, long long value) {
  Field(column, std::to_string(value));
}

}  // namespace lawsearch::update
