/*
 * Builds an update package by comparing changed and withdrawn law files with the installation, and
 * writes for each table a scrambled file of records and a scrambled list of ids to remove.
 * MakePackage holds two states of the Gid map, as loaded and as extended by the build; the
 * difference between them tells changed laws from new ones. Installed laws join the build with
 * title and date only, so that citations resolve, and are filtered out again before writing. The
 * output grows in a partial folder, is renamed into place, and only then is the extended map
 * saved.
 */
#include "update/package_maker.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "catalogue/field_descriptor.h"
#include "engine/engine_admin.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/new_engine.h"
#include "engine/result_guard.h"
#include "text/convert.h"
#include "update/corpus_import.h"
#include "update/citations.h"
#include "update/corpus_reader.h"
#include "update/data_file_writer.h"
#include "update/gid_map.h"
#include "update/package_format.h"
#include "update/synonyms_file.h"
#include "update/table_rows.h"
#include "update/table_builder.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;

// The largest signed 32-bit number, which is also the largest PackId that ReadPackNumber accepts.
constexpr long long kMaxPackageNumber = 2147483647;
// The libraries a law file of the corpus lands in.
constexpr const char* kLawLibraries[] = {"chl", "lar", "cas"};

void Progress(const PackageRequest& request, const std::string& line) {
  if (request.progress) request.progress(line);
}

std::string EngineError(engine::Engine& engine) { return text::GbkToUtf8(engine.EngineErrorText(256)).text; }

// The library's prefix sits above the low 24 bits: prefix 2 and number 5 give 33554437
// (0x02000005). The number must fit in those 24 bits or it would run into the prefix. 0 stands for
// "no id", for an unknown library as well as for number 0.
std::uint32_t GidOf(const std::string& library, std::uint32_t number) {
  const LibraryNumbering* numbering = NumberingOf(library);
  return numbering == nullptr || number == 0 ? 0 : (numbering->prefix << 24) | number;
}

// The number of `library`'s record `key` in `gids`, 0 when it has none.
std::uint32_t KnownGid(const GidMap& gids, const std::string& library, const std::string& key) {
  const LibraryNumbering* numbering = NumberingOf(library);
  return numbering == nullptr ? 0 : GidOf(library, gids.Find(numbering->number_space, key));
}

// Reads `columns` of every record of `table`; an absent table has none. False when
// the search fails.
bool ReadRows(engine::Engine& engine, engine::Handle connection, const std::string& engine_dir,
              const std::string& table, std::initializer_list<std::string_view> columns,
              std::vector<std::vector<std::string>>* rows, std::string* error) {
  // Callers reuse one vector for several tables, so an absent table must not leave the rows of the
  // table before it.
  rows->clear();
  if (!engine::TableExists(engine_dir, table)) return true;
  if (!ReadTableRows(engine, connection, table, columns, rows)) {
    *error = "reading " + table + " failed: " + EngineError(engine);
    return false;
  }
  return true;
}

// Gives 0, which callers treat as no id, for empty text, for trailing characters ("12a") and for
// values above 32 bits.
std::uint32_t ParseGid(const std::string& text) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 10);
  return text.empty() || *end != 0 || value > 0xFFFFFFFFul ? 0 : static_cast<std::uint32_t>(value);
}

// What the installation holds: the laws a citation may name, and the ids in use per table.
struct Installed {
  std::vector<ImportRecord> laws;                        // title and date only, to resolve citations
  std::map<std::string, std::set<std::uint32_t>> ids;    // table → ids stored
};

// Opens an engine of its own on the installation and fills both parts of Installed. Ids are taken
// from every record with a usable id; laws only from those the map can trace to a corpus path and
// the package does not touch. A replaced law is already among the package's records, and a
// withdrawn one must no longer be a target for citations.
bool ReadInstalled(const PackageRequest& request, const GidMap& gids, const std::set<std::string>& replaced_keys,
                   Installed* installed, std::string* error) {
  const std::string engine_dir = request.setup_dir + "/lawfile";
  std::unique_ptr<engine::Engine> engine = engine::NewEngine();
  if (engine->EngineInit(engine_dir) < 0) {
    *error = "cannot open the engine directory " + engine_dir + ": " + EngineError(*engine);
    return false;
  }
  engine::Handle connection = engine->EngineConnect(request.access);
  if (connection == 0) {
    *error = "cannot connect to the engine directory " + engine_dir + ": " + EngineError(*engine);
    return false;
  }
  // The key of each stored law, from its number.
  std::map<std::pair<std::string, std::uint32_t>, std::string> key_of;
  // Turns the map round, from (number space, key) → number to (number space, number) → key. The
  // lookup below passes the library name as the number space.
  for (const auto& [entry, number] : gids.entries()) key_of[{entry.first, number}] = entry.second;

  bool ok = true;
  std::vector<std::vector<std::string>> rows;
  for (const char* library : kLawLibraries) {
    const std::string lib = library;
    const bool law = lib != "cas";
    if (!ReadRows(*engine, connection, engine_dir, lib,
                  {catalogue::kGidColumn, law ? "法规标题" : "案例标题", law ? "发布日期" : "终审日期"}, &rows, error)) {
      ok = false;
      break;
    }
    for (const auto& row : rows) {
      std::uint32_t gid = ParseGid(row[0]);
      if (gid == 0) continue;
      // Stored before the filters below, because the collision checks in MakePackage need the very
      // records that the map does not know.
      installed->ids[lib].insert(gid);
      // Cases give their ids only; they are not offered as laws a citation may name.
      if (!law || row[1].empty()) continue;
      auto key = key_of.find({lib, gid & kMaxGidNumber});
      // Rebuilding the Gid from its low part must give the same value. Otherwise a record with
      // another library's prefix would be matched to the wrong corpus path.
      if (key == key_of.end() || GidOf(lib, gid & kMaxGidNumber) != gid || replaced_keys.count(key->second)) continue;
      ImportRecord& r = installed->laws.emplace_back();
      r.library = lib;
      r.key = key->second;
      r.title = row[1];
      r.date = row[2];
    }
  }
  // The history table keeps its id in the column ID, not in the Gid column used for the libraries
  // above.
  if (ok && ReadRows(*engine, connection, engine_dir, "his", {"ID"}, &rows, error)) {
    for (const auto& row : rows) {
      if (std::uint32_t id = ParseGid(row[0])) installed->ids["his"].insert(id);
    }
  } else {
    ok = false;
  }
  engine->EngineClose(connection);
  return ok;
}

// The value of field `column` of one data-file record, empty when it has none.
std::string_view FieldOf(std::string_view record, std::string_view column) {
  std::string marker = "\n<" + std::string(column) + ">=";
  std::size_t at = record.find(marker);
  if (at == std::string_view::npos) return {};
  std::size_t start = at + marker.size();
  std::size_t end = record.find('\n', start);
  return record.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Writes `text` scrambled to `path`.
bool WriteScrambled(const fs::path& path, std::string text, std::string* error) {
  // Scrambling works in place, which is why `text` is taken by value: the caller's copy stays
  // plain.
  PermuteGroups(text.data(), text.size(), Scramble::kScramble);
  return engine::ReplaceFile(path.string(), text, error);
}

}  // namespace

// Takes one path per line, skipping blank lines and those that start with '#'. A carriage return
// at the end goes first, since the blank trimming would stop at it. Paths are added to what the
// vector already holds.
bool ReadWithdrawnList(const std::string& path, std::vector<std::string>* paths, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::size_t end = line.find_last_not_of(" \t");
    paths->push_back(line.substr(start, end - start + 1));
  }
  return true;
}

// Works in stages that depend on each other: read the package's laws, sort out the withdrawn ones,
// read the installation, build all tables together, check the new ids, then write. The package
// folder is begun only after the id checks have passed.
bool MakePackage(const PackageRequest& request, PackageSummary* summary, std::string* error) {
  *summary = PackageSummary{};
  if (request.number < 1 || request.number > kMaxPackageNumber) {
    *error = "the package number must be 1 to " + std::to_string(kMaxPackageNumber);
    return false;
  }
  const fs::path target = fs::path(request.out_dir) / std::to_string(request.number);
  summary->directory = target.string();
  std::error_code ec;
  if (fs::exists(target, ec)) {
    *error = target.string() + " already exists";
    return false;
  }
  GidMap gids;
  const std::string map_path = GidMapPath(request.setup_dir);
  if (!gids.Load(map_path, error)) return false;
  // Copied before CodeCaseCategories and BuildTables get the map to change. Every later question
  // of whether a law was known is put to this copy.
  const GidMap before = gids;

  // The changed and new laws.
  std::vector<ImportRecord> records;
  CodeBook codes;
  CorpusListing listing;
  if (!ListCorpus(request.from_dir, &listing, error)) return false;
  // A folder without law files is no error here, as a package may consist of withdrawals alone.
  if (!listing.files.empty()) {
    ImportTarget reading;
    reading.progress = request.progress;
    ImportSummary read_summary;
    if (!ReadCorpus(request.from_dir, reading, &records, &codes, &read_summary, error)) return false;
  }
  std::set<std::pair<std::string, std::string>> package_keys;
  std::set<std::string> replaced_keys;  // the corpus paths this package replaces or withdraws
  for (const ImportRecord& r : records) {
    package_keys.insert({r.library, r.key});
    replaced_keys.insert(r.key);
  }

  // The withdrawn laws.
  std::vector<std::pair<std::string, std::string>> withdrawn;  // (library, key)
  for (const std::string& path : request.withdrawn) {
    CorpusFile file;
    if (!ClassifyCorpusPath(path, &file)) {
      *error = "withdrawn: " + path + " is no law file of the corpus layout";
      return false;
    }
    // A law both brought and withdrawn would stand in the records and in the removal list at once,
    // so the request is refused.
    if (package_keys.count({file.library, path})) {
      *error = "withdrawn: " + path + " is also among the changed laws of " + request.from_dir;
      return false;
    }
    // Entered even when the law turns out to have no Gid, so history records the map holds under
    // this path are still removed.
    replaced_keys.insert(path);
    if (KnownGid(before, file.library, path) == 0) {
      summary->unknown_withdrawn.push_back(path);
    } else {
      withdrawn.emplace_back(file.library, path);
    }
  }
  // Withdrawals of laws that the map does not know do not count, so a list of nothing else ends
  // here.
  if (records.empty() && withdrawn.empty()) {
    *error = "nothing to package: " + request.from_dir + " holds no law files and no withdrawn law is installed";
    return false;
  }

  Installed installed;
  Progress(request, "reading the installation's laws");
  if (!ReadInstalled(request, before, replaced_keys, &installed, error)) return false;

  CodeCaseCategories(&records, &gids, &codes);
  const std::string engine_dir = request.setup_dir + "/lawfile";
  // Planned while `records` still holds only the package's laws; the installed ones added below
  // carry just library, path, title and date.
  SynonymsUpdate synonyms = PlanSynonymsUpdate(engine::SynonymsPath(engine_dir), records);
  // Marks the boundary: records before this index are the package's, those appended later are
  // installed laws.
  const std::size_t package_records = records.size();
  // A law whose other versions the installation holds but the package does not bring:
  // its revision history, split from the text of every version, cannot be rebuilt from
  // the package, so its history records are kept as they stand.
  std::set<std::pair<std::string, std::string>> installed_titles;  // (library, title key)
  for (const ImportRecord& law : installed.laws) installed_titles.insert({law.library, TitleKey(law.title)});
  std::set<std::string> kept_history;  // corpus paths
  for (std::size_t i = 0; i < package_records; ++i) {
    // installed.laws leaves out every path the package replaces, so a title match means another
    // version stays behind. If the package brings a law's 2020 version and the 2015 one is only
    // installed, the history of the 2020 path is kept.
    if (records[i].versioned && installed_titles.count({records[i].library, TitleKey(records[i].title)})) {
      kept_history.insert(records[i].key);
    }
  }
  summary->kept_history = static_cast<long>(kept_history.size());
  // Empties the titles and keys of installed.laws, which must not be read after this;
  // installed.ids is still needed below.
  for (ImportRecord& law : installed.laws) records.push_back(std::move(law));
  Progress(request, "building the records of " + std::to_string(package_records) + " laws");

  // The Gids of the package's laws, and which of them are new.
  std::map<std::string, std::set<std::uint32_t>> package_gids;  // library → Gids
  std::set<std::uint32_t> citing;                                // all of them (their link rows)
  std::map<std::string, std::vector<std::uint32_t>> removals;    // table → ids to remove
  long skipped = 0;
  // Consumes `records` and enters numbers for the new laws in `gids`. From here on `gids` and
  // `before` can differ.
  BuiltTables built = BuildTables(std::move(records), &gids, &skipped, synonyms.short_names);
  summary->unresolved_citations = built.citations.unresolved;
  for (const auto& [library, key] : package_keys) {
    std::uint32_t gid = KnownGid(gids, library, key);
    // After the build every package law should have a number; 0 means that none could be given.
    if (gid == 0) {
      *error = library + " has no free record number left for " + key;
      return false;
    }
    package_gids[library].insert(gid);
    citing.insert(gid);
    // A changed law keeps its Gid, so its old record and its old link rows are listed for removal.
    // Without the alf entry, a citation dropped from the new text would stay in the links. A new
    // law has nothing to remove, but its number must not be in use.
    if (KnownGid(before, library, key) != 0) {
      ++summary->changed_laws;
      removals[library].push_back(gid);
      removals["alf"].push_back(gid);
    } else if (installed.ids[library].count(gid)) {
      // A record loaded without the Gid map holds the number the map gives out next.
      *error = "the new law " + key + " would get Gid " + std::to_string(gid) + ", which a record of " + library +
               " already holds; import the installation's corpus once (import-corpus) so that its Gid map knows "
               "every record";
      return false;
    } else {
      ++summary->new_laws;
    }
  }
  for (const auto& [library, key] : withdrawn) {
    // Cannot be 0: only paths with a Gid in `before` were put into `withdrawn`.
    std::uint32_t gid = KnownGid(before, library, key);
    removals[library].push_back(gid);
    removals["alf"].push_back(gid);
    ++summary->withdrawn_laws;
  }
  // The revision history of every law the package replaces or withdraws is built anew.
  for (const auto& [entry, number] : before.entries()) {
    if (entry.first != "his") continue;
    // A history key is a corpus path, '#' and a suffix. Searching from the end keeps a path that
    // itself contains '#' whole: "a#b.txt#2" gives "a#b.txt".
    std::size_t hash = entry.second.rfind('#');
    if (hash == std::string::npos) continue;
    std::string path = entry.second.substr(0, hash);
    // Taken from `before`, so that old history records which the new build no longer yields are
    // removed as well.
    if (replaced_keys.count(path) && !kept_history.count(path)) removals["his"].push_back(GidOf("his", number));
  }
  // The history records the package brings: those of its own laws' chains, whole.
  std::set<std::uint32_t> brought_history;
  // Goes through the extended map, so newly numbered history is included. Entries of revisions no
  // longer built may be here too, which does no harm, because the set only filters records that
  // were built.
  for (const auto& [entry, number] : gids.entries()) {
    if (entry.first != "his") continue;
    std::size_t hash = entry.second.rfind('#');
    std::string path = hash == std::string::npos ? entry.second : entry.second.substr(0, hash);
    if (replaced_keys.count(path) && !kept_history.count(path)) brought_history.insert(GidOf("his", number));
  }
  std::set<std::uint32_t> known_history;
  for (const auto& [entry, number] : before.entries()) {
    if (entry.first == "his") known_history.insert(GidOf("his", number));
  }
  // The same collision check as for new laws: an id that the old map does not know but the table
  // already holds belongs to some other record, and loading the package would mix the two up.
  for (std::uint32_t id : built.gids["his"]) {
    if (!known_history.count(id) && installed.ids["his"].count(id)) {
      *error = "a new revision-history record would get ID " + std::to_string(id) +
               ", which a record of his already holds; import the installation's corpus once (import-corpus)";
      return false;
    }
  }

  // The records of each table.
  std::map<std::string, std::string> files;  // table → its records' data-file text
  for (const auto& [library, file] : built.libraries) {
    // order[i] is the id of the file's record i, so the two must be walked with the same index.
    const std::vector<std::uint32_t>& order = built.order[library];
    std::string text;
    long count = 0;
    for (int i = 0; i < file.records(); ++i) {
      if (library != "his" && !package_gids[library].count(order[i])) continue;  // an installed law
      if (library == "his" && !brought_history.count(order[i])) continue;         // an installed law's history
      text += file.Record(i);
      ++count;
    }
    // A table without records gets no records file, though it may still get a removal list below.
    if (count == 0) continue;
    files[library] = std::move(text);
    summary->records[library] = count;
  }
  {
    std::string text;
    long count = 0;
    for (int i = 0; i < built.links.records(); ++i) {
      std::string_view row = built.links.Record(i);
      // Keeps the link rows whose citing law is in the package. A row without a readable Gid
      // parses to 0, which `citing` never holds, and is dropped.
      if (!citing.count(ParseGid(std::string(FieldOf(row, "Gid"))))) continue;
      text += row;
      ++count;
    }
    if (count > 0) {
      files["alf"] = std::move(text);
      summary->records["alf"] = count;
    }
  }

  // Written to a folder of its own first, then renamed into place whole.
  const fs::path staging =
      fs::path(request.out_dir) / ("." + std::to_string(request.number) + ".partial-" + std::to_string(::getpid()));
  const fs::path law_dir = staging / "LawFile";
  // Clears what an earlier process with the same number and process id may have left, so no
  // foreign file ends up in the package.
  fs::remove_all(staging, ec);
  fs::create_directories(law_dir, ec);
  if (ec) {
    *error = "cannot make " + law_dir.string() + ": " + ec.message();
    return false;
  }
  bool ok = true;
  // Once one write fails, `ok` skips the others, so the first error text is the one reported.
  for (const auto& [table, text] : files) {
    ok = ok && IsPlainTableName(table) && WriteScrambled(law_dir / RecordsFileName(table), text, error);
  }
  for (auto& [table, ids] : removals) {
    // The set sorts the ids and drops duplicates. The list names its field Gid for each table,
    // also for his, whose own column is ID.
    std::set<std::uint32_t> unique(ids.begin(), ids.end());
    if (unique.empty()) continue;
    DataFileWriter list;
    for (std::uint32_t id : unique) {
      list.BeginRecord();
      list.Field("Gid", static_cast<long long>(id));
    }
    summary->removals[table] = static_cast<long>(unique.size());
    ok = ok && IsPlainTableName(table) && WriteScrambled(law_dir / GidListFileName(table), list.text(), error);
  }
  const std::string name = request.name.empty() ? "package" + std::to_string(request.number) : request.name;
  ok = ok && engine::ReplaceFile((staging / kPackageNameFile).string(), name + "\n", error);
  if (ok) {
    // Both folders lie directly in out_dir, so this is a move within one directory, and the target
    // name appears only with its files complete.
    fs::rename(staging, target, ec);
    if (ec) {
      *error = "cannot move the package to " + target.string() + ": " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    fs::remove_all(staging, ec);
    return false;
  }
  // The new laws' numbers are kept, so that neither a later package nor an import gives them out again.
  fs::create_directories(fs::path(map_path).parent_path(), ec);
  // Saved last, so a package that could not be written uses up no numbers. If saving fails the
  // finished package is deleted, because its new Gids could otherwise be given out again to other
  // laws.
  if (gids.changed() && !gids.Save(map_path, error)) {
    fs::remove_all(target, ec);
    return false;
  }
  return true;
}

std::string FormatPackageSummary(const PackageSummary& summary) {
  std::string out = "package " + summary.directory + ": " + std::to_string(summary.changed_laws) + " changed, " +
                    std::to_string(summary.new_laws) + " new, " + std::to_string(summary.withdrawn_laws) +
                    " withdrawn laws\n";
  // Joins the tables of both maps, so one that only loses records still gets its line, with 0 for
  // the missing count.
  std::set<std::string> tables;
  for (const auto& [table, n] : summary.records) tables.insert(table);
  for (const auto& [table, n] : summary.removals) tables.insert(table);
  for (const std::string& table : tables) {
    auto records = summary.records.find(table);
    auto removals = summary.removals.find(table);
    char line[160];
    std::snprintf(line, sizeof line, "  %-9s %6ld records, %6ld ids to remove\n", table.c_str(),
                  records == summary.records.end() ? 0L : records->second,
                  removals == summary.removals.end() ? 0L : removals->second);
    out += line;
  }
  if (summary.unresolved_citations > 0) {
    out += "  citations of laws neither in the package nor installed: " +
           std::to_string(summary.unresolved_citations) + "\n";
  }
  if (summary.kept_history > 0) {
    out += "  revision history kept as installed for " + std::to_string(summary.kept_history) +
           " laws whose other versions are not in the package (add them to rebuild it)\n";
  }
  for (const std::string& path : summary.unknown_withdrawn) {
    out += "  withdrawn but not installed (nothing to remove): " + path + "\n";
  }
  return out;
}

}  // namespace lawsearch::update
