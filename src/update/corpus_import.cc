#include "update/corpus_import.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "catalogue/field_descriptor.h"
#include "catalogue/key_migration.h"
#include "catalogue/library_schema.h"
#include "engine/compaction.h"
#include "engine/engine_admin.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/new_engine.h"
#include "text/convert.h"
#include "update/character_summary.h"
#include "update/corpus_reader.h"
#include "update/loaded_state.h"
#include "update/sample_generator.h"
#include "update/synonyms_file.h"
#include "update/table_rows.h"
#include "update/unresolved_list.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;
// Monotonic seconds (<chrono> does not compile with a GBK execution character set).
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double SecondsSince(double start) { return Now() - start; }

// The cores this process may run on (taskset and cgroups included), at least 1.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

void Progress(const ImportTarget& target, const std::string& line) {
  if (target.progress) target.progress(line);
}

std::string Today(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The engine's error text as UTF-8 for messages.
std::string EngineError(engine::Engine& engine) { return text::GbkToUtf8(engine.EngineErrorText(256)).text; }

// The conditions in `conditions` joined by `joiner`, a batch to an expression: the
// removals of one load.
std::vector<std::string> RemovalBatches(const std::vector<std::string>& conditions, const std::string& joiner,
                                        std::size_t batch) {
  std::vector<std::string> expressions;
  for (std::size_t start = 0; start < conditions.size(); start += batch) {
    std::string expression;
    for (std::size_t i = start; i < std::min(conditions.size(), start + batch); ++i) {
      if (!expression.empty()) expression += joiner;
      expression += conditions[i];
    }
    expressions.push_back(std::move(expression));
  }
  return expressions;
}

// After an import, the record files of the tables it changed lose what the replaced and
// removed records left behind, once that is a tenth of a file or more.
void CompactLoaded(const ImportTarget& target, const std::string& engine_dir, std::vector<std::string> tables) {
  constexpr double kImportDeadShare = 0.1;
  tables.push_back("alf");
  for (const std::string& table : tables) {
    if (!engine::TableExists(engine_dir, table)) continue;
    engine::CompactionReport report;
    std::string error;
    if (!engine::CompactTable(engine_dir, table, nullptr, &report, &error, kImportDeadShare)) {
      Progress(target, "compacting " + table + " failed: " + error);
    } else if (report.done) {
      Progress(target, "compacted " + table + ": " + std::to_string(report.bytes_before / 1024) + " KiB -> " +
                           std::to_string(report.bytes_after / 1024) + " KiB");
    }
  }
}

// The data file in the engine's system folder that one load into a table reads: records
// are written to it as they come, and it is removed when the load is done.
class LoadFile {
 public:
  LoadFile(const std::string& engine_dir, const std::string& table)
      : path_(engine_dir + "/system/import_" + table + ".trs") {}
  ~LoadFile() {
    if (out_ != nullptr) std::fclose(out_);
    if (opened_) std::remove(path_.c_str());
  }
  LoadFile(const LoadFile&) = delete;
  LoadFile& operator=(const LoadFile&) = delete;

  bool Append(std::string_view records, std::string* error) {
    if (records.empty()) return true;
    if (out_ == nullptr && !opened_) {
      out_ = std::fopen(path_.c_str(), "wb");
      opened_ = true;
    }
    if (out_ == nullptr || std::fwrite(records.data(), 1, records.size(), out_) != records.size()) {
      *error = "cannot write " + path_;
      return false;
    }
    return true;
  }
  // Closes the file: *path is it, or empty when nothing was written to it.
  bool Finish(std::string* path, std::string* error) {
    path->clear();
    if (!opened_) return true;
    bool closed = out_ != nullptr && std::fclose(out_) == 0;
    out_ = nullptr;
    if (!closed) {
      *error = "cannot write " + path_;
      return false;
    }
    *path = path_;
    return true;
  }

 private:
  std::string path_;
  std::FILE* out_ = nullptr;
  bool opened_ = false;
};

// Loads the records written to `file` into `table` and removes the stored records that
// `removals` match, in one write. *removed counts the records removed.
bool LoadAndRemove(engine::Engine& engine, engine::Handle connection, const std::string& table, LoadFile& file,
                   const std::vector<std::string>& removals, long* removed, std::string* error) {
  *removed = 0;
  std::string path;
  if (!file.Finish(&path, error)) return false;
  if (path.empty() && removals.empty()) return true;
  engine::ResultInfo info;
  int gone = 0;
  if (engine.ImportAndRemove(connection, &info, table, path, removals, &gone) < 0) {
    *error = "loading " + table + " failed: " + EngineError(engine);
    return false;
  }
  *removed = gone;
  return true;
}

// The record numbers stored in column `column` of `table`. False when the table cannot be read.
bool StoredGids(engine::Engine& engine, engine::Handle connection, const std::string& table,
                std::string_view column, std::set<std::uint32_t>* gids) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTableRows(engine, connection, table, {column}, &rows)) return false;
  for (const auto& row : rows) {
    char* end = nullptr;
    unsigned long gid = std::strtoul(row[0].c_str(), &end, 10);
    if (!row[0].empty() && *end == 0) gids->insert(static_cast<std::uint32_t>(gid));
  }
  return true;
}

struct LibraryLoad {
  long removed = 0;    // records of files that are gone
  long unchanged = 0;  // records already stored as they are
};

// Loads `text` into `table`, whose records are keyed by `key_columns`, and removes the
// stored records whose key (the columns' values joined by blanks) is not in `keep`, in one
// write. Returns the records removed, negative on failure (*error says why).
long ReplaceKeyedRows(engine::Engine& engine, engine::Handle connection, const std::string& engine_dir,
                      const std::string& table, const std::string& text,
                      std::initializer_list<std::string_view> key_columns, const std::set<std::string>& keep,
                      std::string* error) {
  if (!catalogue::EnsureLibraryTable(engine_dir, table, error)) return -1;
  std::vector<std::vector<std::string>> rows;
  if (!ReadTableRows(engine, connection, table, key_columns, &rows)) {
    *error = "reading " + table + " failed: " + EngineError(engine);
    return -1;
  }
  std::vector<std::string> stale;
  for (const auto& row : rows) {
    std::string key, condition;
    std::size_t i = 0;
    for (std::string_view column : key_columns) {
      key += (i == 0 ? "" : " ") + row[i];
      condition += (i == 0 ? "(" : " and ") + std::string(column) + "=" + row[i];
      ++i;
    }
    if (!keep.count(key)) stale.push_back(condition + ")");
  }
  LoadFile file(engine_dir, table);
  long removed = 0;
  if (!file.Append(text, error) ||
      !LoadAndRemove(engine, connection, table, file, RemovalBatches(stale, " or ", 200), &removed, error)) {
    return -1;
  }
  return removed;
}

// Replaces library `table` with the records of `file` (Gids in `order`): one write that
// loads the records that are new or changed since the last import (`*loaded`, updated to
// what the table holds afterwards) and removes the stored records not among them.
// Libraries without numbers of their own (`row_keys` given) are loaded whole.
bool ReplaceLibrary(engine::Engine& engine, engine::Handle connection, const std::string& engine_dir,
                    const std::string& table, const DataFileWriter& file, const std::vector<std::uint32_t>& order,
                    const std::set<std::string>* row_keys, LoadedState::Digests* loaded, LibraryLoad* result,
                    std::string* error) {
  *result = LibraryLoad{};
  // An empty library that was never loaded stays without a table (and off the library list).
  if (file.records() == 0 && !engine::TableExists(engine_dir, table)) {
    loaded->clear();
    return true;
  }
  if (!catalogue::EnsureLibraryTable(engine_dir, table, error)) return false;
  const LibraryNumbering* numbering = NumberingOf(table);
  if (numbering != nullptr && numbering->id_column.empty()) {
    // The interpretation links, told apart by the work and the law they link.
    static const std::set<std::string> kNone;
    long removed = ReplaceKeyedRows(engine, connection, engine_dir, table, file.text(), {"SYGid", "LawGid"},
                                    row_keys ? *row_keys : kNone, error);
    if (removed < 0) return false;
    result->removed = removed;
    loaded->clear();
    return true;
  }
  std::string_view id_column = numbering != nullptr ? numbering->id_column : catalogue::kGidColumn;
  std::set<std::uint32_t> stored;
  if (!StoredGids(engine, connection, table, id_column, &stored)) {
    *error = "reading " + table + " failed: " + EngineError(engine);
    return false;
  }
  // The new and changed records go straight to the load's file.
  LoadFile load(engine_dir, table);
  LoadedState::Digests digests;
  for (int i = 0; i < file.records(); ++i) {
    std::string_view record = file.Record(i);
    std::uint64_t digest = TextDigest(record);
    std::uint32_t gid = order[i];
    digests[gid] = digest;
    auto before = loaded->find(gid);
    if (stored.count(gid) && before != loaded->end() && before->second == digest) {
      ++result->unchanged;
    } else if (!load.Append(record, error)) {
      return false;
    }
  }
  std::vector<std::string> gone;
  for (std::uint32_t gid : stored) {
    if (!digests.count(gid)) gone.push_back("'" + std::to_string(gid) + "'");
  }
  // 唯一标志='1','2',...: one condition with alternatives per batch, all removed in the
  // write that loads the new records.
  std::vector<std::string> removals = RemovalBatches(gone, ",", 500);
  for (std::string& list : removals) list = std::string(id_column) + "=" + list;
  if (!LoadAndRemove(engine, connection, table, load, removals, &result->removed, error)) return false;
  *loaded = std::move(digests);
  return true;
}

// Records the import's date in dbupmaxid and the base record in PackUpIdLog, unless
// they are there already.
bool RecordUpdate(engine::Engine& engine, engine::Handle connection, const std::string& engine_dir,
                  const std::string& package_name, std::string* error) {
  for (std::string_view table : {catalogue::kUpdateTimeTable, catalogue::kPackageLogTable}) {
    if (!catalogue::EnsureLibraryTable(engine_dir, table, error)) return false;
  }
  engine.SetRecordFormat(connection, '\n', ",");
  std::string today = Today("%Y.%m.%d");
  int count = 0;
  engine::Handle result = engine.SearchCounted(connection, &count, catalogue::kUpdateTimeTable, "UpTime=" + today);
  if (result > 0) engine.FreeResult(result);
  if (result <= 0 || count == 0) {
    if (engine.AppendRecord(connection, catalogue::kUpdateTimeTable, "UpTime=" + today) <= 0) {
      *error = "recording the update date failed: " + EngineError(engine);
      return false;
    }
  }
  count = 0;
  result = engine.SearchCounted(connection, &count, catalogue::kPackageLogTable, "PackId=0");
  if (result > 0) engine.FreeResult(result);
  if (result <= 0 || count == 0) {
    std::string record = "PackId=0\nPackFileName=" + package_name + "\nPackUpTime=" + Today("%Y-%m-%d");
    if (engine.AppendRecord(connection, catalogue::kPackageLogTable, record) <= 0) {
      *error = "recording the base package failed: " + EngineError(engine);
      return false;
    }
  }
  return true;
}

// Replaces the file at `path` (durably), making its folder when it is missing.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  return engine::ReplaceFile(path, text, error);
}

// The list of unresolved citations and the synonyms file, with their places in *summary.
bool WriteImportLists(const std::string& setup_dir, const BuiltTables& built, const SynonymsUpdate& synonyms,
                      ImportSummary* summary, std::string* error) {
  summary->unresolved_titles = static_cast<long>(built.unresolved.size());
  summary->unresolved_list = UnresolvedCitationsPath(setup_dir);
  if (!WriteFileAtomically(summary->unresolved_list, UnresolvedCitationsText(built.unresolved), error)) return false;
  summary->synonym_groups = static_cast<long>(synonyms.generated.size());
  summary->synonyms_file = synonyms.path;
  return WriteFileAtomically(synonyms.path, synonyms.text, error);
}

}  // namespace

void CodeCaseCategories(std::vector<ImportRecord>* records, GidMap* gids, CodeBook* codes) {
  for (ImportRecord& r : *records) {
    if (r.library != "cas") continue;
    for (auto& [column, value] : r.fields) {
      if (column != "类别" || value.empty() || value[0] == '#') continue;
      std::uint32_t number = gids->Number("cas.sort_id", text::GbkToUtf8(value).text);
      char code[16];
      std::snprintf(code, sizeof code, "%03u", number);
      codes->Use("cas", "sort_id", code, value);
      value = "#" + std::string(code) + "#";
    }
  }
}

std::string GidMapPath(const std::string& setup_dir) { return setup_dir + "/import/gid_map.txt"; }
std::string LoadedStatePath(const std::string& setup_dir) { return setup_dir + "/import/loaded.txt"; }
std::string UnresolvedCitationsPath(const std::string& setup_dir) {
  return setup_dir + "/import/unresolved_citations.txt";
}

bool ImportRecords(const ImportTarget& target, std::vector<ImportRecord> records, CodeBook codes,
                   ImportSummary* summary, std::string* error) {
  double start = Now();
  std::string engine_dir = target.setup_dir + "/lawfile";
  GidMap gids;
  std::string map_path = GidMapPath(target.setup_dir);
  if (!gids.Load(map_path, error)) return false;

  CodeCaseCategories(&records, &gids, &codes);
  // Citations may name laws by the short names of the synonyms file, written anew below.
  SynonymsUpdate synonyms = PlanSynonymsUpdate(engine::SynonymsPath(engine_dir), records);
  Progress(target, "building tables and the link table of " + std::to_string(records.size()) + " records");
  BuiltTables built = BuildTables(std::move(records), &gids, &summary->skipped_records, synonyms.short_names);
  summary->citations = built.citations;
  if (!WriteImportLists(target.setup_dir, built, synonyms, summary, error)) return false;
  // The numbers are kept before anything is loaded, so that they are never given twice.
  std::error_code ec;
  fs::create_directories(fs::path(map_path).parent_path(), ec);
  if (gids.changed() && !gids.Save(map_path, error)) return false;
  codes.Merge(built.codes);

  LoadedState state;
  std::string state_path = LoadedStatePath(target.setup_dir);
  state.Load(state_path);

  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  if (engine->EngineInit(engine_dir) < 0) {
    *error = "cannot open the engine directory " + engine_dir + ": " + EngineError(*engine);
    return false;
  }
  engine::Handle connection = engine->EngineConnect(target.access);
  if (connection == 0) {
    *error = "cannot connect to the engine directory " + engine_dir + ": " + EngineError(*engine);
    return false;
  }
  // Tables made with an earlier key get the present one before anything is loaded.
  std::vector<catalogue::KeyMigration> migrations;
  if (!catalogue::MigrateTableKeys(engine_dir, &migrations, error)) {
    engine->EngineClose(connection);
    return false;
  }
  for (const catalogue::KeyMigration& migration : migrations) {
    summary->key_changes.push_back(catalogue::DescribeKeyMigration(migration));
    Progress(target, summary->key_changes.back());
  }
  bool ok = true;
  std::set<std::string> names(target.libraries.begin(), target.libraries.end());
  for (const auto& [library, file] : built.libraries) names.insert(library);
  // The biggest libraries first: they are loaded side by side, one thread per core.
  std::vector<std::string> libraries(names.begin(), names.end());
  auto size_of = [&](const std::string& library) {
    auto it = built.libraries.find(library);
    return it == built.libraries.end() ? std::size_t{0} : it->second.text().size();
  };
  std::stable_sort(libraries.begin(), libraries.end(),
                   [&](const std::string& a, const std::string& b) { return size_of(a) > size_of(b); });
  // The threads only read these maps.
  for (const std::string& library : libraries) {
    built.order[library];
    state.library(library);
  }
  std::mutex mutex;  // guards *summary, *error, ok and the progress lines
  std::atomic<std::size_t> next{0};
  auto load = [&] {
    while (true) {
      std::size_t index = next.fetch_add(1);
      if (index >= libraries.size()) return;
      const std::string& library = libraries[index];
      double t = Now();
      static const DataFileWriter kEmpty;
      auto it = built.libraries.find(library);
      const DataFileWriter& file = it == built.libraries.end() ? kEmpty : it->second;
      {
        std::lock_guard<std::mutex> lock(mutex);
        Progress(target, "loading " + library + ": " + std::to_string(file.records()) + " records, " +
                             std::to_string(file.text().size() / 1024) + " KiB");
      }
      LibraryLoad result;
      std::string library_error;
      auto keys = built.row_keys.find(library);
      bool loaded = ReplaceLibrary(*engine, connection, engine_dir, library, file, built.order.at(library),
                                   keys == built.row_keys.end() ? nullptr : &keys->second, &state.library(library),
                                   &result, &library_error);
      std::lock_guard<std::mutex> lock(mutex);
      if (!loaded) {
        *error += (error->empty() ? "" : "; ") + library_error;
        ok = false;
        continue;
      }
      summary->records[library] = file.records();
      summary->removed[library] = result.removed;
      summary->unchanged[library] = result.unchanged;
      char line[160];
      std::snprintf(line, sizeof line, "loaded %s in %.1f s (%ld unchanged, %ld removed)", library.c_str(),
                    SecondsSince(t), result.unchanged, result.removed);
      Progress(target, line);
    }
  };
  {
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(UsableCores(), libraries.size()); ++i) workers.emplace_back(load);
    for (std::thread& worker : workers) worker.join();
  }

  // The link table: the new rows, then the removal of rows no longer cited.
  {
    double t = Now();
    Progress(target, "loading alf: " + std::to_string(built.links.records()) + " link rows");
    std::string link_error;
    long removed = ReplaceKeyedRows(*engine, connection, engine_dir, "alf", built.links.text(),
                                    {"Gid", "HtmGid", "Tiao", "Km"}, built.link_keys, &link_error);
    if (removed < 0) {
      *error += std::string(error->empty() ? "" : "; ") + link_error;
      ok = false;
    } else {
      summary->link_rows_removed = removed;
      char line[128];
      std::snprintf(line, sizeof line, "loaded alf in %.1f s", SecondsSince(t));
      Progress(target, line);
    }
  }

  std::string update_error;
  if (ok && !RecordUpdate(*engine, connection, engine_dir, target.package_name, &update_error)) {
    *error = update_error;
    ok = false;
  }
  engine->EngineClose(connection);
  if (ok) CompactLoaded(target, engine_dir, libraries);
  // Libraries that failed keep digests only of what they held before, which the
  // next import compares with the table again.
  std::string state_error;
  if (!state.Save(state_path, &state_error)) {
    *error += std::string(error->empty() ? "" : "; ") + state_error;
    ok = false;
  }

  // The code tables: this import's libraries anew, the other libraries' sections kept.
  std::string js_path = target.setup_dir + "/weblaw/js/ListFields.js";
  std::string old_js;  // none yet: every section is this import's
  engine::ReadWholeFile(js_path, &old_js);
  CodeBook all = WithoutLibraries(ParseListFieldsJs(old_js), std::set<std::string>(libraries.begin(), libraries.end()));
  all.Merge(codes);
  std::string js_error;
  if (!WriteFileAtomically(js_path, ListFieldsJs(all), &js_error)) {
    *error += std::string(error->empty() ? "" : "; ") + js_error;
    ok = false;
  }
  summary->seconds += SecondsSince(start);
  return ok;
}

bool ReadCorpus(const std::string& corpus_dir, const ImportTarget& target, std::vector<ImportRecord>* out,
                CodeBook* out_codes, ImportSummary* summary, std::string* error) {
  double start = Now();
  CorpusListing listing;
  if (!ListCorpus(corpus_dir, &listing, error)) return false;
  summary->skipped_files = listing.skipped;
  if (listing.files.empty()) {
    *error = corpus_dir + " holds no law texts in the corpus layout (" + text::GbkToUtf8("宪法/, 行政法规/, DLC/, 案例/").text + ", ...)";
    return false;
  }
  const std::size_t total = listing.files.size();
  Progress(target, "reading " + std::to_string(total) + " files from " + corpus_dir);

  // Each worker takes the next file; results land in their file's slot, so the
  // outcome does not depend on the number of threads.
  std::vector<CorpusRecord> read(total);
  std::vector<std::string> failures(total);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<long long> bytes{0};
  std::mutex progress_mutex;
  auto work = [&] {
    while (true) {
      std::size_t i = next.fetch_add(1);
      if (i >= total) return;
      const CorpusFile& file = listing.files[i];
      std::string utf8;
      if (!engine::ReadWholeFile((fs::path(corpus_dir) / file.path).string(), &utf8)) {
        failures[i] = "cannot read " + file.path;
      } else {
        bytes += static_cast<long long>(utf8.size());
        read[i] = ReadCorpusText(file, utf8);
      }
      std::size_t n = ++done;
      if (target.progress && (n % 500 == 0 || n == total)) {
        std::lock_guard<std::mutex> lock(progress_mutex);
        double elapsed = SecondsSince(start);
        char line[160];
        std::snprintf(line, sizeof line, "read %zu/%zu files, %.1f MB, %.0f files/s", n, total,
                      static_cast<double>(bytes.load()) / 1e6, elapsed > 0 ? static_cast<double>(n) / elapsed : 0.0);
        target.progress(line);
      }
    }
  };
  unsigned threads = std::min(8u, UsableCores());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();

  out->reserve(out->size() + total);
  for (std::size_t i = 0; i < total; ++i) {
    if (!failures[i].empty()) {
      *error = failures[i];
      return false;
    }
    summary->replaced += read[i].replaced;
    for (const auto& [c, n] : read[i].unmapped) summary->unmapped[c] += n;
    for (const auto& [c, n] : read[i].folded) summary->folded[c] += n;
    out_codes->Merge(read[i].codes);
    out->push_back(std::move(read[i].record));
  }
  summary->files = static_cast<long>(total);
  summary->seconds += SecondsSince(start);
  return true;
}

bool ImportCorpus(const std::string& corpus_dir, ImportTarget target, ImportSummary* summary,
                  std::string* error) {
  std::vector<ImportRecord> records;
  CodeBook codes;
  if (!ReadCorpus(corpus_dir, target, &records, &codes, summary, error)) return false;
  if (target.libraries.empty()) target.libraries = {"chl", "lar", "cas", "his"};
  if (target.package_name.empty()) target.package_name = fs::path(corpus_dir).filename().string();
  return ImportRecords(target, std::move(records), std::move(codes), summary, error);
}

bool ImportSample(ImportTarget target, ImportSummary* summary, std::string* error) {
  Progress(target, "generating the sample records");
  SampleData sample = GenerateSample();
  if (target.libraries.empty()) target.libraries = SampleLibraries();
  if (target.package_name.empty()) target.package_name = "sample";
  return ImportRecords(target, std::move(sample.records), std::move(sample.codes), summary, error);
}

std::string FormatSummary(const ImportSummary& summary) {
  std::string out;
  char line[256];
  if (summary.files > 0) {
    std::snprintf(line, sizeof line, "imported %ld files in %.1f s\n", summary.files, summary.seconds);
  } else {
    std::snprintf(line, sizeof line, "imported in %.1f s\n", summary.seconds);
  }
  out += line;
  for (const auto& [library, count] : summary.records) {
    auto removed = summary.removed.find(library);
    auto unchanged = summary.unchanged.find(library);
    std::snprintf(line, sizeof line, "  %-9s %6ld records (%ld unchanged, %ld removed)\n", library.c_str(), count,
                  unchanged == summary.unchanged.end() ? 0L : unchanged->second,
                  removed == summary.removed.end() ? 0L : removed->second);
    out += line;
  }
  std::snprintf(line, sizeof line,
                "  citations: %ld found (%ld in cases), %ld resolved, %ld unresolved; %ld link rows (%ld from cases, "
                "%ld old rows removed)\n",
                summary.citations.found, summary.citations.in_cases, summary.citations.resolved,
                summary.citations.unresolved, summary.citations.rows, summary.citations.case_rows,
                summary.link_rows_removed);
  out += line;
  for (const std::string& change : summary.key_changes) out += "  " + change + "\n";
  if (!summary.unresolved_list.empty()) {
    out += "  unresolved citations: " + std::to_string(summary.unresolved_titles) + " titles, listed in " +
           summary.unresolved_list + "\n";
  }
  out += CharacterSummaryLines(summary.folded, summary.unmapped, summary.replaced);
  if (!summary.synonyms_file.empty()) {
    out += "  synonyms: " + std::to_string(summary.synonym_groups) + " groups of names written to " +
           summary.synonyms_file + " (the administrator's own lines kept)\n";
  }
  if (summary.skipped_files > 0 || summary.skipped_records > 0) {
    std::snprintf(line, sizeof line, "  skipped: %ld files outside the layout, %ld records without a Gid\n",
                  summary.skipped_files, summary.skipped_records);
    out += line;
  }
  return out;
}

}  // namespace lawsearch::update
