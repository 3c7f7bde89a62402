// engine_write_probe: what a write costs at table size N. Loads N synthetic records,
// then times one appended record, the first search after a write, a delete batch of
// 200 records (as the corpus import deletes), the first searches after it, and the
// compaction of a record file that a full re-import left half dead.
//
//   engine_write_probe [--records N] [--repeats R] [--work DIR]
//
// Prints one line per figure: `name ms` (the median over the repeats), and the record
// file's size in MB before and after compaction.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/compaction.h"
#include "engine/data_file.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/schema.h"

namespace {

using namespace lawsearch::engine;

constexpr const char* kAccess = "probeprobe12";

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// GBK text of `chars` characters, drawn with a skew from 600 characters of the first
// level of GB2312 (as in real text, a few characters are frequent and most are rare).
std::string GbkText(std::mt19937& rng, int chars) {
  std::string s;
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < chars; ++i) {
    double x = u(rng);
    int k = static_cast<int>(600 * x * x * x);
    s += static_cast<char>(0xB0 + k / 94);
    s += static_cast<char>(0xA1 + k % 94);
  }
  return s;
}

DataRecord MakeRecord(std::mt19937& rng, long id) {
  char date[16];
  std::snprintf(date, sizeof date, "%04ld.%02ld.%02ld", 1990 + id % 30, 1 + id % 12, 1 + id % 28);
  return {{"唯一标志", std::to_string(id)}, {"标题", GbkText(rng, 12)}, {"日期", date}, {"正文", GbkText(rng, 140)}};
}

std::uint64_t FileBytes(const std::string& dir) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().filename().string().rfind("records", 0) == 0) total += e.file_size();
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  long records = 100000;
  int repeats = 7;
  std::string work;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--records") {
      records = std::atol(argv[i + 1]);
    } else if (a == "--repeats") {
      repeats = std::max(1, std::atoi(argv[i + 1]));
    } else if (a == "--work") {
      work = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: engine_write_probe [--records N] [--repeats R] [--work DIR]\n");
      return 2;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  bool own_work = work.empty();
  if (own_work) {
    char name[] = "/tmp/lawsearch-write-probe-XXXXXX";
    if (!::mkdtemp(name)) return 1;
    work = name;
  }
  std::string dir = work + "/engine";
  std::string error;
  Schema schema;
  if (!CreateEngineDirectory(dir, kAccess, &error) ||
      !ParseSchema("唯一标志:number:key\n标题:char\n日期:date\n正文:text\n", &schema, &error) ||
      !CreateTable(dir, "probe", schema, &error)) {
    std::fprintf(stderr, "engine_write_probe: %s\n", error.c_str());
    return 1;
  }
  // Compaction is timed by hand below: writes do not compact by themselves here.
  EngineOptions options;
  options.compact_dead_share = 2;
  auto engine = NewEngine(options);
  engine->EngineInit(dir);
  Handle c = engine->EngineConnect(kAccess);
  engine->SetRecordFormat(c, '\n', ",");

  std::mt19937 rng(17);
  auto import_all = [&](long first_id) {
    std::string text;
    for (long id = first_id; id < first_id + records; ++id) WriteDataRecord(MakeRecord(rng, id), &text);
    std::string path = work + "/data.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ResultInfo info;
    double t0 = NowMs();
    int n = engine->ImportFile(c, &info, "probe", path);
    double ms = NowMs() - t0;
    std::remove(path.c_str());
    return n == records ? ms : -1.0;
  };
  auto search = [&](const std::string& expression) {
    ResultInfo info;
    double t0 = NowMs();
    Handle set = engine->Search(c, &info, "probe", expression, "");
    double ms = NowMs() - t0;
    if (set > 0) engine->FreeResult(set);
    return set > 0 ? ms : -1.0;
  };
  double import_ms = import_all(1);
  if (import_ms < 0) {
    std::fprintf(stderr, "engine_write_probe: import failed: %s\n", engine->EngineErrorText(1024).c_str());
    return 1;
  }
  std::printf("import %.1f\n", import_ms);
  const std::string keyword = "正文=" + GbkText(rng, 1);
  const std::string dates = "日期=2001";
  search(keyword);
  search(dates);
  std::vector<double> warm, append, first, first_dates, del, after_delete;
  for (int r = 0; r < repeats; ++r) warm.push_back(search(keyword));
  long next_id = records + 1;
  for (int r = 0; r < repeats; ++r) {
    std::string record = "唯一标志=" + std::to_string(next_id++) + "\n标题=" + GbkText(rng, 10) +
                         "\n日期=2001.05.06\n正文=" + GbkText(rng, 100);
    double t0 = NowMs();
    if (engine->AppendRecord(c, "probe", record) <= 0) return 1;
    append.push_back(NowMs() - t0);
    first.push_back(search(keyword));
    first_dates.push_back(search(dates));
  }
  long next_delete = 1;
  for (int r = 0; r < repeats; ++r) {
    std::string expression;
    for (int i = 0; i < 200; ++i) expression += (i ? " or 唯一标志=" : "唯一标志=") + std::to_string(next_delete++);
    double t0 = NowMs();
    if (engine->DeleteRecords(c, "probe", expression) != 200) return 1;
    del.push_back(NowMs() - t0);
    after_delete.push_back(search(keyword) + search(dates));
  }
  std::printf("search_warm %.3f\n", Median(warm));
  std::printf("append %.3f\n", Median(append));
  std::printf("first_search_after_write %.3f\n", Median(first));
  std::printf("first_date_search_after_write %.3f\n", Median(first_dates));
  std::printf("delete_batch %.3f\n", Median(del));
  std::printf("first_searches_after_delete %.3f\n", Median(after_delete));

  // The same keys loaded again: every record replaced, half the file dead.
  if (import_all(1) < 0) return 1;
  std::string table_dir = dir + "/probe";
  std::printf("record_file_mb_before_compaction %.1f\n", FileBytes(table_dir) / 1048576.0);
  double t0 = NowMs();
  CompactionReport report;
  if (!CompactTable(dir, "probe", nullptr, &report, &error)) {
    std::fprintf(stderr, "engine_write_probe: compaction failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("compaction %.1f\n", NowMs() - t0);
  std::printf("record_file_mb_after_compaction %.1f\n", FileBytes(table_dir) / 1048576.0);
  std::printf("first_search_after_compaction %.3f\n", search(keyword));

  engine->EngineClose(c);
  if (own_work) {
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
  }
  return 0;
}
