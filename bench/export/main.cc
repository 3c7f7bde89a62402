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

#include "bench/in_process.h"
#include "catalogue/field_descriptor.h"
#include "commands/dispatch.h"
#include "engine/result_guard.h"
#include "frame/extension.h"
#include "record/field_readers.h"

namespace lawsearch::bench {
namespace {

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
  options.budget_ms = 1000;
  std::string only_form;  // empty: every form
  if (!ParseOptions(argc, argv, &options, {{"--form", &only_form}})) {
    std::fprintf(stderr, "usage: export_bench --settings FILE [--form doc|htm|xml|txt|sfx|docx] [--budget-ms MS] [--rounds N]\n");
    return 2;
  }
  Installation site(options.settings);
  if (!site.Opened("export_bench", options.settings)) return 1;
  std::unique_ptr<engine::Engine>& engine = site.engine;
  frame::SearchExtension& ext = site.ext;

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
    if (!only_form.empty() && only_form != form.name) continue;
    const std::string query = std::string(form.query) + longest_gid;
    const frame::Response first = Page(ext, query);
    if (first.status != 200) {
      std::fprintf(stderr, "export_bench: %s answers status %d\n", form.name, first.status);
      status = 1;
      continue;
    }
    const Timing timing = TimeRounds(options, [&] { Page(ext, query); });
    std::printf("%s_ms=%.3f\n%s_lo=%.3f\n%s_hi=%.3f\n%s_reps=%d\n%s_bytes=%zu\n", form.name, timing.median_ms, form.name,
                timing.lo_ms, form.name, timing.hi_ms, form.name, timing.reps, form.name, first.body.size());
  }
  return status;
}
