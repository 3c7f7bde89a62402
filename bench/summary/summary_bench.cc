// Keyword marking and hit summaries on the longest law of the corpus, as a result list
// makes them for one record: the record text marked with five keywords, then ten
// passages cut from it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "record/keyword_marker.h"
#include "search/hit_summary.h"
#include "text/find.h"
#include "update/corpus_reader.h"

namespace lawsearch::bench {
namespace {

namespace fs = std::filesystem;

// The tags of the default colour, as the record text reader marks with them.
const record::MarkTags kTags = record::MarkTagsForColour("");

struct Record {
  std::string path;  // relative to the corpus, UTF-8
  std::string text;  // the record's 全文 as the import stores it (GBK HTML)
};

std::string CorpusDir() {
  const char* env = std::getenv("LAWSEARCH_CORPUS");
  return env && *env ? env : LAWSEARCH_CORPUS;
}

// The record of the largest file of the corpus; empty text when there is none.
Record LongestLaw() {
  const fs::path dir = CorpusDir();
  std::error_code ec;
  fs::path longest;
  std::uintmax_t size = 0;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".md") continue;
    std::uintmax_t s = it->file_size(ec);
    if (!ec && s > size) {
      size = s;
      longest = it->path();
    }
  }
  Record record;
  update::CorpusFile file;
  if (longest.empty() || !update::ClassifyCorpusPath(fs::relative(longest, dir).string(), &file)) return record;
  std::ifstream in(longest, std::ios::binary);
  std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  record.path = file.path;
  for (const auto& [column, value] : update::ReadCorpusText(file, utf8).record.fields) {
    if (column == "全文") record.text = value;
  }
  return record;
}

const Record& Law() {
  static const Record record = LongestLaw();
  return record;
}

// Five keywords of a criminal procedure text: about 2,600 occurrences together.
const std::vector<std::string> kKeywords = {"犯罪嫌疑人", "人民检察院", "证据", "侦查", "辩护"};

// The record text reader's marking: each keyword in turn, numbered from 0.
std::string MarkKeywords(std::string_view text) {
  std::string marked(text);
  int number = 0;
  for (const std::string& keyword : kKeywords) marked = record::MarkKeyword(marked, keyword, kTags, number++);
  return marked;
}

bool Loaded(benchmark::State& state) {
  if (Law().text.empty()) {
    state.SkipWithError(("no law texts under " + CorpusDir()).c_str());
    return false;
  }
  return true;
}

void Describe(benchmark::State& state, std::size_t text_bytes) {
  state.counters["text_KB"] = static_cast<double>(text_bytes) / 1024;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text_bytes));
}

// The figure that counts: marking five keywords and cutting ten passages.
void BM_MarkAndSummarize(benchmark::State& state) {
  if (!Loaded(state)) return;
  const std::string& text = Law().text;
  for (auto _ : state) {
    std::string marked = MarkKeywords(text);
    std::string summary = search::BuildHitSummary(marked, 10, kTags.open);
    benchmark::DoNotOptimize(summary);
  }
  Describe(state, text.size());
}
BENCHMARK(BM_MarkAndSummarize)->Unit(benchmark::kMicrosecond);

void BM_MarkOnly(benchmark::State& state) {
  if (!Loaded(state)) return;
  const std::string& text = Law().text;
  for (auto _ : state) {
    std::string marked = MarkKeywords(text);
    benchmark::DoNotOptimize(marked);
  }
  Describe(state, text.size());
}
BENCHMARK(BM_MarkOnly)->Unit(benchmark::kMicrosecond);

// Passages alone, for 10 and for the largest count (127).
void BM_Summarize(benchmark::State& state) {
  if (!Loaded(state)) return;
  const std::string marked = MarkKeywords(Law().text);
  const int passages = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string summary = search::BuildHitSummary(marked, passages, kTags.open);
    bytes = summary.size();
    benchmark::DoNotOptimize(summary);
  }
  state.counters["summary_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Summarize)->Arg(10)->Arg(127)->Unit(benchmark::kMicrosecond);

// Ten marks spread over the whole text (the last near its end): the passages walk the
// text from start to end, the most a record of this length can ask.
void BM_SummarizeSpread(benchmark::State& state) {
  if (!Loaded(state)) return;
  const std::string& text = Law().text;
  std::string marked;
  const std::size_t step = text.size() / 10;
  std::size_t copied = 0;
  for (int i = 1; i <= 10; ++i) {
    std::size_t at = text::Find(text, "。", std::max(copied, static_cast<std::size_t>(i) * step - step / 2));
    if (at == std::string::npos) break;
    marked.append(text, copied, at - copied);
    marked += kTags.open + "。" + kTags.close;
    copied = at + 2;
  }
  marked.append(text, copied);
  for (auto _ : state) {
    std::string summary = search::BuildHitSummary(marked, 10, kTags.open);
    benchmark::DoNotOptimize(summary);
  }
  Describe(state, marked.size());
}
BENCHMARK(BM_SummarizeSpread)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto& law = lawsearch::bench::Law();
  std::fprintf(stderr, "text: %s, %zu bytes of GBK\n", law.path.c_str(), law.text.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
