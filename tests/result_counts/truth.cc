/*
 * Gives the expected counts by plain scans. ReadCorpusTruth, or a caller's own list, supplies the
 * records; the Truth constructor folds their searchable texts, and Count applies a caller's
 * condition to the records of one library. The conditions are built from HasAll, HasCode and
 * InRange, and HasAll relies on that folding.
 */
#include "result_counts/truth.h"

#include <fstream>
#include <iterator>

#include "text/ascii_case.h"
#include "text/find.h"
#include "update/corpus_reader.h"

namespace lawsearch::testing {

Truth::Truth(std::vector<TruthRecord> records) : records_(std::move(records)) {
  for (TruthRecord& r : records_) {
    // Codes and dates are left as stored, since HasCode and InRange compare them exactly.
    r.title = text::FoldCase(r.title);
    r.doc_number = text::FoldCase(r.doc_number);
    r.text = text::FoldCase(r.text);
  }
}

long Truth::Count(std::string_view library, const Match& match) const {
  long n = 0;
  for (const TruthRecord& r : records_) {
    if (r.library == library && match(r)) ++n;
  }
  return n;
}

bool HasAll(std::string_view text, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // Just the word is folded here; the text must already be folded, or capital letters in it
    // would never match.
    if (text::Find(text, text::FoldCase(word)) == std::string_view::npos) return false;
  }
  return true;
}

bool HasCode(std::string_view list_value, std::string_view code) {
  std::size_t pos = 0;
  while (pos < list_value.size()) {
    std::size_t end = list_value.find('#', pos);
    if (end == std::string_view::npos) end = list_value.size();
    // In "#301#302#" the first # gives an empty piece, which is skipped; then come 301 and 302.
    // The code 30 fits both, 302 the second, and 02 none, since a code must fit from its
    // beginning.
    if (end > pos && list_value.substr(pos, end - pos).starts_with(code)) return true;
    pos = end + 1;
  }
  return false;
}

bool InRange(std::string_view date, std::string_view from, std::string_view to) {
  if (date.empty()) return false;
  // Comparing as strings gives the order in time because yyyy.mm.dd has fixed widths with the year
  // first.
  return (from.empty() || date >= from) && (to.empty() || date <= to);
}

namespace {

std::string Field(const update::ImportRecord& record, std::string_view column) {
  for (const auto& [name, value] : record.fields) {
    // The first field of that name counts; an absent column reads as empty.
    if (name == column) return value;
  }
  return {};
}

}  // namespace

bool ReadCorpusTruth(const std::string& corpus_dir, std::vector<TruthRecord>* records, std::string* error) {
  update::CorpusListing listing;
  if (!update::ListCorpus(corpus_dir, &listing, error)) return false;
  for (const update::CorpusFile& file : listing.files) {
    std::ifstream in(corpus_dir + "/" + file.path, std::ios::binary);
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    update::ImportRecord r = update::ReadCorpusText(file, utf8).record;
    // Cases keep their title and date under other column names than the laws do.
    bool law = r.library != "cas";
    // The values are positional and must follow the order of the members of TruthRecord.
    records->push_back({r.library, Field(r, law ? "法规标题" : "案例标题"), Field(r, "发文字号"),
                        Field(r, law ? "发布日期" : "终审日期"), Field(r, "效力级别"), Field(r, "发布部门"),
                        Field(r, "全文")});
  }
  return true;
}

}  // namespace lawsearch::testing
