// links_bench: ShowLinkNames through the command dispatcher in this process, as the
// server runs it, for the article with the most link rows (alf) of the installation,
// with the keylist the page sends and the law list of the chosen category; prints the
// article, its counts and the median page time of repeated rounds with their spread.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/in_process.h"
#include "catalogue/field_descriptor.h"
#include "commands/dispatch.h"
#include "engine/result_guard.h"
#include "frame/extension.h"
#include "record/field_readers.h"

namespace lawsearch::bench {
namespace {

// The keylist of the page (links.js), as the browser sends it.
constexpr const char* kKeyList =
    "%3Clib%3Echl%280%2C0%2C20%2C0%29%28name%2Cfdate%29%3Blar%280%2C0%2C20%2C0%29%28name%2Cfdate%29%3B"
    "cas%280%2C0%2C20%2C0%29%28name%2Cfdate%29%3Bfnl%280%2C0%2C20%2C0%29%28name%2Cfdate%29%3B"
    "art%280%2C0%2C20%2C0%29%28name%2Cwdate%29%3C/lib%3E";

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) {
  using namespace lawsearch;
  using namespace lawsearch::bench;
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: links_bench --settings FILE [--budget-ms MS] [--rounds N]\n");
    return 2;
  }
  Installation site(options.settings);
  if (!site.Opened("links_bench", options.settings)) return 1;
  std::unique_ptr<engine::Engine>& engine = site.engine;
  frame::SearchExtension& ext = site.ext;

  // The article with the most link rows.
  std::map<std::pair<std::string, std::string>, int> rows;
  {
    engine::ResultInfo info;
    const engine::Handle all = engine->Search(ext.m_engine.m_hConnection, &info, "alf", "", "");
    engine::ResultGuard release(*engine, all);
    for (int r = 0; r < info.records; ++r) {
      std::string gid, tiao;
      record::ReadRecordField(*engine, all, catalogue::kKindChar, "HtmGid", r, &gid);
      record::ReadRecordField(*engine, all, catalogue::kKindChar, "Tiao", r, &tiao);
      ++rows[{gid, tiao}];
    }
  }
  if (rows.empty()) {
    std::fprintf(stderr, "links_bench: the link table holds no rows\n");
    return 1;
  }
  const auto most = std::max_element(rows.begin(), rows.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  const std::string& gid = most->first.first;
  const std::string& tiao = most->first.second;

  const std::string query = "ShowLinkNames&GidHtm=" + gid + "&HtmTiao=" + tiao +
                            "&SubKm=0&Db=chl&showrlink=yes&Page=0&PageSize=20&keylist=" + kKeyList;
  const frame::Response first = Page(ext, query);
  if (first.status != 200 || first.body.find("var m_LinkLibCount=9;") == std::string::npos) {
    std::fprintf(stderr, "links_bench: the page of the most cited article has no counts (status %d): %.300s\n", first.status, first.body.c_str());
    return 3;
  }
  const Timing timing = TimeRounds(options, [&] { Page(ext, query); });
  std::printf("most_gid=%s\nmost_tiao=%s\nmost_rows=%d\nlisted=%d\nbytes=%zu\nms=%.3f\nlo=%.3f\nhi=%.3f\nreps=%d\n",
              gid.c_str(), tiao.c_str(), most->second, Count(first.body, "m_LibRecList[0]["), first.body.size(),
              timing.median_ms, timing.lo_ms, timing.hi_ms, timing.reps);
  return 0;
}
