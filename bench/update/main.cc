// update_bench, two tools of bench/update/run.sh:
//   update_bench import --settings FILE --package DIR
//     loads every <T>u.trsj of package DIR (unscrambled) into a new empty table with T's
//     schema, times the loads (seconds on stdout: "import_seconds=S records=N"), and
//     removes the tables again: the import of the package's laws into empty tables.
//   update_bench replace --settings FILE --package DIR
//     the engine's own part of loading the package: per table one ImportAndRemove of its
//     records that removes the ids of its id list, into the installation's table as it
//     is ("replace_seconds=S records=N").
//   update_bench probe --port P --target T --out FILE [--pause-ms MS]
//     GETs T from 127.0.0.1:P one request after the other, MS milliseconds apart (a
//     steady load of searches that leaves the server time for the load), until stdin
//     closes, writing one line per request: start (ns since the epoch), duration (µs)
//     and status.
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/delete_by_ids.h"
#include "catalogue/id_columns.h"
#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "frame/settings.h"
#include "host/http_get.h"
#include "update/package_format.h"

namespace {

namespace fs = std::filesystem;

// Callers pass CLOCK_MONOTONIC to measure durations, which a change of the system time does not
// disturb, and CLOCK_REALTIME for the start times Probe writes. The LL factor keeps the product in
// 64 bits: 2 s and 5 ns give 2000000005.
long long NowNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string Option(int argc, char** argv, const char* name) {
  // The scan starts after the program name and the mode. It stops one short of the end so that a
  // value follows each name it tests, and a name given last counts as missing. The first
  // occurrence wins. A missing option and an empty value look the same to the caller.
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return {};
}

int Import(const std::string& settings_path, const std::string& package) {
  lawsearch::frame::Settings settings(settings_path);
  std::vector<std::string> values = settings.ReadSeveral({"setuppath", "engineaccess"});
  const std::string engine_dir = values[0] + "/lawfile";
  auto engine = lawsearch::engine::NewEngine();
  // EngineInit reports failure by a negative number, EngineConnect by a zero handle, so the two
  // tests differ.
  if (engine->EngineInit(engine_dir) < 0) {
    std::fprintf(stderr, "cannot open %s\n", engine_dir.c_str());
    return 1;
  }
  lawsearch::engine::Handle connection = engine->EngineConnect(values[1]);
  if (connection == 0) {
    std::fprintf(stderr, "cannot connect to %s\n", engine_dir.c_str());
    return 1;
  }
  double seconds = 0;
  long records = 0;
  std::string error;
  for (const auto& entry : fs::directory_iterator(fs::path(package) / "LawFile")) {
    std::string name = entry.path().filename().string();
    // Seven is the six characters of the suffix plus at least one of a table name, so a file named
    // only "u.trsj" is passed over. "Lawu.trsj" gives the table "Law".
    if (name.size() < 7 || name.substr(name.size() - 6) != "u.trsj") continue;
    std::string table = name.substr(0, name.size() - 6);
    auto schema = lawsearch::catalogue::TableSchema(table);
    if (!schema) continue;
    std::string plain = engine_dir + "/system/bench_" + table + ".trs";
    std::string empty = "bench_" + table;
    // The table is created only once its file has been unscrambled. Both steps come before the
    // clock starts, so import_seconds holds nothing but the ImportFile calls.
    if (!lawsearch::update::PermuteFile(entry.path().string(), plain, lawsearch::update::Scramble::kUnscramble,
                                        &error) ||
        !lawsearch::engine::CreateTable(engine_dir, empty, *schema, &error)) {
      std::fprintf(stderr, "%s: %s\n", table.c_str(), error.c_str());
      return 1;
    }
    lawsearch::engine::ResultInfo info;
    long long start = NowNs(CLOCK_MONOTONIC);
    int loaded = engine->ImportFile(connection, &info, empty, plain);
    double took = static_cast<double>(NowNs(CLOCK_MONOTONIC) - start) / 1e9;
    seconds += took;
    // The plain copy goes before the result is tested, so a failed load does not leave it behind.
    std::remove(plain.c_str());
    if (loaded < 0) {
      std::fprintf(stderr, "loading %s failed\n", table.c_str());
      return 1;
    }
    records += loaded;
    std::fprintf(stderr, "import %s: %d records, %.3f s\n", table.c_str(), loaded, took);
  }
  // The connection is closed before the second pass takes the tables away. That pass finds them by
  // the same name test as the first, and also tries names that were skipped for want of a schema;
  // its results are not looked at.
  engine->EngineClose(connection);
  for (const auto& entry : fs::directory_iterator(fs::path(package) / "LawFile")) {
    std::string name = entry.path().filename().string();
    if (name.size() >= 7 && name.substr(name.size() - 6) == "u.trsj") {
      lawsearch::engine::RemoveTable(engine_dir, "bench_" + name.substr(0, name.size() - 6), &error);
    }
  }
  std::printf("import_seconds=%.3f records=%ld\n", seconds, records);
  return 0;
}

// The values of the Gid lines of an unscrambled id list.
std::vector<std::string> ListedIds(const std::string& path) {
  std::vector<std::string> ids;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  // A list that cannot be opened gives the same empty result as a list without ids.
  if (in == nullptr) return ids;
  char line[256];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    std::string text = line;
    // Other lines of the list are ignored. The prefix is six characters long, and fgets keeps the
    // line end, which the loop below strips: "<Gid>=12\r\n" gives "12".
    if (text.rfind("<Gid>=", 0) != 0) continue;
    text = text.substr(6);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    ids.push_back(text);
  }
  std::fclose(in);
  return ids;
}

// Works on the tables under their own names, where Import uses bench_ copies. Nothing here
// restores them afterwards, so a second run starts from what the first one left.
int Replace(const std::string& settings_path, const std::string& package) {
  lawsearch::frame::Settings settings(settings_path);
  std::vector<std::string> values = settings.ReadSeveral({"setuppath", "engineaccess"});
  const std::string engine_dir = values[0] + "/lawfile";
  auto engine = lawsearch::engine::NewEngine();
  // EngineConnect is not called when EngineInit fails; both failures end up as a zero handle, and
  // one test covers them.
  lawsearch::engine::Handle connection = engine->EngineInit(engine_dir) < 0 ? 0 : engine->EngineConnect(values[1]);
  if (connection == 0) {
    std::fprintf(stderr, "cannot open %s\n", engine_dir.c_str());
    return 1;
  }
  double seconds = 0;
  long records = 0;
  std::string error;
  const fs::path dir = fs::path(package) / "LawFile";
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.size() < 7 || name.substr(name.size() - 6) != "u.trsj") continue;
    std::string table = name.substr(0, name.size() - 6);
    auto id = lawsearch::catalogue::IdColumnOf(table);
    std::string plain = engine_dir + "/system/bench_" + table + ".trs";
    std::string list = engine_dir + "/system/bench_" + table + "_ids.trs";
    std::vector<std::string> ids;
    // The id list is optional: without one, ids stays empty and the records are still imported.
    if (fs::exists(dir / lawsearch::update::GidListFileName(table)) &&
        lawsearch::update::PermuteFile((dir / lawsearch::update::GidListFileName(table)).string(), list,
                                       lawsearch::update::Scramble::kUnscramble, &error)) {
      ids = ListedIds(list);
      std::remove(list.c_str());
    }
    // A table without a known id column ends the run, where Import merely skips a table without a
    // schema. Testing id first avoids writing a plain copy for nothing, and the dereference below
    // relies on it.
    if (!id || !lawsearch::update::PermuteFile(entry.path().string(), plain, lawsearch::update::Scramble::kUnscramble,
                                               &error)) {
      std::fprintf(stderr, "%s: %s\n", table.c_str(), error.c_str());
      return 1;
    }
    // The views point into the strings of ids, which must stay unchanged until the expressions are
    // built.
    std::vector<std::string_view> views(ids.begin(), ids.end());
    std::vector<std::string> removals = lawsearch::catalogue::IdExpressions(id->column, views);
    lawsearch::engine::ResultInfo info;
    int removed = 0;
    // Reading the id list and building the expressions are left out of the measured time.
    long long start = NowNs(CLOCK_MONOTONIC);
    int loaded = engine->ImportAndRemove(connection, &info, table, plain, removals, &removed);
    double took = static_cast<double>(NowNs(CLOCK_MONOTONIC) - start) / 1e9;
    seconds += took;
    std::remove(plain.c_str());
    if (loaded < 0) {
      std::fprintf(stderr, "replacing in %s failed\n", table.c_str());
      return 1;
    }
    // Only loaded records are totalled; the removed ones appear just in the line per table on
    // stderr.
    records += loaded;
    std::fprintf(stderr, "replace %s: %d records, %d removed, %.3f s\n", table.c_str(), loaded, removed, took);
  }
  engine->EngineClose(connection);
  std::printf("replace_seconds=%.3f records=%ld\n", seconds, records);
  return 0;
}

// Polls without waiting, because a plain read would hold up the probe loop until input came. A
// closed pipe counts as readable and then reads 0 bytes. A byte that is really there is consumed,
// and stdin counts as still open.
bool StdinClosed() {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(0, &set);
  timeval none{0, 0};
  // The first argument is the highest descriptor plus one, here 0 + 1.
  if (select(1, &set, nullptr, nullptr, &none) <= 0) return false;
  char c;
  return read(0, &c, 1) <= 0;
}

int Probe(const std::string& port, const std::string& target, const std::string& out_path, int pause_ms) {
  std::FILE* out = std::fopen(out_path.c_str(), "w");
  if (out == nullptr) return 1;
  lawsearch::host::HttpAddress address{"127.0.0.1", port, "/"};
  // Stdin is looked at only between requests, so a running request and its pause are finished
  // before the loop ends.
  while (!StdinClosed()) {
    int status = 0;
    std::string body, error;
    long long start = NowNs(CLOCK_REALTIME);
    long long t0 = NowNs(CLOCK_MONOTONIC);
    bool ok = lawsearch::host::HttpGet(address, target, 30000, 1 << 24, &status, &body, &error);
    // The division drops the fraction: 1999 ns are written as 1.
    long long us = (NowNs(CLOCK_MONOTONIC) - t0) / 1000;
    // A failed request also gets its line, with status 0, so gaps in the service show in the
    // output.
    std::fprintf(out, "%lld %lld %d\n", start, us, ok ? status : 0);
    // The pause follows the answer, so requests start a duration plus a pause apart: 20 ms of
    // answering and a pause of 50 ms make about 70 ms.
    if (pause_ms > 0) usleep(static_cast<useconds_t>(pause_ms) * 1000);
  }
  std::fclose(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "import") return Import(Option(argc, argv, "--settings"), Option(argc, argv, "--package"));
  if (mode == "replace") return Replace(Option(argc, argv, "--settings"), Option(argc, argv, "--package"));
  if (mode == "probe") {
    // An absent pause, or one that atoi reads as 0, sends the requests back to back.
    std::string pause = Option(argc, argv, "--pause-ms");
    return Probe(Option(argc, argv, "--port"), Option(argc, argv, "--target"), Option(argc, argv, "--out"),
                 pause.empty() ? 0 : std::atoi(pause.c_str()));
  }
  // A missing or unknown mode ends here with status 2, which a script can tell from the 1 of a
  // failed run.
  std::fprintf(stderr, "usage: update_bench import|replace --settings FILE --package DIR\n"
                       "       update_bench probe --port P --target T --out FILE [--pause-ms MS]\n");
  return 2;
}
