/*
 * Turns data-file text into records and back, line by line. The reader must meet the next record's
 * "<REC>" line to know that a record is over, so it remembers that line in pending_ and the
 * following call starts straight at the fields. Reader and writer share NeedsValueEscape, so a
 * value line that looks like markup survives the round trip; a change made on one side alone would
 * corrupt values.
 */
#include "engine/data_file.h"

#include "engine/error_texts.h"

namespace lawsearch::engine {

bool NeedsValueEscape(std::string_view line) {
  if (line.empty()) return false;
  if (line.front() == '\\') return true;
  if (line.substr(0, 5) == "<REC>") return true;
  std::string_view name, value;
  return IsFieldLine(line, &name, &value);
}

bool IsRecordLine(std::string_view line) { return line == "<REC>"; }

bool IsFieldLine(std::string_view line, std::string_view* name, std::string_view* value) {
  // The shortest field line is "<A>=", four bytes; a close below 2 would mean an empty name.
  if (line.size() < 4 || line.front() != '<') return false;
  std::size_t close = line.find('>');
  if (close == std::string_view::npos || close < 2 || close + 1 >= line.size() || line[close + 1] != '=') return false;
  *name = line.substr(1, close - 1);
  *value = line.substr(close + 2);
  return true;
}

bool DataFileReader::ReadLine(std::string_view* line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) {
    // The last line of a whole file ends with a line feed: without one, the file was cut
    // off and its last record would be stored short.
    error_ = error_texts::DataFileCutOff(static_cast<long>(line_ + 1));
    pos_ = text_.size();
    return false;
  }
  *line = text_.substr(pos_, end - pos_);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  pos_ = end + 1;
  ++line_;
  return true;
}

bool DataFileReader::Next(DataRecord* record) {
  record->clear();
  std::string_view line;
  if (!pending_) {
    // Skip empty lines before the first record.
    for (;;) {
      if (!ReadLine(&line)) return false;
      if (IsRecordLine(line)) break;
      if (!line.empty()) {
        error_ = error_texts::DataFileLine(line_) + "格式错误：记录应以<REC>开始";
        return false;
      }
    }
  }
  pending_ = false;
  DataField* field = nullptr;
  while (ReadLine(&line)) {
    if (IsRecordLine(line)) {
      pending_ = true;
      break;
    }
    std::string_view name, value;
    if (IsFieldLine(line, &name, &value)) {
      record->push_back(DataField{std::string(name), std::string(value), line_});
      // Taken anew after each push_back, which may move the fields in memory.
      field = &record->back();
      continue;
    }
    if (!field) {
      if (line.empty()) continue;
      error_ = error_texts::DataFileLine(line_) + "格式错误：字段应以<列名>=开始";
      return false;
    }
    // Only a backslash that guards something is dropped: "\<REC>" becomes "<REC>", while "\abc"
    // stays whole.
    if (!line.empty() && line.front() == '\\' && NeedsValueEscape(line.substr(1))) line.remove_prefix(1);
    field->value += '\n';
    field->value.append(line);
  }
  // ReadLine also returns false at a cut-off, so error_ tells a complete last record from a broken
  // one.
  return error_.empty();
}

void WriteDataRecord(const DataRecord& record, std::string* out) {
  out->append("<REC>\n");
  for (const DataField& f : record) {
    out->append("<" + f.name + ">=");
    std::string_view v = f.value;
    bool first = true;
    for (;;) {
      std::size_t end = v.find('\n');
      std::string_view line = v.substr(0, end);
      // The first line follows "<NAME>=" and cannot be misread, so it needs no escape.
      if (!first && NeedsValueEscape(line)) out->push_back('\\');
      out->append(line);
      out->push_back('\n');
      first = false;
      // A value that ends in a line feed gets an empty line here, which the reader turns back into
      // that line feed.
      if (end == std::string_view::npos) break;
      v.remove_prefix(end + 1);
    }
  }
}

}  // namespace lawsearch::engine
