// The engine benchmark: loads the law corpus into our engine and two peers, runs the query
// mix on each (warm, single thread, in process) and prints medians, counts and ratios.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "corpus.h"
#include "groonga_engine.h"
#include "query_mix.h"
#include "scan_engine.h"
#include "sqlite_engine.h"
#include "lawsearch_engine.h"
#include "usage.h"

namespace lawsearch::bench {
namespace {

// <chrono> does not compile with a GBK execution character set (its "\u00b5s"), so the
// monotonic clock is read directly.
struct Clock {
  using time_point = double;  // milliseconds
  static time_point now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }
};

double MillisecondsSince(Clock::time_point start) { return Clock::now() - start; }

struct Options {
  // The default folder is a macro set when the program is built.
  std::string corpus = LAWSEARCH_CORPUS;
  std::string work;  // empty: a fresh directory of this run, removed at the end
  int copies = 1;
  bool ours = true;
  bool scan = true;
  // The repetition limits come before the budget: min_reps runs happen even when they take longer,
  // and max_reps ends the loop even when time is left.
  double budget_ms = 1000;  // time spent repeating one query on one engine
  int min_reps = 5;
  int max_reps = 5000;
  std::vector<std::string> only;  // query names, empty = all
  std::string profile;            // a query our engine repeats alone, for a profiler
  std::string figures;            // a file for the figures as "kind name ... value" lines
};

// The figures of a run, one per line, for scripts that compare runs (bench/engine/scale.sh).
class Figures {
 public:
  bool Open(const std::string& path) {
    // No path is not an error. file_ stays null, and Add then does nothing, so callers need not
    // check whether figures were asked for.
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
  }
  ~Figures() {
    if (file_) std::fclose(file_);
  }
  void Add(const std::string& what, double value) {
    // Six significant digits: 1234567 is written as 1.23457e+06.
    if (file_) std::fprintf(file_, "%s %.6g\n", what.c_str(), value);
  }

 private:
  std::FILE* file_ = nullptr;
};

void Usage() {
  std::fprintf(stderr,
               "usage: engine_bench [--corpus DIR] [--copies N] [--work DIR] [--skip-ours] [--skip-scan]\n"
               "                    [--budget-ms MS] [--min-reps N] [--queries Q1,Q3,...] [--profile Q]\n"
               "                    [--figures FILE]\n");
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it. For an option at the end of the line it returns
    // null, so that option's condition fails, the chain reaches the last else and the usage text
    // is printed.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--skip-ours") {
      o->ours = false;
    } else if (a == "--skip-scan") {
      o->scan = false;
    } else if (a == "--corpus" && (v = value())) {
      o->corpus = v;
    } else if (a == "--work" && (v = value())) {
      o->work = v;
    } else if (a == "--copies" && (v = value())) {
      // atoi gives 0 for text that is not a number, so such input, like 0 or a negative number,
      // becomes one copy.
      o->copies = std::max(1, std::atoi(v));
    } else if (a == "--budget-ms" && (v = value())) {
      o->budget_ms = std::atof(v);
    } else if (a == "--min-reps" && (v = value())) {
      o->min_reps = std::max(1, std::atoi(v));
    } else if (a == "--figures" && (v = value())) {
      o->figures = v;
    } else if (a == "--profile" && (v = value())) {
      o->profile = v;
    } else if (a == "--queries" && (v = value())) {
      std::string list = v;
      // Splits at commas and skips empty names: Q1,,Q3 gives Q1 and Q3. After the last name comma
      // equals the list's size, so at becomes size + 1 and the loop ends.
      for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) o->only.push_back(list.substr(at, comma - at));
        at = comma + 1;
      }
    } else {
      Usage();
      return false;
    }
  }
  return true;
}

struct Timing {
  QueryResult result;  // of the first (warm-up) run
  // Stays negative when the query failed. The code that prints ratios and writes figures tests for
  // this.
  double median_ms = -1;
  int reps = 0;
};

Timing TimeQuery(BenchEngine& engine, const Query& q, const Options& o) {
  Timing t;
  t.result = engine.Run(q);  // warms caches; its answer is the one checked
  // A failing query is not repeated; its error is reported with the other answers.
  if (!t.result.error.empty()) return t;
  std::vector<double> times;
  auto start = Clock::now();
  // With the defaults, a query of 300 ms runs five times although that takes 1500 ms, and one of
  // 0.1 ms stops at 5000 runs after about half a second.
  while (static_cast<int>(times.size()) < o.max_reps &&
         (static_cast<int>(times.size()) < o.min_reps || MillisecondsSince(start) < o.budget_ms)) {
    auto s = Clock::now();
    QueryResult r = engine.Run(q);
    times.push_back(MillisecondsSince(s));
  }
  std::sort(times.begin(), times.end());
  size_t n = times.size();
  // An odd number of runs has a middle value; an even number takes the mean of the two middle
  // ones, so 1, 2, 3 and 10 ms give 2.5. A single slow run hardly moves it.
  t.median_ms = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  t.reps = static_cast<int>(n);
  return t;
}

// Compares an engine's answer with the reference; prints a MISMATCH line per difference.
bool Agrees(const Query& q, const std::string& name, const QueryResult& r, const std::string& ref_name,
            const QueryResult& ref) {
  bool ok = true;
  if (r.count != ref.count) {
    std::printf("MISMATCH %s %s: count %lld, %s has %lld\n", q.name.c_str(), name.c_str(),
                static_cast<long long>(r.count), ref_name.c_str(), static_cast<long long>(ref.count));
    ok = false;
  }
  if (q.work == Work::kCountOccurrences && r.occurrences != ref.occurrences) {
    std::printf("MISMATCH %s %s: occurrences %lld, %s has %lld\n", q.name.c_str(), name.c_str(),
                static_cast<long long>(r.occurrences), ref_name.c_str(),
                static_cast<long long>(ref.occurrences));
    ok = false;
  }
  // Dates are compared rather than ids, because engines may order records of the same date
  // differently.
  if (q.work == Work::kTopByDate && r.top_dates != ref.top_dates) {
    std::string mine, theirs;
    for (const auto& d : r.top_dates) mine += (d.empty() ? "-" : d) + " ";
    for (const auto& d : ref.top_dates) theirs += (d.empty() ? "-" : d) + " ";
    std::printf("MISMATCH %s %s: first dates %s; %s has %s\n", q.name.c_str(), name.c_str(), mine.c_str(),
                ref_name.c_str(), theirs.c_str());
    ok = false;
  }
  // Relevance scores differ between engines, so for them just the number of rows is checked. A
  // reference count of 3 means min(kTopRows, 3) rows.
  if ((q.work == Work::kTopByDate || q.work == Work::kTopByRelevance) &&
      static_cast<std::int64_t>(r.top_ids.size()) != std::min<std::int64_t>(kTopRows, ref.count)) {
    std::printf("MISMATCH %s %s: %zu first rows, expected %lld\n", q.name.c_str(), name.c_str(),
                r.top_ids.size(), static_cast<long long>(std::min<std::int64_t>(kTopRows, ref.count)));
    ok = false;
  }
  return ok;
}

// Loads our engine alone and repeats one query for --budget-ms, so that a profiler attached
// to the printed process id (perf record -g -p PID) sees the search and nothing else.
int Profile(const Corpus& corpus, const Options& o) {
  // The iterators come from separate calls to QueryMix(), so it has to return a reference to one
  // and the same list.
  auto q = std::find_if(QueryMix().begin(), QueryMix().end(), [&](const Query& x) { return x.name == o.profile; });
  if (q == QueryMix().end()) {
    std::fprintf(stderr, "no query %s\n", o.profile.c_str());
    return 2;
  }
  std::unique_ptr<BenchEngine> ours = NewLawsearchEngine(o.work + "/lawsearch");
  std::string error;
  if (!ours->Import(corpus, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("profile: pid %d, repeating %s for %.0f ms in 2 s\n", static_cast<int>(getpid()),
              q->name.c_str(), o.budget_ms);
  // Without the flush a redirected output could hold the process id back until the repeats are
  // over.
  std::fflush(stdout);
  // Leaves time to attach the profiler before the repeats begin.
  sleep(2);
  int reps = 0;
  auto start = Clock::now();
  while (MillisecondsSince(start) < o.budget_ms) {
    ours->Run(*q);
    ++reps;
  }
  std::printf("profile: %d runs, %.3f ms each\n", reps, MillisecondsSince(start) / reps);
  return 0;
}

// The machine's load average: other work on the pinned cores skews every figure.
std::string LoadAverage() {
  // On systems without this file the answer is a question mark, and the benchmark goes on.
  std::FILE* f = std::fopen("/proc/loadavg", "r");
  if (!f) return "?";
  char line[128] = {0};
  if (!std::fgets(line, sizeof line, f)) line[0] = 0;
  std::fclose(f);
  std::string s = line;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// Reads the corpus, imports it into the engines one after another, then runs the mix query by
// query and compares the answers. Returns 0 when they agree, 1 when setup or an import fails, 2
// for bad arguments or an unknown query to profile, and 3 when answers differ.
int Main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) return 2;
  Figures figures;
  if (!figures.Open(o.figures)) {
    std::fprintf(stderr, "cannot write %s\n", o.figures.c_str());
    return 1;
  }
  std::string error;
  Corpus corpus;
  auto start = Clock::now();
  if (!ReadCorpus(o.corpus, o.copies, &corpus, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("corpus: %zu documents x %d copies = %zu records, %.1f MB of UTF-8 text per copy, "
              "%lld characters without a GBK form replaced; read in %.1f s\n",
              corpus.gbk.size(), corpus.copies, corpus.size(), corpus.bytes_utf8 / 1e6,
              static_cast<long long>(corpus.replaced), MillisecondsSince(start) / 1000);
  double peak_mb = PeakResidentMb();
  std::printf("resident after reading the corpus (one copy, GBK and UTF-8; copies are made per record "
              "as engines load them): %.0f MB\n",
              peak_mb);
  figures.Add("records", static_cast<double>(corpus.size()));

  std::printf("load average at start: %s\n", LoadAverage().c_str());
  // Each run has its own databases unless told otherwise: runs at once must not share them.
  bool own_work = o.work.empty();
  // mkdtemp replaces the X characters in name itself, so it needs a writable array. The result is
  // stored in o.work, and later code need not know where the directory came from.
  if (own_work) {
    char name[] = "/tmp/lawsearch-engine-bench.XXXXXX";
    if (!mkdtemp(name)) {
      std::fprintf(stderr, "cannot make a work directory under /tmp\n");
      return 1;
    }
    o.work = name;
  }
  std::filesystem::create_directories(o.work);
  // Removes the temporary directory on each return from here on, including the one for a profile
  // run. It is declared before the engines and so destroyed after them, once their databases are
  // closed. A directory given with --work leaves dir empty and is kept.
  struct RemoveWork {
    std::string dir;
    ~RemoveWork() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } remove_work{own_work ? o.work : std::string()};
  if (!o.profile.empty()) return Profile(corpus, o);
  // The order matters further down: our engine, if present, is at index 0, the two peers follow
  // directly, and the scan is last.
  std::vector<std::unique_ptr<BenchEngine>> engines;
  if (o.ours) engines.push_back(NewLawsearchEngine(o.work + "/lawsearch"));
  engines.push_back(std::make_unique<SqliteEngine>(o.work + "/sqlite.db"));
  engines.push_back(std::make_unique<GroongaEngine>(o.work + "/groonga"));
  if (o.scan) engines.push_back(std::make_unique<ScanEngine>());

  // Filled in step with engines: an engine that is dropped adds no entry, so the same index fits
  // both.
  std::vector<double> import_s, import_cpu_s;
  for (size_t i = 0; i < engines.size(); ++i) {
    BenchEngine& e = *engines[i];
    std::fflush(stdout);
    // The peak so far is saved before the reset, which would otherwise lose it for the total
    // printed at the end.
    peak_mb = std::max(peak_mb, PeakResidentMb());
    bool peak_reset = ResetPeakResident();
    double cpu = ProcessCpuSeconds();
    auto s = Clock::now();
    if (!e.Import(corpus, &error)) {
      std::printf("import %-8s FAILED: %s\n", e.Name().c_str(), error.c_str());
      // A failed peer or scan ends the run, but our engine is taken out of the list instead.
      // Clearing o.ours moves the peers' indexes from 1 and 2 to 0 and 1 in the code below.
      if (i == 0 && o.ours) {  // our engine not ready: the peers still run
        std::printf("continuing without our engine\n");
        engines.erase(engines.begin());
        o.ours = false;
        // i is 0 here and wraps to the largest size_t; the ++i of the loop brings it back to 0,
        // where the first peer now stands.
        --i;
        continue;
      }
      return 1;
    }
    // An engine's own measurement goes first. Ours reports just the ImportFile call, without the
    // data file it writes beforehand; a negative value means the time around Import is used.
    double seconds = e.ImportSeconds() >= 0 ? e.ImportSeconds() : MillisecondsSince(s) / 1000;
    double cpu_seconds = e.ImportCpuSeconds() >= 0 ? e.ImportCpuSeconds() : ProcessCpuSeconds() - cpu;
    double import_peak = PeakResidentMb();
    peak_mb = std::max(peak_mb, import_peak);
    import_s.push_back(seconds);
    import_cpu_s.push_back(cpu_seconds);
    std::printf("import %-8s %8.2f s wall %8.2f s CPU, peak resident %s MB %s\n", e.Name().c_str(), seconds,
                cpu_seconds, peak_reset ? std::to_string(static_cast<long>(import_peak)).c_str() : "?",
                e.ImportNote().c_str());
    // Written as one line per figure, for example: import groonga wall 12.5.
    figures.Add("import " + e.Name() + " wall", seconds);
    figures.Add("import " + e.Name() + " cpu", cpu_seconds);
    // Without a reset the peak would include earlier engines, so the figure is left out and the
    // line above shows a question mark.
    if (peak_reset) figures.Add("import " + e.Name() + " peak_mb", import_peak);
  }

  std::printf("\n%-4s", "q");
  for (auto& e : engines) std::printf(" %10s", (e->Name() + " ms").c_str());
  std::printf(" %7s %8s %10s  %s\n", "ratio", "count", "occur", "what");
  bool all_agree = true;
  std::string over_ratio, over_2ms;  // queries where ours misses a target
  for (const Query& q : QueryMix()) {
    if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), q.name) == o.only.end()) continue;
    std::vector<Timing> timings;
    for (auto& e : engines) {
      std::fflush(stdout);
      timings.push_back(TimeQuery(*e, q, o));
    }
    // The reference is the scan when it ran, else the first peer.
    size_t ref = engines.size() - 1;
    // Without the scan the reference is SQLite, at index 1 behind our engine or at index 0 when
    // ours is absent.
    if (!o.scan) ref = o.ours ? 1 : 0;
    for (size_t i = 0; i < engines.size(); ++i) {
      if (!timings[i].result.error.empty()) {
        std::printf("MISMATCH %s %s: failed: %s\n", q.name.c_str(), engines[i]->Name().c_str(),
                    timings[i].result.error.c_str());
        all_agree = false;
      } else if (i != ref) {
        all_agree &= Agrees(q, engines[i]->Name(), timings[i].result, engines[ref]->Name(), timings[ref].result);
      }
    }
    double fastest_peer = -1;
    size_t first_peer = o.ours ? 1 : 0;
    // Covers the two peers and leaves the scan out. A peer whose query failed has a negative
    // median and is passed over; if both failed, fastest_peer stays -1 and no ratio is printed.
    for (size_t i = first_peer; i < first_peer + 2; ++i) {
      if (timings[i].median_ms >= 0 && (fastest_peer < 0 || timings[i].median_ms < fastest_peer)) {
        fastest_peer = timings[i].median_ms;
      }
    }
    std::printf("%-4s", q.name.c_str());
    for (auto& t : timings) std::printf(" %10.3f", t.median_ms);
    for (size_t i = 0; i < engines.size(); ++i) {
      if (timings[i].median_ms >= 0) figures.Add("query " + q.name + " " + engines[i]->Name(), timings[i].median_ms);
    }
    figures.Add("count " + q.name, static_cast<double>(timings[ref].result.count));
    // The last test also keeps the division below from dividing by zero.
    if (o.ours && timings[0].median_ms >= 0 && fastest_peer > 0) {
      double ratio = timings[0].median_ms / fastest_peer;
      std::printf(" %7.2f", ratio);
      // Ours at 1.5 ms against 1.2 ms for the faster peer gives 1.25, and the query is listed at
      // the end.
      if (ratio > 1.0) over_ratio += " " + q.name;
      if (timings[0].median_ms >= 2.0) over_2ms += " " + q.name;
    } else {
      std::printf(" %7s", "-");
    }
    const QueryResult& r = timings[ref].result;
    // A negative number of occurrences means the query did not ask for them and is shown as a
    // dash.
    std::printf(" %8lld %10s  %s\n", static_cast<long long>(r.count),
                r.occurrences >= 0 ? std::to_string(r.occurrences).c_str() : "-", q.what.c_str());
  }
  std::printf("\nload average at end: %s\n", LoadAverage().c_str());
  std::printf("%s\n", all_agree ? "all engines agree on counts, occurrences and first dates"
                                   : "SOME ANSWERS DIFFER (see MISMATCH lines)");
  figures.Add("agree", all_agree ? 1 : 0);
  // After the resets above, the system's figure covers just the time since the last one, so the
  // overall peak is the larger of the two.
  peak_mb = std::max(peak_mb, PeakResidentMb());
  std::printf("peak resident of the benchmark process: %.0f MB\n", peak_mb);
  figures.Add("peak_mb", peak_mb);
  // Indexes 1 and 2 are the peers here, which holds only while our engine is at index 0.
  if (o.ours) {
    // The fastest wall time and the fastest CPU time are picked separately and may come from
    // different peers. Ours at 30 s against 40 s and 20 s gives a ratio of 1.50.
    double fastest = std::min(import_s[1], import_s[2]);
    double fastest_cpu = std::min(import_cpu_s[1], import_cpu_s[2]);
    std::printf("import ratio ours / fastest peer: %.2f wall on the same cores (target 1.5), %.2f CPU time\n",
                import_s[0] / fastest, import_cpu_s[0] / fastest_cpu);
    std::printf("ratio above 1.0:%s\n", over_ratio.empty() ? " none" : over_ratio.c_str());
    std::printf("median of 2 ms or more:%s\n", over_2ms.empty() ? " none" : over_2ms.c_str());
  }
  return all_agree ? 0 : 3;
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) { return lawsearch::bench::Main(argc, argv); }
