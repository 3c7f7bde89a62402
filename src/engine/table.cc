/*
 * Keeps one table: a Xapian index beside an append-only record file, with in-memory snapshots for
 * reading. Current gives the snapshot of the index's present revision and has Build derive it from
 * an older one by the stored deltas, or BuildFull read everything. Write takes the locks, lets a
 * TableWriteSession append records and change the index in one transaction, and commits only after
 * the record bytes are on disk. The committed length in the metadata ties the two together: bytes
 * past it do not count, and the next write cuts them off.
 */
#include "engine/table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/char_positions.h"
#include "engine/date_terms.h"
#include "engine/date_value.h"
#include "engine/error_texts.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/snapshot_delta.h"
#include "engine/table_metadata.h"
#include "engine/terms.h"
#include "engine/text_lengths.h"
#include "text/ascii_case.h"
#include "text/gbk.h"
#include "text/trim.h"

namespace lawsearch::engine {
namespace {

void Pause(int ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// The calling thread's reader of the index at `path`.
Xapian::Database& ThreadIndex(const std::string& path) {
  // Each thread has its own readers, since a Xapian::Database must not be used by several threads
  // at once. An existing reader is reopened to move it to the newest revision; a new one already
  // stands there. The returned reference lasts as long as the thread.
  thread_local std::map<std::string, std::unique_ptr<Xapian::Database>> readers;
  auto& slot = readers[path];
  if (!slot) {
    slot = std::make_unique<Xapian::Database>(path);
  } else {
    slot->reopen();
  }
  return *slot;
}

bool ParseNumber(std::string_view text, double* value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Together with the 48-byte buffer, the limit of 40 leaves room for the ending zero that strtod
  // needs and a string_view does not have.
  if (text.empty() || text.size() > 40) return false;
  char buffer[48];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  char* end = nullptr;
  *value = std::strtod(buffer, &end);
  // The whole text must be a number, so "12a" is refused, and so are "inf" and "nan", which strtod
  // would accept.
  return end == buffer + text.size() && std::isfinite(*value);
}

// What tells one file at `path` from another put there later: its inode and the time it
// was made; all zero when there is none. A schema file is written once, when its table is
// made, so this tells one making of a table from the next.
std::array<std::uint64_t, 3> FileIdentity(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_ctim.tv_sec),
          static_cast<std::uint64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace

bool ParseNumberValue(std::string_view text, double* value) { return ParseNumber(text, value); }

RecordView TableSnapshot::Record(Xapian::docid docid) const {
  // An empty view is the answer for a docid past the array, for one without a record and for an
  // offset outside the mapping, so callers can ask for any docid.
  if (docid >= offset_by_docid.size() || !records) return {};
  std::uint64_t offset = offset_by_docid[docid];
  std::string_view bytes = records->bytes();
  if (offset == kNoRecord || offset >= bytes.size()) return {};
  return RecordView(bytes.data() + offset, bytes.size() - offset);
}

std::size_t TableSnapshot::Bytes() const {
  std::size_t bytes = sizeof(*this) + offset_by_docid.Bytes() + docids.capacity() * sizeof(Xapian::docid);
  // The column maps are filled on demand by const methods, so even measuring them needs the lock.
  // The mapped record file is not part of the sum.
  std::lock_guard lock(cache_mutex_);
  for (const auto& [c, v] : numbers_) bytes += v->Bytes();
  for (const auto& [c, v] : dates_) bytes += v->Bytes();
  for (const auto& [c, v] : lengths_) bytes += v->by_docid.Bytes();
  return bytes;
}

std::string_view TableSnapshot::Positions(Xapian::docid docid, int column) const {
  return Positions(Record(docid), column);
}

std::string_view TableSnapshot::Positions(const RecordView& record, int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= schema.columns.size() ||
      schema.columns[column].type != ColumnType::kText) {
    return {};
  }
  // A record holds its column values, then one position field per text column, then one field with
  // the text lengths. With the columns number, text, text, the positions of column 2 stand in
  // field 3 + 1 = 4.
  std::uint32_t extra = static_cast<std::uint32_t>(schema.columns.size());
  for (int c = 0; c < column; ++c) extra += schema.columns[c].type == ColumnType::kText;
  // A record with fewer fields gives an empty view, the same as a column that is not a text
  // column.
  return extra < record.field_count() ? record.Field(extra) : std::string_view();
}

namespace {

double NumberOf(std::string_view text) {
  double v;
  return ParseNumber(text, &v) ? v : NAN;
}

// A date that covers a range is represented by the first value of that range; 0 stands for no
// date, which is how the sorting code reads it.
std::uint32_t DateOf(std::string_view text) {
  DateRange r;
  return ParseDate(text, &r) ? r.first : 0;
}

}  // namespace

const ChunkedArray<double>& TableSnapshot::Numbers(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = numbers_[column];
  // The first caller fills the whole column while holding the lock, and later callers find it
  // ready. Docids without a record keep NAN. The returned reference stays good for the life of the
  // snapshot because a filled slot is not replaced once the snapshot is in use; CarryColumns,
  // which does replace the slots, runs before Build hands the snapshot out.
  if (!slot) {
    auto values = std::make_shared<ChunkedArray<double>>(offset_by_docid.size(), NAN);
    for (Xapian::docid d : docids) values->Set(d, NumberOf(Field(d, column)));
    slot = std::move(values);
  }
  return *slot;
}

const ChunkedArray<std::uint32_t>& TableSnapshot::Dates(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = dates_[column];
  if (!slot) {
    // Filled as in Numbers, with 0 in place of NAN for docids without a record or a date.
    auto values = std::make_shared<ChunkedArray<std::uint32_t>>(offset_by_docid.size(), 0);
    for (Xapian::docid d : docids) values->Set(d, DateOf(Field(d, column)));
    slot = std::move(values);
  }
  return *slot;
}

std::uint32_t TableSnapshot::TextLength(Xapian::docid docid, int column) const {
  std::size_t text_columns = 0, text_index = 0;
  for (std::size_t c = 0; c < schema.columns.size(); ++c) {
    if (schema.columns[c].type != ColumnType::kText) continue;
    if (static_cast<int>(c) == column) text_index = text_columns;
    ++text_columns;
  }
  // The lengths field stands after the columns and the position fields: with three columns, two of
  // them text, it is field 5. text_index picks this column's entry inside it.
  std::uint32_t stored_at = static_cast<std::uint32_t>(schema.columns.size() + text_columns);
  RecordView record = Record(docid);
  std::uint32_t length;
  // A record without the field, or with one that does not decode, has its characters counted from
  // the text instead. That count is capped at the largest 32-bit value.
  if (stored_at >= record.field_count() ||
      !DecodeTextLength(record.Field(stored_at), text_columns, text_index, &length)) {
    std::size_t n = text::CountChars(record.Field(column));
    length = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
  }
  return length;
}

const TableSnapshot::TextLengths& TableSnapshot::Lengths(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = lengths_[column];
  if (!slot) {
    auto lengths = std::make_shared<TextLengths>();
    lengths->by_docid = ChunkedArray<std::uint32_t>(offset_by_docid.size(), 0);
    for (Xapian::docid d : docids) {
      // TextLength takes no lock itself, which is why it can be called here while cache_mutex_ is
      // held.
      std::uint32_t length = TextLength(d, column);
      lengths->by_docid.Set(d, length);
      lengths->total += length;
    }
    // Without records the division is skipped and the average keeps its initial value.
    if (!docids.empty()) lengths->average = double(lengths->total) / double(docids.size());
    slot = std::move(lengths);
  }
  return *slot;
}

void TableSnapshot::CarryColumns(const TableSnapshot& base, const std::vector<Xapian::docid>& added,
                                 const std::vector<Xapian::docid>& removed) {
  std::map<int, std::shared_ptr<const ChunkedArray<double>>> numbers;
  std::map<int, std::shared_ptr<const ChunkedArray<std::uint32_t>>> dates;
  std::map<int, std::shared_ptr<const TextLengths>> lengths;
  {
    // The base's maps are copied under its lock and worked on after it is released, so the locks
    // of the two snapshots are never held together. Only columns the base has already computed are
    // carried over; the others are filled when first asked for.
    std::lock_guard lock(base.cache_mutex_);
    numbers = base.numbers_;
    dates = base.dates_;
    lengths = base.lengths_;
  }
  // Entries of removed records stay as they were: no record of this snapshot reads them.
  std::size_t size = offset_by_docid.size();
  for (auto& [column, values] : numbers) {
    auto next = std::make_shared<ChunkedArray<double>>(values->Share());
    next->Resize(size);
    for (Xapian::docid d : added) next->Set(d, NumberOf(Field(d, column)));
    values = std::move(next);
  }
  for (auto& [column, values] : dates) {
    auto next = std::make_shared<ChunkedArray<std::uint32_t>>(values->Share());
    next->Resize(size);
    for (Xapian::docid d : added) next->Set(d, DateOf(Field(d, column)));
    values = std::move(next);
  }
  for (auto& [column, values] : lengths) {
    auto next = std::make_shared<TextLengths>();
    next->by_docid = values->by_docid.Share();
    next->by_docid.Resize(size);
    next->total = values->total;
    // values still points to the base's array here, so this is the length the removed record had.
    // The subtraction stops at zero instead of wrapping around.
    for (Xapian::docid d : removed) next->total -= std::min<std::uint64_t>(next->total, values->by_docid[d]);
    for (Xapian::docid d : added) {
      std::uint32_t length = TextLength(d, column);
      next->by_docid.Set(d, length);
      next->total += length;
    }
    // docids must already be the new snapshot's list: the total was brought up to date by the
    // changes alone, but the average is over all records present now.
    if (!docids.empty()) next->average = double(next->total) / double(docids.size());
    values = std::move(next);
  }
  std::lock_guard lock(cache_mutex_);
  numbers_ = std::move(numbers);
  dates_ = std::move(dates);
  lengths_ = std::move(lengths);
}

bool TableSnapshot::KnownFrequency(const std::string& key, std::size_t* records) const {
  std::lock_guard lock(frequency_mutex_);
  auto it = frequencies_.find(key);
  if (it == frequencies_.end()) return false;
  *records = it->second;
  return true;
}

void TableSnapshot::RememberFrequency(const std::string& key, std::size_t records) const {
  constexpr std::size_t kMaxKey = 256, kMaxBytes = 256 * 1024;
  if (key.size() > kMaxKey) return;
  std::lock_guard lock(frequency_mutex_);
  // Each entry is charged its key plus 64 bytes. With keys of 36 bytes that is 100 an entry, so
  // 2621 fit into 262144 bytes; the next one empties the map and starts over.
  if (frequency_bytes_ + key.size() + 64 > kMaxBytes) {
    frequencies_.clear();
    frequency_bytes_ = 0;
  }
  // emplace leaves an existing entry alone, and bytes are charged only for a key that was really
  // added.
  if (frequencies_.emplace(key, records).second) frequency_bytes_ += key.size() + 64;
}

Table::Table(std::string engine_dir, std::string name, Schema schema)
    : engine_dir_(std::move(engine_dir)), name_(std::move(name)), schema_(std::move(schema)) {
  dir_ = TableDir(engine_dir_, name_);
}

std::shared_ptr<Table> Table::Open(const std::string& engine_dir, const std::string& name, std::string* error) {
  std::string path = SchemaPath(TableDir(engine_dir, name));
  // Taken before the file is read: if the table is made anew in between, the identity kept is the
  // older one and Replaced() reports the change.
  std::array<std::uint64_t, 3> identity = FileIdentity(path);
  std::string text;
  Schema schema;
  // The text is parsed as it stands, without the conversion ReadSchemaFile does, so the table's
  // own schema file must hold its names in the encoding used in memory.
  if (!ReadWholeFile(path, &text) || !ParseSchema(text, &schema, error)) {
    *error = "表 " + name + " 的表结构无法读取";
    return nullptr;
  }
  auto table = std::make_shared<Table>(engine_dir, name, std::move(schema));
  table->schema_file_ = identity;
  return table;
}

// A schema file that has disappeared gives an all-zero identity, so a deleted table counts as
// replaced too.
bool Table::Replaced() const { return FileIdentity(SchemaPath(dir_)) != schema_file_; }

namespace {

// The record file of a revision, mapped. A file that is gone was replaced by a later
// compaction: the reader reads the newer revision.
std::shared_ptr<const MappedFile> MapRecords(const std::string& dir, const std::string& file, std::uint64_t size) {
  auto mapped = MappedFile::Open(RecordsPath(dir, file));
  // This exception type is chosen for Current, which catches it, reopens the index and tries
  // again.
  if (mapped->bytes().size() < size) throw Xapian::DatabaseModifiedError("the record file was replaced");
  return mapped;
}

// The record at `offset`, when it lies inside the committed part of the file and its
// header reads.
RecordView CheckedRecord(std::string_view bytes, std::uint64_t committed, std::uint64_t offset) {
  if (offset >= committed || offset >= bytes.size()) return {};
  // The view ends at the committed length even when the mapping is longer, since a running write
  // may already have appended bytes there. Callers still have to ask valid().
  RecordView record(bytes.data() + offset, std::min<std::uint64_t>(bytes.size(), committed) - offset);
  return record;
}

}  // namespace

std::shared_ptr<const TableSnapshot> Table::BuildFull(Xapian::Database& db) {
  auto snapshot = std::make_shared<TableSnapshot>();
  snapshot->name = name_;
  snapshot->schema = schema_;
  snapshot->revision = db.get_revision();
  snapshot->last_docid = db.get_lastdocid();
  snapshot->records_file = CommittedFile(db);
  snapshot->records_size = CommittedSize(db);
  snapshot->records = MapRecords(dir_, snapshot->records_file, snapshot->records_size);
  // Docids start at 1, so entry 0 stays unused and the array needs one element more than the last
  // docid.
  snapshot->offset_by_docid = ChunkedArray<std::uint64_t>(snapshot->last_docid + 1, kNoRecord);
  snapshot->docids.reserve(db.get_doccount());
  std::string_view bytes = snapshot->records->bytes();
  // The value stream runs in ascending docid order, which leaves docids sorted; the set_difference
  // in Build depends on that.
  for (auto it = db.valuestream_begin(kOffsetSlot); it != db.valuestream_end(kOffsetSlot); ++it) {
    Xapian::docid d = it.get_docid();
    RecordView record = CheckedRecord(bytes, snapshot->records_size, DecodeOffset(*it));
    if (d >= snapshot->offset_by_docid.size() || !record.valid()) continue;
    snapshot->offset_by_docid.Set(d, DecodeOffset(*it));
    snapshot->docids.push_back(d);
    snapshot->live_bytes += record.size();
  }
  Xapian::doccount count = db.get_doccount();
  // Documents the index counts but whose record could not be used: 100 documents with 97 usable
  // records give 3.
  snapshot->unreadable = count > snapshot->docids.size() ? count - snapshot->docids.size() : 0;
  return snapshot;
}

std::shared_ptr<const TableSnapshot> Table::Build(Xapian::Database& db, std::shared_ptr<const TableSnapshot> base) {
  Xapian::rev revision = db.get_revision();
  // A different record file means a compaction has taken place, and the offsets held by the base
  // do not apply to the new file.
  if (!base || base->revision >= revision || base->records_file != CommittedFile(db)) return BuildFull(db);
  // The removals of every write since the base; any link missing or a rewrite, and the
  // table is read whole.
  std::vector<Xapian::docid> removed;
  // Every revision in between needs its delta: from base 7 to revision 9 those of 8 and 9 are
  // read, and they must name 7 and 8 as their bases. The first must also agree with the base on
  // the last docid, because that is the line between old and added records.
  for (Xapian::rev r = base->revision + 1; r <= revision; ++r) {
    SnapshotDelta delta;
    if (!DecodeDelta(db.get_metadata(DeltaKey(r)), &delta) || delta.rewrite || delta.base != r - 1 ||
        (r == base->revision + 1 && delta.base_last != base->last_docid)) {
      return BuildFull(db);
    }
    removed.insert(removed.end(), delta.removed.begin(), delta.removed.end());
  }
  // Each delta is sorted in itself, but several put together are not; gone takes its order from
  // this list and must be ascending for the set_difference.
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());

  auto snapshot = std::make_shared<TableSnapshot>();
  snapshot->name = name_;
  snapshot->schema = schema_;
  snapshot->revision = revision;
  // Taking the larger value keeps the resized array from being shorter than the base's.
  snapshot->last_docid = std::max(db.get_lastdocid(), base->last_docid);
  snapshot->records_file = base->records_file;
  snapshot->records_size = CommittedSize(db);
  // Removals only: the base's mapping still covers every record; appends map the file
  // again (the old mapping stays with the snapshots that hold it).
  snapshot->records = base->records && base->records->bytes().size() >= snapshot->records_size
                          ? base->records
                          : MapRecords(dir_, snapshot->records_file, snapshot->records_size);
  snapshot->offset_by_docid = base->offset_by_docid.Share();
  snapshot->offset_by_docid.Resize(snapshot->last_docid + 1);
  snapshot->live_bytes = base->live_bytes;
  snapshot->unreadable = base->unreadable;

  std::vector<Xapian::docid> gone;
  for (Xapian::docid d : removed) {
    // A docid above the base's last one was added and removed again since then, so the base never
    // held it; testing that first also keeps the lookup inside the array. An unreadable record
    // that was removed is skipped here, which leaves the unreadable count one too high, and the
    // check of the counts below then has the table read whole.
    if (d > base->last_docid || base->offset_by_docid[d] == kNoRecord) continue;
    snapshot->live_bytes -= std::min<std::uint64_t>(snapshot->live_bytes, base->Record(d).size());
    snapshot->offset_by_docid.Set(d, kNoRecord);
    gone.push_back(d);
  }
  snapshot->docids.reserve(base->docids.size() - gone.size() + 64);
  if (gone.empty()) {
    snapshot->docids = base->docids;
  } else {
    std::set_difference(base->docids.begin(), base->docids.end(), gone.begin(), gone.end(),
                        std::back_inserter(snapshot->docids));
  }
  std::vector<Xapian::docid> added;
  std::string_view bytes = snapshot->records->bytes();
  Xapian::ValueIterator it = db.valuestream_begin(kOffsetSlot), end = db.valuestream_end(kOffsetSlot);
  // Everything up to the base's last docid is already known, so the cost follows the number of
  // added records. An iterator already at its end must not be moved, hence the test.
  if (it != end) it.skip_to(base->last_docid + 1);
  for (; it != end; ++it) {
    Xapian::docid d = it.get_docid();
    RecordView record = CheckedRecord(bytes, snapshot->records_size, DecodeOffset(*it));
    if (d >= snapshot->offset_by_docid.size() || !record.valid()) {
      // Counted as well as skipped, so that the comparison with the document count still adds up.
      ++snapshot->unreadable;
      continue;
    }
    snapshot->offset_by_docid.Set(d, DecodeOffset(*it));
    snapshot->docids.push_back(d);
    snapshot->live_bytes += record.size();
    added.push_back(d);
  }
  // Counts that do not add up mean a write this chain does not tell of.
  if (snapshot->docids.size() + snapshot->unreadable != db.get_doccount()) return BuildFull(db);
  // This comes after the offsets, docids and mapping are complete, because it reads the added
  // records through them. It is given gone, not removed, since the latter may hold docids that lie
  // outside the base's arrays.
  snapshot->CarryColumns(*base, added, gone);
  snapshot->made_from = base->revision;
  return snapshot;
}

std::shared_ptr<const TableSnapshot> Table::Current(Xapian::Database** out, std::string* error) {
  using Future = std::shared_future<std::shared_ptr<const TableSnapshot>>;
  // An attempt is repeated when the revision being read is replaced underneath it; after five such
  // attempts the caller is told that the table is busy.
  for (int attempt = 0; attempt < 5; ++attempt) {
    try {
      Xapian::Database& db = ThreadIndex(IndexPath(dir_));
      Xapian::rev revision = db.get_revision();
      std::promise<std::shared_ptr<const TableSnapshot>> promise;
      Future future;
      std::shared_ptr<const TableSnapshot> base;
      bool make = false;
      {
        std::lock_guard lock(mutex_);
        auto it = snapshots_.find(revision);
        if (it != snapshots_.end()) {
          future = it->second;
        } else {
          make = true;
          for (auto r = snapshots_.rbegin(); r != snapshots_.rend() && !base; ++r) {
            // The newest older snapshot that is already finished serves as the base. One still
            // being made is passed over instead of waited for, and one that failed throws from
            // get() and is passed over too.
            if (r->first < revision && r->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
              try {
                base = r->second.get();
              } catch (...) {
              }
            }
          }
          future = promise.get_future().share();
          // The future enters the map before the snapshot exists, so other threads asking for this
          // revision wait for it instead of building it again. Beyond three entries the lowest
          // revision leaves: with 5, 6 and 7 present, 8 pushes out 5. The local copy of the future
          // still works if its own entry is the one to go.
          snapshots_.emplace(revision, future);
          while (snapshots_.size() > 3) snapshots_.erase(snapshots_.begin());
        }
      }
      if (make) {
        // Made outside the lock: readers of other revisions go on meanwhile.
        try {
          auto snapshot = Build(db, base);
          // Reported only when the number differs from the base's, so that the same unreadable
          // records do not fill the log after every write.
          if (snapshot->unreadable > 0 && (!base || base->unreadable != snapshot->unreadable)) {
            std::fprintf(stderr, "lawsearch: table %s: %llu records cannot be read and are left out of results\n",
                         name_.c_str(), static_cast<unsigned long long>(snapshot->unreadable));
          }
          promise.set_value(std::move(snapshot));
        } catch (...) {
          {
            std::lock_guard lock(mutex_);
            auto it = snapshots_.find(revision);
            // The failed entry is taken out so that a later call starts afresh. This happens
            // before set_exception, because a future that is already ready is taken for another
            // thread's finished work and left in place.
            if (it != snapshots_.end() && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
              snapshots_.erase(it);
            }
          }
          promise.set_exception(std::current_exception());
        }
      }
      // A failure is thrown again here, both in the thread that was building and in those that
      // waited, and the handlers below decide between another attempt and an error.
      std::shared_ptr<const TableSnapshot> snapshot = future.get();
      // This reader belongs to the calling thread and moves to a newer revision the next time that
      // thread asks for the table, so it matches the snapshot only until then.
      if (out) *out = &db;
      return snapshot;
    } catch (const Xapian::DatabaseModifiedError&) {
      continue;
    } catch (const Xapian::Error& e) {
      *error = "表 " + name_ + " 无法打开: " + e.get_msg();
      return nullptr;
    }
  }
  *error = "表 " + name_ + " 正在频繁更新，请稍后再试";
  return nullptr;
}

bool PrepareRecord(const Schema& schema, std::vector<std::string> values, PreparedRecord* out, std::string* error) {
  // Missing values become empty and surplus ones are dropped, so each column has exactly one value
  // from here on.
  values.resize(schema.columns.size());
  for (std::size_t c = 0; c < values.size(); ++c) {
    // A blank date is allowed and stored as it came.
    if (schema.columns[c].type != ColumnType::kDate || text::TrimBlanks(values[c]).empty()) continue;
    // A date that is none (2001.13.45) would be stored but never found by a date search.
    DateRange range;
    if (!ParseDate(values[c], &range)) {
      *error = error_texts::NotADate(schema.columns[c].name, values[c]);
      return false;
    }
    // Replaced before the key is made and the values are indexed, so both work from the normalised
    // form.
    values[c] = NormaliseDate(values[c]);
  }
  std::vector<int> keys = schema.KeyColumns();
  std::string key;
  for (int k : keys) {
    const std::string& v = values[k];
    if (v.empty()) {
      *error = "记录缺少键列 " + schema.columns[k].name + " 的值";
      return false;
    }
    double number;
    if (schema.columns[k].type == ColumnType::kNumber) {
      if (!ParseNumber(v, &number)) {
        *error = error_texts::KeyNotANumber(schema.columns[k].name, v);
        return false;
      }
      key += CanonicalNumber(v);
    } else {
      key += text::FoldCase(v);
    }
    // The separator after every part keeps different keys apart: "ab" with "c" and "a" with "bc"
    // would otherwise both read "abc".
    key += '\x1F';
  }
  Xapian::Document doc;
  for (std::size_t c = 0; c < values.size(); ++c) IndexValue(static_cast<int>(c), schema.columns[c].type, values[c], &doc);
  // After the columns: where the characters of each long text stand, then how many
  // characters each long text has.
  std::size_t columns = values.size();
  std::string lengths = EncodeTextLengths(schema, values);
  // The bound is the saved column count, because values grows inside the loop. Positions and
  // TextLength compute field numbers from this order, so it cannot change without them.
  for (std::size_t c = 0; c < columns; ++c) {
    if (schema.columns[c].type == ColumnType::kText) values.push_back(BuildCharPositions(values[c]));
  }
  if (!lengths.empty()) values.push_back(std::move(lengths));
  // Without key columns key_term stays empty, and AddPrepared then adds the record without looking
  // for one to replace.
  if (!keys.empty()) {
    // Xapian limits the length of a term, so only the first 240 bytes of a long key go into it.
    out->key_term = KeyTerm(key.size() > 240 ? key.substr(0, 240) : key);
    doc.add_boolean_term(out->key_term);
  }
  out->values = std::move(values);
  out->document = std::move(doc);
  return true;
}

// The session handed to the body of Table::Write. Records collect in a buffer that is appended to
// the record file, while the matching documents go straight into the index transaction. It commits
// nothing itself; Write does the final flush and the commit, and owns the descriptor and the
// database.
class TableWriteSession : public WriteSession {
 public:
  TableWriteSession(Table& table, Xapian::WritableDatabase& db, std::shared_ptr<const TableSnapshot> base, int fd,
                    std::uint64_t size)
      : table_(table), db_(db), base_(std::move(base)), fd_(fd), size_(size) {}

  const TableSnapshot& base() const override { return *base_; }
  Xapian::Database& index() override { return db_; }

  bool Add(std::vector<std::string> values, std::string* error) override {
    PreparedRecord record;
    if (!PrepareRecord(table_.schema_, std::move(values), &record, error)) return false;
    return AddPrepared(std::move(record), error);
  }

  bool AddPrepared(PreparedRecord record, std::string* error) override {
    if (!record.key_term.empty()) {
      std::vector<Xapian::docid> old;
      for (auto it = db_.postlist_begin(record.key_term); it != db_.postlist_end(record.key_term); ++it) {
        // The docids are collected first because deleting documents while walking the posting list
        // would change the list under the iterator.
        old.push_back(*it);
      }
      for (Xapian::docid d : old) Remove(d);
    }
    // The offset is where the record will stand once the buffer is written: with 1000 bytes in the
    // file and 200 waiting it is 1200. It must be taken before EncodeRecord makes the buffer
    // longer.
    record.document.add_value(kOffsetSlot, EncodeOffset(size_ + buffer_.size()));
    EncodeRecord(record.values, &buffer_);
    db_.add_document(record.document);
    // A replacement counts as a removal and an addition, so replacing one record adds 2 to the
    // number Write returns.
    ++changes_;
    Changed();
    if (buffer_.size() >= (4u << 20)) return Flush(error);
    return true;
  }

  void Remove(Xapian::docid docid) override {
    try {
      db_.delete_document(docid);
      // Reached only if the document existed; an unknown docid throws on the line before and is
      // neither listed nor counted.
      removed_.push_back(docid);
      ++changes_;
      Changed();
    } catch (const Xapian::DocNotFoundError&) {
    }
  }

  bool Flush(std::string* error) {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      // pwrite may take only part of the bytes, so the loop goes on from where it stopped, at an
      // explicit position that does not depend on the file offset.
      ssize_t n = ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done, size_ + done);
      if (n < 0) {
        if (errno == EINTR) continue;
        *error = "写入表 " + table_.name_ + " 的记录文件失败: " + std::strerror(errno);
        return false;
      }
      done += n;
    }
    // Moved forward only when the whole buffer is out, so size_ plus the buffer's length remains
    // the right offset for the next record.
    size_ += buffer_.size();
    buffer_.clear();
    return true;
  }

  std::uint64_t size() const { return size_; }
  int changes() const { return changes_; }
  std::vector<Xapian::docid>& removed() { return removed_; }

 private:
  // Xapian holds the posting changes of a write in memory until it writes them to its
  // tables. Within the write's transaction it does that only when asked for the list of
  // all terms (it does not commit then), so the session asks after every few records:
  // the memory of a write stays bounded and large records with many terms are written
  // fastest in small batches.
  void Changed() {
    if (++unflushed_ < kFlushChanges) return;
    unflushed_ = 0;
    db_.allterms_begin("");
  }
  // Counted in changes, not records: twenty replaced records already reach it.
  static constexpr int kFlushChanges = 40;

  Table& table_;
  Xapian::WritableDatabase& db_;
  std::shared_ptr<const TableSnapshot> base_;
  int fd_;
  std::uint64_t size_;
  std::string buffer_;
  int changes_ = 0;
  int unflushed_ = 0;
  std::vector<Xapian::docid> removed_;
};

// Two locks are taken in turn: the mutex keeps out other threads of this process, and Xapian's own
// write lock keeps out other processes. Both waits draw on the same wait_ms, so 30 ms spent on the
// mutex out of 50 leave 20 for the index. With 0 each is tried once.
bool Table::LockForWrite(int wait_ms, WriteLock* lock, std::string* error) {
  int waited = 0;
  while (!write_mutex_.try_lock()) {
    if (waited >= wait_ms) {
      *error = "表 " + name_ + " 正在被另一个写操作更新，请稍后再试";
      return false;
    }
    Pause(10);
    waited += 10;
  }
  // Adopting the locked mutex hands it to the caller's WriteLock, which releases it even when
  // opening the index fails below.
  lock->own = std::unique_lock<std::mutex>(write_mutex_, std::adopt_lock);
  for (;;) {
    try {
      lock->db = std::make_unique<Xapian::WritableDatabase>(IndexPath(dir_), Xapian::DB_OPEN);
      return true;
    } catch (const Xapian::DatabaseLockError&) {
      if (waited >= wait_ms) {
        *error = "表 " + name_ + " 正在被另一个进程更新，请稍后再试";
        return false;
      }
      Pause(20);
      waited += 20;
    } catch (const Xapian::Error& e) {
      *error = "表 " + name_ + " 无法打开以写入: " + e.get_msg();
      return false;
    }
  }
}

void Table::RemoveStrayRecordFiles(const std::string& current) {
  DIR* d = ::opendir(dir_.c_str());
  if (!d) return;
  // Names are gathered first and unlinked after the directory is closed. Readers that still map a
  // removed file keep their mapping.
  std::vector<std::string> stray;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != current && IsRecordsFile(name)) stray.push_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stray) ::unlink(RecordsPath(dir_, name).c_str());
}

// Returns the number of changes, which can be 0, or -1 with the reason in *error. A body that
// returns false has all its index changes cancelled.
int Table::Write(const std::function<bool(WriteSession&, std::string*)>& body, int wait_ms, std::string* error) {
  WriteLock lock;
  if (!LockForWrite(wait_ms, &lock, error)) return -1;
  Xapian::WritableDatabase* db = lock.db.get();
  std::string file;
  try {
    file = CommittedFile(*db);
  } catch (const Xapian::Error& e) {
    *error = "更新表 " + name_ + " 失败: " + e.get_msg();
    return -1;
  }
  // A compaction that stopped halfway left its new file, or after its commit the old one.
  RemoveStrayRecordFiles(file);
  int fd = ::open(RecordsPath(dir_, file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "表 " + name_ + " 的记录文件无法打开: " + std::strerror(errno);
    return -1;
  }
  int result = -1;
  try {
    std::uint64_t committed = CommittedSize(*db);
    // Bytes past the committed length belong to a write that never committed.
    if (::ftruncate(fd, static_cast<off_t>(committed)) != 0) {
      *error = "表 " + name_ + " 的记录文件无法整理: " + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    // The write locks are already held, so no other writer can commit between this snapshot and
    // the transaction.
    std::shared_ptr<const TableSnapshot> base = Current(nullptr, error);
    if (!base) {
      ::close(fd);
      return -1;
    }
    SnapshotDelta delta;
    // Both values are read before the transaction starts, as additions in the body move the last
    // docid. StoreDelta files the delta under base + 1, so the whole write has to commit as a
    // single revision; with any further commit Build would miss a link and read the table anew.
    delta.base = db->get_revision();
    delta.base_last = db->get_lastdocid();
    db->begin_transaction(true);
    MarkDateTerms(*db);
    TableWriteSession session(*this, *db, base, fd, committed);
    bool ok = body(session, error) && session.Flush(error);
    // The record bytes are forced to disk before the commit, so a committed index does not point
    // at bytes that a crash could lose.
    if (ok && ::fsync(fd) != 0) {
      *error = "表 " + name_ + " 的记录文件无法写入磁盘";
      ok = false;
    }
    if (ok) {
      // Set in the same transaction as the offsets, so readers see the new records and the length
      // that covers them together.
      db->set_metadata(kRecordsSizeKey, std::to_string(session.size()));
      delta.removed = std::move(session.removed());
      StoreDelta(*db, std::move(delta));
      db->commit_transaction();
      result = session.changes();
    } else {
      db->cancel_transaction();
    }
    db->close();
  } catch (const Xapian::Error& e) {
    *error = "更新表 " + name_ + " 失败: " + e.get_msg();
    // The exception may have come before the transaction began or after it ended; cancelling then
    // throws as well, and the first message is the one kept.
    try {
      db->cancel_transaction();
    } catch (const Xapian::Error&) {
    }
    result = -1;
  }
  ::close(fd);
  if (result < 0) return result;
  // The index is released before the mutex, so that a thread of this process that gets the mutex
  // next does not find Xapian's lock still held by this one.
  lock.db.reset();
  lock.own.unlock();
  // The next snapshot is made now, by the writer, so that readers find it ready.
  std::string unused;
  // The write is already committed, so a failure here or in the compaction goes into unused and
  // does not change the result.
  std::shared_ptr<const TableSnapshot> next = Current(nullptr, &unused);
  if (next && next->records_size >= policy_.min_bytes && next->DeadShare() >= policy_.dead_share) {
    CompactionReport report;
    Compact(policy_.dead_share, 0, nullptr, &report, &unused);
  }
  return result;
}

}  // namespace lawsearch::engine
