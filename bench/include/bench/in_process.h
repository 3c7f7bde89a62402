// What the in-process page benchmarks share: their command line, the monotonic clock,
// one command run through the dispatcher as the server runs it, and the timed rounds
// (repetitions for a time budget, the median of each round, the spread over rounds).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/dispatch.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"

namespace lawsearch::bench {

struct Options {
  std::string settings;
  double budget_ms = 2000;
  int rounds = 3;
  int min_reps = 20;
};

// --settings FILE [--budget-ms MS] [--rounds N], and the benchmark's own text options
// (`extra`: name and where its value goes). False on anything else or without --settings.
inline bool ParseOptions(int argc, char** argv, Options* o,
                         std::vector<std::pair<std::string_view, std::string*>> extra = {}) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    auto own = std::find_if(extra.begin(), extra.end(), [&](const auto& e) { return e.first == a; });
    if (a == "--settings") {
      o->settings = v;
    } else if (a == "--budget-ms") {
      o->budget_ms = std::atof(v.c_str());
    } else if (a == "--rounds") {
      o->rounds = std::max(1, std::atoi(v.c_str()));
    } else if (own != extra.end()) {
      *own->second = v;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !o->settings.empty();
}

// The installation of --settings with its engine opened as the server opens it.
struct Installation {
  explicit Installation(const std::string& settings_path)
      : settings(settings_path), engine(engine::NewEngine()), ext(*engine, settings) {}
  frame::Settings settings;
  std::unique_ptr<engine::Engine> engine;
  frame::SearchExtension ext;

  // False, saying so on stderr in the name of `program`, when the engine did not open.
  bool Opened(const char* program, const std::string& settings_path) const {
    if (ext.m_strStartupError.empty()) return true;
    std::fprintf(stderr, "%s: the engine did not open (%s)\n", program, settings_path.c_str());
    return false;
  }
};

// Milliseconds of the monotonic clock (<chrono> does not build with the GBK execution
// character set).
inline double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The answer to the command line `query` from a local client.
inline frame::Response Page(frame::SearchExtension& ext, const std::string& query) {
  frame::Request request;
  request.method = "GET";
  request.query = query;
  request.server_variables["REMOTE_ADDR"] = "127.0.0.1";
  return commands::Dispatch(ext, request);
}

struct Timing {
  double median_ms = 0;  // the median of the round medians
  double lo_ms = 0;      // the fastest and slowest round medians
  double hi_ms = 0;
  int reps = 0;          // repetitions in all rounds
};

// `run` repeated in `options.rounds` rounds, each for at least `options.min_reps`
// repetitions and `options.budget_ms`.
template <typename Run>
Timing TimeRounds(const Options& options, Run run) {
  std::vector<double> rounds;
  Timing timing;
  for (int round = 0; round < options.rounds; ++round) {
    std::vector<double> times;
    const double start = NowMs();
    while (static_cast<int>(times.size()) < options.min_reps || NowMs() - start < options.budget_ms) {
      const double t = NowMs();
      run();
      times.push_back(NowMs() - t);
    }
    timing.reps += static_cast<int>(times.size());
    rounds.push_back(Median(times));
  }
  const auto [lo, hi] = std::minmax_element(rounds.begin(), rounds.end());
  timing.median_ms = Median(rounds);
  timing.lo_ms = *lo;
  timing.hi_ms = *hi;
  return timing;
}

}  // namespace lawsearch::bench
