// One table: its schema, its index (a Xapian database) and its record file.
//
// Readers work on snapshots: the committed revision of the index together with a map
// of the record file and each record's place in it. A snapshot never changes, so a
// result set keeps reading what its search found while writes go on.
//
// Writes append the new records to the record file, sync it, and then commit the index
// in one transaction whose metadata holds the record file's committed length; bytes
// past that length (left by a write that did not finish) are cut off by the next write.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <xapian.h>

#include "engine/chunked_array.h"
#include "engine/mapped_file.h"
#include "engine/record_codec.h"
#include "engine/schema.h"

namespace lawsearch::engine {

inline constexpr std::uint64_t kNoRecord = ~0ull;

// A stored number (spaces around allowed); false when the text is no number.
bool ParseNumberValue(std::string_view text, double* value);

class TableSnapshot {
 public:
  std::string name;
  Schema schema;
  Xapian::rev revision = 0;
  Xapian::docid last_docid = 0;                // the index's last docid at this revision
  std::shared_ptr<const MappedFile> records;
  std::string records_file;                    // the record file's name in the table's folder
  std::uint64_t records_size = 0;              // the record file's committed length
  std::uint64_t live_bytes = 0;                // of that, the bytes of the records below
  ChunkedArray<std::uint64_t> offset_by_docid;  // kNoRecord where there is none
  std::vector<Xapian::docid> docids;           // every record, in insertion order
  // Records of the index whose stored form cannot be read (a header that does not parse,
  // a place outside the record file): left out of every result and counted here.
  std::uint64_t unreadable = 0;
  // The revision whose snapshot this one was made from, 0 when it was read whole.
  Xapian::rev made_from = 0;

  std::size_t size() const { return docids.size(); }
  RecordView Record(Xapian::docid docid) const;
  std::string_view Field(Xapian::docid docid, int column) const { return Record(docid).Field(column); }
  // The share of the record file that no record of this revision holds.
  double DeadShare() const {
    return records_size == 0 ? 0 : double(records_size - std::min(live_bytes, records_size)) / double(records_size);
  }
  // Memory of this snapshot's own arrays (the record file's mapping not counted).
  std::size_t Bytes() const;

  // Where the characters of long-text `column` stand (empty for records stored without).
  std::string_view Positions(Xapian::docid docid, int column) const;
  // The same of a record already read.
  std::string_view Positions(const RecordView& record, int column) const;
  // Per docid: the column's value as a number (NaN when empty or no number).
  const ChunkedArray<double>& Numbers(int column) const;
  // Per docid: the column's date as yyyymmdd (0 when empty or no date).
  const ChunkedArray<std::uint32_t>& Dates(int column) const;

  // Long-text `column`'s length in characters per docid, and the average over the
  // records; read from the stored lengths, counted for records stored without.
  struct TextLengths {
    ChunkedArray<std::uint32_t> by_docid;
    double average = 0;
    std::uint64_t total = 0;  // of the records' lengths
  };
  const TextLengths& Lengths(int column) const;

  // How many records hold a long-text keyword (`key` names column and keyword), kept once
  // counted, within a bound on the bytes of the keys.
  bool KnownFrequency(const std::string& key, std::size_t* records) const;
  void RememberFrequency(const std::string& key, std::size_t records) const;

  // Makes this snapshot's per-column values from `base`'s, for the records this one adds
  // (`added`, ascending, all above base's last docid) and the ones it removes.
  void CarryColumns(const TableSnapshot& base, const std::vector<Xapian::docid>& added,
                    const std::vector<Xapian::docid>& removed);

 private:
  std::uint32_t TextLength(Xapian::docid docid, int column) const;

  mutable std::mutex cache_mutex_;
  mutable std::map<int, std::shared_ptr<const ChunkedArray<double>>> numbers_;
  mutable std::map<int, std::shared_ptr<const ChunkedArray<std::uint32_t>>> dates_;
  mutable std::map<int, std::shared_ptr<const TextLengths>> lengths_;
  mutable std::mutex frequency_mutex_;
  mutable std::unordered_map<std::string, std::size_t> frequencies_;
  mutable std::size_t frequency_bytes_ = 0;
};

// A record made ready for the index (values normalised, terms built), which can be
// done on another thread than the write.
struct PreparedRecord {
  // The columns, then the character positions of each long text, then the lengths of
  // the long texts (when there are any).
  std::vector<std::string> values;
  Xapian::Document document;
  std::string key_term;  // keyed tables: the key's term
};

// Prepares `values` (in column order) for `schema`; false + error when a key is missing
// or malformed.
bool PrepareRecord(const Schema& schema, std::vector<std::string> values, PreparedRecord* out, std::string* error);

// One write in progress: records added and removed become visible together when the
// write commits, or not at all.
class WriteSession {
 public:
  virtual ~WriteSession() = default;
  // The snapshot the write started from (the newest committed one).
  virtual const TableSnapshot& base() const = 0;
  // The writable index, for reading the base (e.g. to find records to delete).
  virtual Xapian::Database& index() = 0;
  // Adds a record (values in column order); a record with the key of an existing one
  // replaces it. False + error when the record cannot be stored.
  virtual bool Add(std::vector<std::string> values, std::string* error) = 0;
  virtual bool AddPrepared(PreparedRecord record, std::string* error) = 0;
  virtual void Remove(Xapian::docid docid) = 0;
};

// When a write compacts the record file by itself: once the dead share passes
// `dead_share` in a file of at least `min_bytes`.
struct CompactionPolicy {
  double dead_share = 0.3;
  std::uint64_t min_bytes = 8u << 20;
};

// What a compaction did.
struct CompactionReport {
  std::uint64_t records = 0;       // live records copied
  std::uint64_t bytes_before = 0;  // the record file's committed length before
  std::uint64_t bytes_after = 0;   // and after
  std::uint64_t unreadable = 0;    // records of the index that could not be read
  bool done = false;               // false when there was nothing to gain
};

// Where a compaction stands, for progress reports and for tests that stop it at a step
// as a crash would (the hook returning false stops the compaction there, leaving the
// files as they are).
enum class CompactionStep { kCopying, kFileWritten, kIndexing, kCommitted };
using CompactionHook = std::function<bool(CompactionStep step, std::uint64_t done, std::uint64_t total)>;

class Table {
 public:
  Table(std::string engine_dir, std::string name, Schema schema);

  static std::shared_ptr<Table> Open(const std::string& engine_dir, const std::string& name, std::string* error);

  const std::string& name() const { return name_; }
  const Schema& schema() const { return schema_; }
  // True when the table's folder is no longer the one this object opened: the table was
  // removed, and perhaps made anew with other columns and records.
  bool Replaced() const;
  void set_compaction(const CompactionPolicy& policy) { policy_ = policy; }

  // The newest committed snapshot and the calling thread's index at that revision.
  std::shared_ptr<const TableSnapshot> Current(Xapian::Database** db, std::string* error);

  // Runs `body` in a write session and commits what it did; nothing is kept when it
  // returns false. Waits at most `wait_ms` for another writer (of any process).
  // Returns the records added + removed, -1 with *error on failure.
  int Write(const std::function<bool(WriteSession&, std::string*)>& body, int wait_ms, std::string* error);

  // Rewrites the record file without the records no revision from now on holds, when its
  // dead share is at least `min_share`, and swaps it in with one commit. Searches go on
  // meanwhile; a crash at any point leaves the old file or the new one in use, and the
  // next write removes what is left of the other.
  bool Compact(double min_share, int wait_ms, const CompactionHook& hook, CompactionReport* report,
               std::string* error);

 private:
  // This process's write mutex and the index opened for writing (its write lock).
  struct WriteLock {
    std::unique_lock<std::mutex> own;
    std::unique_ptr<Xapian::WritableDatabase> db;
  };
  bool LockForWrite(int wait_ms, WriteLock* lock, std::string* error);
  // Removes record files of this table other than `current` (left by a crash).
  void RemoveStrayRecordFiles(const std::string& current);
  std::shared_ptr<const TableSnapshot> Build(Xapian::Database& db, std::shared_ptr<const TableSnapshot> base);
  std::shared_ptr<const TableSnapshot> BuildFull(Xapian::Database& db);
  friend class TableWriteSession;

  std::string engine_dir_;
  std::string name_;
  std::string dir_;
  Schema schema_;
  CompactionPolicy policy_;
  std::array<std::uint64_t, 3> schema_file_{};  // the schema file's identity when opened
  std::mutex mutex_;  // guards snapshots_ (never held while a snapshot is made)
  // The newest revisions' snapshots, each made once: the first reader of a revision makes
  // it, others of that revision wait for it.
  std::map<Xapian::rev, std::shared_future<std::shared_ptr<const TableSnapshot>>> snapshots_;
  std::mutex write_mutex_;  // one writer of this process at a time
};

}  // namespace lawsearch::engine
