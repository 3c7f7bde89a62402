// One table split over shard processes, against the same table in process: builds the
// whole table here, connects to the shards (scaling_shard, each holding its share of the
// same corpus), runs the query mix both ways and prints the medians, the ratio sharded /
// local and whether counts, occurrences and first dates agree (exit status 3 when not).
//   scaling_bench --shards 127.0.0.1:P1,127.0.0.1:P2 --work DIR [--corpus DIR] [--copies N]
//                 [--budget-ms MS] [--min-reps N] [--wait-s S]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "corpus.h"
#include "lawsearch_engine.h"
#include "line_socket.h"
#include "shard_merge.h"
#include "shard_protocol.h"
#include "table_search.h"

namespace lawsearch::bench {
namespace {

double Milliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Options {
  std::string corpus = LAWSEARCH_CORPUS;
  std::string work;
  std::vector<std::string> shards;
  int copies = 1;
  double budget_ms = 1000;
  int min_reps = 5;
  double wait_s = 1800;  // how long the shards may take to load
};

// The median of repeated runs of `run` for the budget (at least min_reps).
template <typename F>
double MedianMs(const Options& o, F run) {
  std::vector<double> times;
  double start = Milliseconds();
  while (static_cast<int>(times.size()) < o.min_reps || Milliseconds() - start < o.budget_ms) {
    double s = Milliseconds();
    run();
    times.push_back(Milliseconds() - s);
    if (times.size() >= 5000) break;
  }
  std::sort(times.begin(), times.end());
  std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// The request sent to every shard first, then their answers read: the shards work at once.
ShardAnswer AskShards(std::vector<LineSocket>& shards, const Query& q, const std::string& request) {
  std::vector<ShardAnswer> answers(shards.size());
  for (std::size_t i = 0; i < shards.size(); ++i) {
    if (!shards[i].WriteAll(request)) answers[i].error = "cannot send to shard " + std::to_string(i);
  }
  for (std::size_t i = 0; i < shards.size(); ++i) {
    if (answers[i].error.empty()) ReadAnswer(shards[i], &answers[i]);
  }
  return MergeShards(q, answers);
}

bool Same(const Query& q, const QueryResult& a, const QueryResult& b, std::string* why) {
  if (a.count != b.count) *why += " count " + std::to_string(a.count) + " vs " + std::to_string(b.count);
  if (q.work == Work::kCountOccurrences && a.occurrences != b.occurrences) {
    *why += " occurrences " + std::to_string(a.occurrences) + " vs " + std::to_string(b.occurrences);
  }
  if (q.work == Work::kTopByDate && a.top_dates != b.top_dates) *why += " first dates differ";
  if ((q.work == Work::kTopByDate || q.work == Work::kTopByRelevance) && a.top_ids.size() != b.top_ids.size()) {
    *why += " row counts differ";
  }
  return why->empty();
}

int Main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--corpus") o.corpus = v;
    else if (a == "--work") o.work = v;
    else if (a == "--copies") o.copies = std::max(1, std::atoi(v.c_str()));
    else if (a == "--budget-ms") o.budget_ms = std::atof(v.c_str());
    else if (a == "--min-reps") o.min_reps = std::max(1, std::atoi(v.c_str()));
    else if (a == "--wait-s") o.wait_s = std::atof(v.c_str());
    else if (a == "--shards") {
      for (std::size_t at = 0; at <= v.size();) {
        std::size_t comma = std::min(v.find(',', at), v.size());
        if (comma > at) o.shards.push_back(v.substr(at, comma - at));
        at = comma + 1;
      }
    } else {
      argc = -1;
    }
  }
  if (argc < 0 || o.work.empty() || o.shards.empty()) {
    std::fprintf(stderr,
                 "usage: scaling_bench --shards HOST:PORT,... --work DIR [--corpus DIR] [--copies N] [--budget-ms MS]\n"
                 "                     [--min-reps N] [--wait-s S]\n");
    return 2;
  }
  std::string error;
  Corpus corpus;
  if (!ReadCorpus(o.corpus, o.copies, &corpus, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  double start = Milliseconds();
  {
    std::unique_ptr<BenchEngine> builder = NewLawsearchEngine(o.work);
    if (!builder->Import(corpus, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  std::printf("local table: %zu records, built in %.2f s\n", corpus.size(), (Milliseconds() - start) / 1000);
  TableSearch local;
  if (!local.Open(o.work, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The shards may still be loading: their port opens when they are ready.
  std::vector<LineSocket> shards(o.shards.size());
  double deadline = Milliseconds() + o.wait_s * 1000;
  for (std::size_t i = 0; i < shards.size(); ++i) {
    while (!shards[i].Connect(o.shards[i], &error)) {
      if (Milliseconds() > deadline) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      usleep(200 * 1000);
    }
  }
  std::printf("%zu shards connected\n\n%-4s %10s %10s %7s %8s %10s  %s\n", shards.size(), "q", "local ms",
              "shards ms", "ratio", "count", "occur", "agree");
  bool all_agree = true;
  for (const Query& q : QueryMix()) {
    ShardRequest request = RequestFor(q);
    std::string encoded = EncodeRequest(request);
    QueryResult mine = AsResult(local.Run(request));
    QueryResult theirs = AsResult(AskShards(shards, q, encoded));
    std::string why;
    if (!mine.error.empty() || !theirs.error.empty()) {
      why = " failed: " + mine.error + " / " + theirs.error;
    } else {
      Same(q, theirs, mine, &why);
    }
    bool agree = why.empty();
    all_agree &= agree;
    double local_ms = MedianMs(o, [&] { local.Run(request); });
    double shard_ms = MedianMs(o, [&] { AskShards(shards, q, encoded); });
    std::printf("%-4s %10.3f %10.3f %7.2f %8lld %10s  %s\n", q.name.c_str(), local_ms, shard_ms, shard_ms / local_ms,
                static_cast<long long>(mine.count),
                mine.occurrences >= 0 ? std::to_string(mine.occurrences).c_str() : "-",
                agree ? (q.work == Work::kTopByRelevance ? "yes (rows interleaved)" : "yes") : ("NO:" + why).c_str());
    std::fflush(stdout);
  }
  std::printf("\n%s\n", all_agree ? "the shards agree with the local table on counts, occurrences and first dates"
                                   : "SOME ANSWERS DIFFER");
  return all_agree ? 0 : 3;
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) { return lawsearch::bench::Main(argc, argv); }
