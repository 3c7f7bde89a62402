// record_bench: ShowRecordText through the command dispatcher in this process, as the
// server runs it, for the longest law of chl with five keywords of its search marked;
// prints the median page time of repeated rounds with their spread. It also picks the law
// of median length among the hits of the load run's search and prints its position, so
// that the load run can ask the server for that page of the same search.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/in_process.h"
#include "catalogue/field_descriptor.h"
#include "commands/dispatch.h"
#include "frame/extension.h"
#include "record/field_readers.h"

namespace lawsearch::bench {
namespace {

// The five keywords marked in the longest law, and the load run's search (合同 in the full
// text), both as the browser sends them.
constexpr const char* kKeywords[] = {"规定", "国家", "人民", "法律", "机关"};
constexpr const char* kLoadSearch = "Db=chl&fulltext=%BA%CF%CD%AC";

// A record of an open set: its Gid and the bytes of its full text.
struct Sized {
  int position = 0;
  std::string gid;
  std::size_t bytes = 0;
};

std::vector<Sized> Sizes(frame::SearchExtension& ext, engine::Handle set, int records) {
  std::vector<Sized> out;
  for (int r = 0; r < records; ++r) {
    Sized s{r, "", 0};
    std::string text;
    record::ReadRecordField(ext.engine(), set, catalogue::kKindInt, "唯一标志", r, &s.gid);
    record::ReadRecordField(ext.engine(), set, catalogue::kKindText, "全文", r, &text);
    s.bytes = text.size();
    out.push_back(s);
  }
  return out;
}

// The value after "<name>" in `page` up to the next ";".
std::string After(const std::string& page, const std::string& name) {
  const std::size_t at = page.find(name);
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size();
  return page.substr(from, page.find(';', from) - from);
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) {
  using namespace lawsearch;
  using namespace lawsearch::bench;
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: record_bench --settings FILE [--budget-ms MS] [--rounds N]\n");
    return 2;
  }
  Installation site(options.settings);
  if (!site.Opened("record_bench", options.settings)) return 1;
  std::unique_ptr<engine::Engine>& engine = site.engine;
  frame::SearchExtension& ext = site.ext;
  const engine::Handle connection = ext.m_engine.m_hConnection;

  // The longest law of chl.
  engine::ResultInfo info;
  const engine::Handle all = engine->Search(connection, &info, "chl", "", "");
  std::vector<Sized> laws = Sizes(ext, all, info.records);
  engine->FreeResult(all);
  if (laws.empty()) {
    std::fprintf(stderr, "record_bench: chl holds no records\n");
    return 1;
  }
  const Sized longest = *std::max_element(laws.begin(), laws.end(),
                                          [](const Sized& a, const Sized& b) { return a.bytes < b.bytes; });

  // Its page as a hit of a search for the five keywords.
  std::string expression = "唯一标志=" + longest.gid + " and 全文=";
  for (const char* k : kKeywords) expression += std::string(k) + (k == kKeywords[4] ? "" : " and ");
  const engine::Handle set = engine->Search(connection, &info, "chl", expression, "");
  if (set <= 0 || info.records != 1) {
    std::fprintf(stderr, "record_bench: the longest law (Gid %s) does not hold the five keywords\n", longest.gid.c_str());
    return 1;
  }
  const std::string query = "ShowRecordText&Db=chl&Gid=" + longest.gid + "&Id=0&PreSelectId=" + std::to_string(set);
  const frame::Response first = Page(ext, query);
  int marked = 0;
  for (std::size_t at = 0; (at = first.body.find("<a name=m_", at)) != std::string::npos; ++at) ++marked;
  if (first.status != 200 || first.body.find("<a name=m_font_0>") == std::string::npos) {
    std::fprintf(stderr, "record_bench: the page of the longest law has no keyword marks (status %d)\n", first.status);
    return 3;
  }
  const Timing timing = TimeRounds(options, [&] { Page(ext, query); });
  engine->FreeResult(set);

  // The law of median length among the hits of the load run's search, by its position.
  const frame::Response hits = Page(ext, "ShowSearchResult&" + std::string(kLoadSearch));
  const engine::Handle load_set = std::atoi(After(hits.body, "var m_SelectId=").c_str());
  if (load_set <= 0 || engine->ReopenResult(load_set, &info, nullptr) < 0) {
    std::fprintf(stderr, "record_bench: the load run's search gave no result set\n");
    return 1;
  }
  std::vector<Sized> found = Sizes(ext, load_set, info.records);
  std::vector<Sized> by_size = found;
  std::sort(by_size.begin(), by_size.end(), [](const Sized& a, const Sized& b) { return a.bytes < b.bytes; });
  const Sized average = by_size[by_size.size() / 2];
  std::size_t total = 0;
  for (const Sized& s : found) total += s.bytes;

  std::printf("longest_gid=%s\nlongest_bytes=%zu\nlongest_marks=%d\nlongest_ms=%.3f\nlongest_lo=%.3f\nlongest_hi=%.3f\n"
              "longest_reps=%d\nload_search=%s\nload_hits=%d\naverage_id=%d\naverage_gid=%s\naverage_bytes=%zu\n"
              "mean_bytes=%zu\n",
              longest.gid.c_str(), longest.bytes, marked, timing.median_ms, timing.lo_ms, timing.hi_ms, timing.reps, kLoadSearch, info.records,
              average.position, average.gid.c_str(), average.bytes, total / std::max<std::size_t>(1, found.size()));
  return 0;
}
