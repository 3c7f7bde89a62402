// What a search truly finds, worked out without the engine: the records of an
// installation as plain values, and plain scans over them that give the number of
// records a form search must count.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::testing {

// One record as loaded (GBK): the columns the form searches read.
struct TruthRecord {
  std::string library;     // chl, lar, cas
  std::string title;       // 法规标题 / 案例标题
  std::string doc_number;  // 发文字号
  std::string date;        // 发布日期 / 终审日期, yyyy.mm.dd or empty
  std::string level;       // 效力级别 as stored: "#XA01#" or empty
  std::string bodies;      // 发布部门 as stored: "#301#302#" or empty
  std::string text;        // 全文
};

// The records of one installation, with their texts folded once for the scans.
class Truth {
 public:
  explicit Truth(std::vector<TruthRecord> records);

  using Match = std::function<bool(const TruthRecord&)>;
  // Records of `library` for which `match` holds.
  long Count(std::string_view library, const Match& match) const;
  std::size_t size() const { return records_.size(); }

 private:
  std::vector<TruthRecord> records_;  // title, doc_number and text with ASCII folded
};

// Whether `text` holds every word (whole characters, ASCII letters without case).
bool HasAll(std::string_view text, const std::vector<std::string>& words);
// Whether a list value ("#A#B#") holds a code that begins with `code`.
bool HasCode(std::string_view list_value, std::string_view code);
// Whether a date lies in [from, to]; an empty bound is open; an empty date never does.
bool InRange(std::string_view date, std::string_view from, std::string_view to);

// The records the corpus importer makes of the law texts in `corpus_dir`; false with
// *error when the directory cannot be read.
bool ReadCorpusTruth(const std::string& corpus_dir, std::vector<TruthRecord>* records, std::string* error);

}  // namespace lawsearch::testing
