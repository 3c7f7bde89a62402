// search_bench: the searches of scenarios.txt run through the command dispatcher in this
// process, as the server runs them, over an engine that times its own calls. For every
// search it prints the median time of the whole page and of the engine calls the page
// made (its searches and the reads of its rows), over repeated rounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "engine/new_engine.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "timing_engine.h"

namespace lawsearch::bench {
namespace {

struct Scenario {
  std::string name;
  std::string goals;
  std::string query;  // after "?"
};

struct Options {
  std::string settings;
  std::string scenarios;
  double budget_ms = 2000;  // time spent repeating one search in one round
  int rounds = 3;
  int min_reps = 10;
};

void Usage() {
  std::fprintf(stderr,
               "usage: search_bench --settings FILE --scenarios FILE [--budget-ms MS] [--rounds N] [--min-reps N]\n");
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--settings") {
      o->settings = v;
    } else if (a == "--scenarios") {
      o->scenarios = v;
    } else if (a == "--budget-ms") {
      o->budget_ms = std::atof(v.c_str());
    } else if (a == "--rounds") {
      o->rounds = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--min-reps") {
      o->min_reps = std::max(1, std::atoi(v.c_str()));
    } else {
      return false;
    }
  }
  return !o->settings.empty() && !o->scenarios.empty();
}

bool ReadScenarios(const std::string& path, std::vector<Scenario>* out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Scenario s;
    if (fields >> s.name >> s.goals >> s.query) out->push_back(s);
  }
  return !out->empty();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

frame::Request PageRequest(const std::string& query) {
  frame::Request request;
  request.method = "GET";
  request.query = query;
  request.server_variables = frame::ServerVariables({
      {"ALL_HTTP", "HTTP_HOST:127.0.0.1\n"},
      {"LOCAL_ADDR", "127.0.0.1"},
      {"PATH_INFO", "/weblaw/lexora.dll"},
      {"QUERY_STRING", query},
      {"REMOTE_ADDR", "127.0.0.1"},
      {"REQUEST_METHOD", "GET"},
      {"SCRIPT_NAME", "/weblaw/lexora.dll"},
      {"SERVER_NAME", "127.0.0.1"},
      {"URL", "/weblaw/lexora.dll"},
  });
  return request;
}

// One page: its time, the engine's share, and whether it is a result page.
struct Sample {
  double page_ms = 0;
  EngineTime engine;
  std::size_t bytes = 0;
  int status = 0;
  bool ok = false;
};

Sample RunOnce(frame::SearchExtension& ext, TimingEngine& engine, const frame::Request& request) {
  engine.Reset();
  double start = NowMs();
  frame::Response response = commands::Dispatch(ext, request);
  Sample s;
  s.page_ms = NowMs() - start;
  s.engine = engine.time();
  s.bytes = response.body.size();
  s.status = response.status;
  // A library whose search failed gets a failure line instead of its statistics.
  s.ok = response.status == 200 && response.body.find("m_LibInfoList[0] = {") != std::string::npos;
  return s;
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) {
  using namespace lawsearch;
  using namespace lawsearch::bench;
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    Usage();
    return 2;
  }
  std::vector<Scenario> scenarios;
  if (!ReadScenarios(options.scenarios, &scenarios)) {
    std::fprintf(stderr, "search_bench: no searches in %s\n", options.scenarios.c_str());
    return 2;
  }
  frame::Settings settings(options.settings);
  TimingEngine engine(engine::NewEngine());
  frame::SearchExtension ext(engine, settings);
  if (!ext.m_strStartupError.empty()) {
    std::fprintf(stderr, "search_bench: the engine did not open (%s)\n", options.settings.c_str());
    return 1;
  }

  struct Figures {
    std::vector<double> page, engine, search, read;  // per round: the median of the round
    Sample last;
  };
  std::vector<Figures> figures(scenarios.size());
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    Sample warm = RunOnce(ext, engine, PageRequest(scenarios[i].query));
    if (!warm.ok) {
      std::fprintf(stderr, "search_bench: %s does not answer with a result page (status %d, %zu bytes)\n",
                   scenarios[i].name.c_str(), warm.status, warm.bytes);
      return 3;
    }
  }
  // Rounds outermost, so that a change of load on the machine falls on every search alike.
  for (int round = 0; round < options.rounds; ++round) {
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
      frame::Request request = PageRequest(scenarios[i].query);
      std::vector<double> page, total, search, read;
      double start = NowMs();
      while (static_cast<int>(page.size()) < options.min_reps || NowMs() - start < options.budget_ms) {
        Sample s = RunOnce(ext, engine, request);
        page.push_back(s.page_ms);
        total.push_back(s.engine.total_ms());
        search.push_back(s.engine.search_ms);
        read.push_back(s.engine.read_ms);
        figures[i].last = s;
      }
      figures[i].page.push_back(Median(page));
      figures[i].engine.push_back(Median(total));
      figures[i].search.push_back(Median(search));
      figures[i].read.push_back(Median(read));
    }
  }

  // name, engine ms (median of rounds, lowest, highest), its search and read parts,
  // page ms in process (median, lowest, highest), engine calls of one page, page bytes.
  std::printf("#name\tengine_ms\tengine_lo\tengine_hi\tsearch_ms\tread_ms\tpage_ms\tpage_lo\tpage_hi\tsearches\treads\tbytes\n");
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    const Figures& f = figures[i];
    auto [elo, ehi] = std::minmax_element(f.engine.begin(), f.engine.end());
    auto [plo, phi] = std::minmax_element(f.page.begin(), f.page.end());
    std::printf("%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%ld\t%ld\t%zu\n", scenarios[i].name.c_str(),
                Median(f.engine), *elo, *ehi, Median(f.search), Median(f.read), Median(f.page), *plo, *phi,
                f.last.engine.searches, f.last.engine.reads, f.last.bytes);
  }
  return 0;
}
