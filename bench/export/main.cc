// export_bench: the downloads of the longest law of chl through the command dispatcher in
// this process, as the server runs them: ExportDocument in each of its forms (Word HTML,
// HTML, Word XML, plain text), ExportDocumentSfx and ExportDocx. Prints, per form, the
// median time of repeated rounds with their spread and the bytes sent.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/field_descriptor.h"
#include "commands/dispatch.h"
#include "engine/new_engine.h"
#include "engine/result_guard.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "record/field_readers.h"

namespace lawsearch::bench {
namespace {

struct Options {
  std::string settings;
  std::string form;  // empty: every form
  double budget_ms = 1000;
  int rounds = 3;
  int min_reps = 20;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--settings") {
      o->settings = v;
    } else if (a == "--form") {
      o->form = v;
    } else if (a == "--budget-ms") {
      o->budget_ms = std::atof(v.c_str());
    } else if (a == "--rounds") {
      o->rounds = std::max(1, std::atoi(v.c_str()));
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !o->settings.empty();
}

// Milliseconds of the monotonic clock (<chrono> does not build with the GBK execution
// character set).
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

frame::Response Call(frame::SearchExtension& ext, const std::string& query) {
  frame::Request request;
  request.method = "GET";
  request.query = query;
  request.server_variables["REMOTE_ADDR"] = "127.0.0.1";
  return commands::Dispatch(ext, request);
}

struct Form {
  const char* name;
  const char* query;  // the Gid follows
};

constexpr Form kForms[] = {
    {"doc", "ExportDocument&made=1&gid="}, {"htm", "ExportDocument&made=2&gid="},
    {"xml", "ExportDocument&made=4&gid="}, {"txt", "ExportDocument&made=0&gid="},
    {"sfx", "ExportDocumentSfx&gid="},     {"docx", "ExportDocx&gid="},
};

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) {
  using namespace lawsearch;
  using namespace lawsearch::bench;
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: export_bench --settings FILE [--form doc|htm|xml|txt|sfx|docx] [--budget-ms MS] [--rounds N]\n");
    return 2;
  }
  frame::Settings settings(options.settings);
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  frame::SearchExtension ext(*engine, settings);
  if (!ext.m_strStartupError.empty()) {
    std::fprintf(stderr, "export_bench: the engine did not open (%s)\n", options.settings.c_str());
    return 1;
  }

  // The longest law of chl.
  engine::ResultInfo info;
  const engine::Handle all = engine->Search(ext.m_engine.m_hConnection, &info, "chl", "", "");
  engine::ResultGuard release(*engine, all);
  std::string longest_gid;
  std::size_t longest_bytes = 0;
  for (int r = 0; all > 0 && r < info.records; ++r) {
    std::string gid, text;
    record::ReadRecordField(*engine, all, catalogue::kKindInt, catalogue::kGidColumn, r, &gid);
    record::ReadRecordField(*engine, all, catalogue::kKindText, "全文", r, &text);
    if (text.size() > longest_bytes) longest_bytes = text.size(), longest_gid = gid;
  }
  if (longest_gid.empty()) {
    std::fprintf(stderr, "export_bench: chl holds no records\n");
    return 1;
  }
  std::printf("longest_gid=%s\nlongest_bytes=%zu\n", longest_gid.c_str(), longest_bytes);

  int status = 0;
  for (const Form& form : kForms) {
    if (!options.form.empty() && options.form != form.name) continue;
    const std::string query = std::string(form.query) + longest_gid;
    const frame::Response first = Call(ext, query);
    if (first.status != 200) {
      std::fprintf(stderr, "export_bench: %s answers status %d\n", form.name, first.status);
      status = 1;
      continue;
    }
    std::vector<double> rounds;
    int reps = 0;
    for (int round = 0; round < options.rounds; ++round) {
      std::vector<double> times;
      const double start = NowMs();
      while (static_cast<int>(times.size()) < options.min_reps || NowMs() - start < options.budget_ms) {
        const double t = NowMs();
        Call(ext, query);
        times.push_back(NowMs() - t);
      }
      reps += static_cast<int>(times.size());
      rounds.push_back(Median(times));
    }
    const auto [lo, hi] = std::minmax_element(rounds.begin(), rounds.end());
    std::printf("%s_ms=%.3f\n%s_lo=%.3f\n%s_hi=%.3f\n%s_reps=%d\n%s_bytes=%zu\n", form.name, Median(rounds), form.name,
                *lo, form.name, *hi, form.name, reps, form.name, first.body.size());
  }
  return status;
}
