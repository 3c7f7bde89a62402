/*
 * Rewrites a table's records file so that it holds only the live records, then switches the index
 * to it in one Xapian transaction. The write lock is held from before the copying until after the
 * commit. Until that commit the index still names the old file, so a stop before it leaves the
 * table's records as they were. The hook is called along the way and stops the work by returning
 * false. CompactTable finds the table in the registry and runs the same method on it.
 */
#include "engine/compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/error_texts.h"
#include "engine/layout.h"
#include "engine/registry.h"
#include "engine/snapshot_delta.h"
#include "engine/table_metadata.h"

namespace lawsearch::engine {
namespace {

// Goes on after a short write or an interruption; any other error, or a write of zero bytes,
// fails.
bool WriteAllAt(int fd, const std::string& data, std::uint64_t at) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the creation or removal of a file in `dir` durable, which syncing the file itself does not
// ensure.
bool SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// True with report->done false means that there was too little to gain. A stop by the hook before
// the commit gives false without an error text being set for it.
bool Table::Compact(double min_share, int wait_ms, const CompactionHook& hook, CompactionReport* report,
                    std::string* error) {
  *report = CompactionReport{};
  auto go_on = [&](CompactionStep step, std::uint64_t done, std::uint64_t total) {
    return !hook || hook(step, done, total);
  };
  WriteLock lock;
  if (!LockForWrite(wait_ms, &lock, error)) return false;
  Xapian::WritableDatabase& db = *lock.db;
  std::string new_path;
  int fd = -1;
  try {
    std::string old_file = CommittedFile(db);
    RemoveStrayRecordFiles(old_file);
    // The snapshot of the revision the index is at: no one else commits while this holds
    // the write lock.
    std::shared_ptr<const TableSnapshot> base = Current(nullptr, error);
    if (!base) return false;
    // Offsets from a snapshot of another revision would be written over places the index has
    // recorded since.
    if (base->revision != db.get_revision()) {
      *error = "表 " + name_ + " 的索引与快照不一致，请重试";
      return false;
    }
    // Both sizes start out equal, so a run that changes nothing reports no gain.
    report->bytes_before = report->bytes_after = base->records_size;
    report->unreadable = base->unreadable;
    report->records = base->docids.size();
    if (base->records_size == 0 || base->live_bytes >= base->records_size || base->DeadShare() < min_share) {
      return true;
    }
    std::string generation_text = db.get_metadata(kRecordsGenerationKey);
    // No stored generation counts as 0, so the first compaction makes generation 1. The number
    // advances only with the commit: a run after an interrupted one uses it again, and O_TRUNC
    // below empties a leftover file of that name.
    unsigned long long generation =
        (generation_text.empty() ? 0 : std::strtoull(generation_text.c_str(), nullptr, 10)) + 1;
    std::string new_file = CompactedRecordsFile(generation);
    new_path = RecordsPath(dir_, new_file);
    fd = ::open(new_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      *error = "表 " + name_ + " 的新记录文件无法创建: " + std::strerror(errno);
      return false;
    }
    // The live records in docid order, into the new file.
    const std::size_t total = base->docids.size();
    // offsets[i] is the new place of the record of docids[i].
    std::vector<std::uint64_t> offsets(total);
    std::string_view bytes = base->records->bytes();
    std::string buffer;
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < total; ++i) {
      Xapian::docid d = base->docids[i];
      std::uint64_t from = base->offset_by_docid[d];
      RecordView record = base->Record(d);
      // The place counts what is written plus what waits in the buffer: with 4,194,304 bytes
      // written and 100 waiting, the record starts at 4,194,404.
      offsets[i] = written + buffer.size();
      buffer.append(bytes.substr(from, record.size()));
      if (buffer.size() >= (4u << 20) || i + 1 == total) {
        if (!WriteAllAt(fd, buffer, written)) {
          *error = "写入表 " + name_ + " 的新记录文件失败: " + std::strerror(errno);
          ::close(fd);
          ::unlink(new_path.c_str());
          return false;
        }
        written += buffer.size();
        buffer.clear();
      }
      if ((i & 4095) == 0 && !go_on(CompactionStep::kCopying, i, total)) {
        ::close(fd);
        return false;
      }
    }
    // File and directory entry have to be on disk before the commit, or a crash could leave the
    // index naming a file that is missing or incomplete.
    if (::fsync(fd) != 0 || !SyncDirectory(dir_)) {
      *error = "表 " + name_ + " 的新记录文件无法写入磁盘";
      ::close(fd);
      ::unlink(new_path.c_str());
      return false;
    }
    ::close(fd);
    // Keeps the catch block from closing the descriptor a second time.
    fd = -1;
    if (!go_on(CompactionStep::kFileWritten, total, total)) return false;

    // One commit puts the new file in use: every record's new place, and its name and length.
    std::vector<Xapian::docid> indexed;
    // The docids are collected first because the loop below rewrites the very values this stream
    // walks.
    indexed.reserve(db.get_doccount());
    for (auto it = db.valuestream_begin(kOffsetSlot); it != db.valuestream_end(kOffsetSlot); ++it) {
      indexed.push_back(it.get_docid());
    }
    db.begin_transaction(true);
    std::size_t i = 0;
    // Both lists ascend, so `i` only moves forward. With snapshot docids 2 and 5 and indexed
    // docids 2, 3 and 5, documents 2 and 5 get their new offsets and 3 gets kNoRecord.
    for (std::size_t n = 0; n < indexed.size(); ++n) {
      Xapian::docid d = indexed[n];
      while (i < total && base->docids[i] < d) ++i;
      // A record that could not be read keeps no place in the new file.
      std::uint64_t offset = i < total && base->docids[i] == d ? offsets[i] : kNoRecord;
      Xapian::Document document = db.get_document(d);
      document.add_value(kOffsetSlot, EncodeOffset(offset));
      db.replace_document(d, document);
      if ((n & 4095) == 0 && !go_on(CompactionStep::kIndexing, n, indexed.size())) {
        db.cancel_transaction();
        return false;
      }
    }
    db.set_metadata(kRecordsFileKey, new_file);
    db.set_metadata(kRecordsSizeKey, std::to_string(written));
    db.set_metadata(kRecordsGenerationKey, std::to_string(generation));
    SnapshotDelta delta;
    // Read before the commit, so that the delta names the revision it starts from.
    delta.base = db.get_revision();
    delta.base_last = db.get_lastdocid();
    delta.rewrite = true;
    StoreDelta(db, delta);
    db.commit_transaction();
    // An empty path tells the catch block to leave the file alone.
    new_path.clear();  // in use from here on
    db.close();
    report->bytes_after = written;
    report->done = true;
    // The switch is committed, so a stop here still counts as success; only the old file stays
    // behind.
    if (!go_on(CompactionStep::kCommitted, total, total)) return true;
    // Snapshots that map the old file keep it until they go.
    ::unlink(RecordsPath(dir_, old_file).c_str());
    SyncDirectory(dir_);
  } catch (const Xapian::Error& e) {
    *error = "整理表 " + name_ + " 的记录文件失败: " + e.get_msg();
    if (fd >= 0) ::close(fd);
    if (!new_path.empty()) {
      try {
        // Throws when no transaction is open, as after an error while copying; that is ignored so
        // that the new file is still removed.
        db.cancel_transaction();
      } catch (const Xapian::Error&) {
      }
      ::unlink(new_path.c_str());
    }
    return report->done;
  }
  // The compaction has already succeeded, so the lock is given up before the snapshot is asked for
  // again, and a failure there is not reported.
  lock.db.reset();
  lock.own.unlock();
  std::string unused;
  Current(nullptr, &unused);
  return true;
}

bool CompactTable(const std::string& engine_dir, std::string_view table, const CompactionHook& hook,
                  CompactionReport* report, std::string* error, double min_share, int wait_ms) {
  // A view gets the same answer as an unknown table. The table is opened under the registry's name
  // for it, not the caller's.
  Registry registry = ReadRegistry(engine_dir);
  const RegistryEntry* entry = registry.Find(table);
  if (!entry || entry->view()) {
    *error = error_texts::TableMissing(table);
    return false;
  }
  std::shared_ptr<Table> t = Table::Open(engine_dir, entry->name, error);
  if (!t) return false;
  return t->Compact(min_share, wait_ms, hook, report, error);
}

}  // namespace lawsearch::engine
