/*
 * Drives the project's own engine through the benchmark interface. Import writes the corpus to a
 * data file, creates an engine directory with one table, connects and loads the file; Run then
 * searches over that connection and needs a successful Import first. Queries arrive in UTF-8 while
 * the engine works in GBK, so keywords are converted on the way in and error texts on the way out.
 * The free functions give other drivers the same directory, names and query translation.
 */
#include "lawsearch_engine.h"

#include <filesystem>
#include <fstream>

#include <time.h>

#include "charset.h"
#include "corpus.h"
#include "engine/data_file.h"
#include "engine/engine.h"
#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/schema.h"
#include "usage.h"

namespace lawsearch::bench {
namespace {

namespace fs = std::filesystem;
using engine::Handle;

constexpr char kAccess[] = "benchaccess1";  // 12 characters, as EngineConnect requires
constexpr char kTable[] = "laws";
// Column names (plain literals are GBK).
constexpr char kKey[] = "唯一标志";
constexpr char kTitle[] = "法规标题";
constexpr char kText[] = "全文";
constexpr char kLevel[] = "效力级别";
constexpr char kDate[] = "发布日期";

// Monotonic, so a change of the system time cannot distort a measured span.
double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

class LawsearchEngine : public BenchEngine {
 public:
  explicit LawsearchEngine(std::string dir) : dir_(std::move(dir)) {}
  ~LawsearchEngine() override {
    // Runs before the members are destroyed, so the connection is closed while the engine that
    // issued it still exists.
    if (engine_ && connection_) engine_->EngineClose(connection_);
  }
  std::string Name() const override { return "ours"; }
  bool Import(const Corpus& corpus, std::string* error) override;
  double ImportSeconds() const override { return import_seconds_; }
  double ImportCpuSeconds() const override { return import_cpu_seconds_; }
  std::string ImportNote() const override { return note_; }
  QueryResult Run(const Query& query) override;

 private:
  std::string LastError() { return GbkToUtf8(engine_->EngineErrorText(1024)); }

  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
  Handle connection_ = 0;
  // Negative means not measured; the caller then uses its own clock around Import.
  double import_seconds_ = -1;
  double import_cpu_seconds_ = -1;
  std::string note_;
};

bool LawsearchEngine::Import(const Corpus& corpus, std::string* error) {
  double start = Seconds();
  std::string engine_dir = LawsearchEngineDirectory(dir_);
  std::string data_file = dir_ + "/laws.txt";
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  {
    // Written with the engine's own data-file writer, so escapes are as it reads them.
    std::ofstream out(data_file, std::ios::binary);
    std::string chunk;
    for (size_t n = 0; n < corpus.size(); ++n) {
      // A shard skips foreign records but does not renumber its own: with shard_count 4 and shard
      // 1 it writes n = 1, 5, 9 under the keys 2, 6, 10.
      if (!corpus.holds(n)) continue;
      const Document& d = corpus.gbk[corpus.base(n)];
      engine::DataRecord record = {{kKey, std::to_string(n + 1)}, {kTitle, d.title}, {kText, d.text},
                                   {kLevel, d.level}, {kDate, d.date}};
      engine::WriteDataRecord(record, &chunk);
      // Records collect in memory and go out once they pass 8 MiB, which keeps the buffer small
      // however many copies are written. The rest follows after the loop.
      if (chunk.size() > (8u << 20)) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
      }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The stream lives in this inner block so that it is flushed and closed at the closing brace,
    // before ImportFile opens the file.
    if (!out.good()) {
      *error = "cannot write " + data_file;
      return false;
    }
  }
  double written = Seconds();
  engine::Schema schema;
  // One column per line as name:type, with the key column marked by a further :key. The names must
  // match those used in the data file above and in the queries below.
  std::string schema_text = std::string(kKey) + ":number:key\n" + kTitle + ":char\n" + kText + ":text\n" +
                            kLevel + ":char\n" + kDate + ":date\n";
  // The steps depend on each other and stop at the first failure: the schema is parsed, then the
  // directory is made, then the table in it.
  if (!engine::ParseSchema(schema_text, &schema, error) ||
      !engine::CreateEngineDirectory(engine_dir, kAccess, error) ||
      !engine::CreateTable(engine_dir, kTable, schema, error)) {
    *error = "ours: " + GbkToUtf8(*error);
    return false;
  }
  engine_ = engine::NewEngine();
  // EngineInit reports failure with a negative number, EngineConnect with 0. The connection is
  // kept for the life of this object.
  if (engine_->EngineInit(engine_dir) < 0 || (connection_ = engine_->EngineConnect(kAccess)) == 0) {
    *error = "ours: cannot open the engine directory: " + LastError();
    return false;
  }
  // The clocks start here, so writing the data file, creating the table and connecting stay out of
  // the import figures.
  double import_start = Seconds();
  double cpu_start = ProcessCpuSeconds();
  engine::ResultInfo info;
  int loaded = engine_->ImportFile(connection_, &info, kTable, data_file);
  import_seconds_ = Seconds() - import_start;
  import_cpu_seconds_ = ProcessCpuSeconds() - cpu_start;
  if (loaded < 0) {
    *error = "ours: ImportFile failed: " + LastError();
    return false;
  }
  // A short load would make later counts wrong, so it fails the import. Ten records in three
  // shards mean 4 for shard 0 and 3 for the other two.
  if (static_cast<size_t>(loaded) != corpus.held()) {
    *error = "ours: ImportFile loaded " + std::to_string(loaded) + " records of " + std::to_string(corpus.held());
    return false;
  }
  char note[160];
  snprintf(note, sizeof note, "(data file of %.0f MB written in %.2f s, not counted)",
           fs::file_size(data_file) / 1e6, written - start);
  note_ = note;
  return true;
}

// The expression in the engine's language: conditions joined by "and", the full-text
// keywords last as one keyword expression of the column named there.
}  // namespace

// Translates a query of the mix. Title words are wrapped in % signs, and the text words share one
// column name: with date_from 2020.01.01, wanted words a and b and excluded word c, the result is
// 发布日期>=2020.01.01 and 全文=a and b not c.
std::string LawsearchExpression(const Query& q) {
  std::string e;
  auto cond = [&](const std::string& c) { e += (e.empty() ? "" : " and ") + c; };
  for (const auto& w : q.title_all) cond(std::string(kTitle) + "=%" + Utf8ToGbk(w, nullptr) + "%");
  if (!q.level.empty()) cond(std::string(kLevel) + "=" + Utf8ToGbk(q.level, nullptr));
  if (!q.date_from.empty()) cond(std::string(kDate) + ">=" + q.date_from);
  if (!q.date_to.empty()) cond(std::string(kDate) + "<=" + q.date_to);
  std::string text;
  for (const auto& w : q.text_all) {
    text += (text.empty() ? std::string(kText) + "=" : std::string(" and ")) + Utf8ToGbk(w, nullptr);
  }
  // The column name is written with the first wanted word, so a query with excluded words needs at
  // least one in text_all.
  for (const auto& w : q.text_none) text += " not " + Utf8ToGbk(w, nullptr);
  if (!text.empty()) cond(text);
  return e;
}

// A leading minus asks for newest first. Other kinds of work get an empty sort.
std::string LawsearchSort(const Query& q) {
  return q.work == Work::kTopByDate ? "-" + std::string(kDate) : q.work == Work::kTopByRelevance ? "RELEVANCE" : "";
}

std::string LawsearchEngineDirectory(const std::string& dir) { return dir + "/engine"; }
const char* LawsearchAccess() { return kAccess; }
const char* LawsearchTable() { return kTable; }
const char* LawsearchKeyColumn() { return kKey; }
const char* LawsearchDateColumn() { return kDate; }

namespace {

QueryResult LawsearchEngine::Run(const Query& q) {
  QueryResult r;
  std::string expression = LawsearchExpression(q);
  // A plain count takes the engine's counting call and reads no rows. The handle it returns must
  // be freed like that of a full search.
  if (q.work == Work::kCount) {
    int count = 0;
    Handle result = engine_->SearchCounted(connection_, &count, kTable, expression);
    if (result == 0) {
      r.error = "ours: " + LastError();
      return r;
    }
    r.count = count;
    engine_->FreeResult(result);
    return r;
  }
  std::string sort = LawsearchSort(q);
  engine::ResultInfo info;
  Handle result = engine_->Search(connection_, &info, kTable, expression, sort);
  if (result == 0) {
    r.error = "ours: " + LastError();
    return r;
  }
  r.count = info.records;
  // For this kind of work the engine's keys figure is taken as the number of occurrences.
  if (q.work == Work::kCountOccurrences) r.occurrences = info.keys;
  if (q.work == Work::kTopByDate || q.work == Work::kTopByRelevance) {
    std::string key, title, date;
    // Rows are read by position in sorted order, and no further than the result reaches when it
    // has fewer than kTopRows records.
    for (int i = 0; i < kTopRows && i < info.records; ++i) {
      if (engine_->ReadField(result, &key, i, kKey) < 0 || engine_->ReadField(result, &title, i, kTitle) < 0 ||
          engine_->ReadField(result, &date, i, kDate) < 0) {
        r.error = "ours: ReadField failed: " + LastError();
        // Leaves the loop rather than the function, so that the result is still freed below.
        break;
      }
      r.top_ids.push_back(std::atoll(key.c_str()));
      r.top_dates.push_back(date);
    }
  }
  engine_->FreeResult(result);
  return r;
}

}  // namespace

// Touches no files; the directory is cleared and built when Import runs.
std::unique_ptr<BenchEngine> NewLawsearchEngine(const std::string& dir) {
  return std::make_unique<LawsearchEngine>(dir);
}

}  // namespace lawsearch::bench
