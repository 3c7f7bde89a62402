#include "engine/table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/char_positions.h"
#include "engine/date_terms.h"
#include "engine/date_value.h"
#include "engine/error_texts.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/terms.h"
#include "engine/text_lengths.h"
#include "text/ascii_case.h"
#include "text/gbk.h"
#include "text/trim.h"

namespace lawsearch::engine {
namespace {

constexpr Xapian::valueno kOffsetSlot = 0;
constexpr const char* kRecordsSizeKey = "records_size";

std::string EncodeOffset(std::uint64_t offset) {
  char b[8];
  std::memcpy(b, &offset, 8);
  return std::string(b, 8);
}

std::uint64_t DecodeOffset(const std::string& s) {
  std::uint64_t v = kNoRecord;
  if (s.size() == 8) std::memcpy(&v, s.data(), 8);
  return v;
}

void Pause(int ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// The calling thread's reader of the index at `path`.
Xapian::Database& ThreadIndex(const std::string& path) {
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
  if (text.empty() || text.size() > 40) return false;
  char buffer[48];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  char* end = nullptr;
  *value = std::strtod(buffer, &end);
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
  if (docid >= offset_by_docid.size() || offset_by_docid[docid] == kNoRecord || !records) return {};
  std::uint64_t offset = offset_by_docid[docid];
  std::string_view bytes = records->bytes();
  if (offset >= bytes.size()) return {};
  return RecordView(bytes.data() + offset, bytes.size() - offset);
}

std::string_view TableSnapshot::Positions(Xapian::docid docid, int column) const {
  return Positions(Record(docid), column);
}

std::string_view TableSnapshot::Positions(const RecordView& record, int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= schema.columns.size() ||
      schema.columns[column].type != ColumnType::kText) {
    return {};
  }
  std::uint32_t extra = static_cast<std::uint32_t>(schema.columns.size());
  for (int c = 0; c < column; ++c) extra += schema.columns[c].type == ColumnType::kText;
  return extra < record.field_count() ? record.Field(extra) : std::string_view();
}

const std::vector<double>& TableSnapshot::Numbers(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = numbers_[column];
  if (!slot) {
    slot = std::make_unique<std::vector<double>>(offset_by_docid.size(), NAN);
    for (Xapian::docid d : docids) {
      double v;
      if (ParseNumber(Field(d, column), &v)) (*slot)[d] = v;
    }
  }
  return *slot;
}

const std::vector<std::uint32_t>& TableSnapshot::Dates(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = dates_[column];
  if (!slot) {
    slot = std::make_unique<std::vector<std::uint32_t>>(offset_by_docid.size(), 0);
    for (Xapian::docid d : docids) {
      DateRange r;
      if (ParseDate(Field(d, column), &r)) (*slot)[d] = r.first;
    }
  }
  return *slot;
}

const TableSnapshot::TextLengths& TableSnapshot::Lengths(int column) const {
  std::lock_guard lock(cache_mutex_);
  auto& slot = lengths_[column];
  if (!slot) {
    slot = std::make_unique<TextLengths>();
    slot->by_docid.assign(offset_by_docid.size(), 0);
    std::size_t text_columns = 0, text_index = 0;
    for (std::size_t c = 0; c < schema.columns.size(); ++c) {
      if (schema.columns[c].type != ColumnType::kText) continue;
      if (static_cast<int>(c) == column) text_index = text_columns;
      ++text_columns;
    }
    std::uint32_t stored_at = static_cast<std::uint32_t>(schema.columns.size() + text_columns);
    std::uint64_t total = 0;
    for (Xapian::docid d : docids) {
      RecordView record = Record(d);
      std::uint32_t length;
      if (stored_at >= record.field_count() ||
          !DecodeTextLength(record.Field(stored_at), text_columns, text_index, &length)) {
        std::size_t n = text::CountChars(record.Field(column));
        length = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
      }
      slot->by_docid[d] = length;
      total += length;
    }
    if (!docids.empty()) slot->average = double(total) / double(docids.size());
  }
  return *slot;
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
  if (frequency_bytes_ + key.size() + 64 > kMaxBytes) {
    frequencies_.clear();
    frequency_bytes_ = 0;
  }
  if (frequencies_.emplace(key, records).second) frequency_bytes_ += key.size() + 64;
}

Table::Table(std::string engine_dir, std::string name, Schema schema)
    : engine_dir_(std::move(engine_dir)), name_(std::move(name)), schema_(std::move(schema)) {
  dir_ = TableDir(engine_dir_, name_);
}

std::shared_ptr<Table> Table::Open(const std::string& engine_dir, const std::string& name, std::string* error) {
  std::string path = SchemaPath(TableDir(engine_dir, name));
  std::array<std::uint64_t, 3> identity = FileIdentity(path);
  std::string text;
  Schema schema;
  if (!ReadWholeFile(path, &text) || !ParseSchema(text, &schema, error)) {
    *error = "表 " + name + " 的表结构无法读取";
    return nullptr;
  }
  auto table = std::make_shared<Table>(engine_dir, name, std::move(schema));
  table->schema_file_ = identity;
  return table;
}

bool Table::Replaced() const { return FileIdentity(SchemaPath(dir_)) != schema_file_; }

std::shared_ptr<const TableSnapshot> Table::Build(Xapian::Database& db) {
  auto snapshot = std::make_shared<TableSnapshot>();
  snapshot->name = name_;
  snapshot->schema = schema_;
  snapshot->revision = db.get_revision();
  snapshot->records = MappedFile::Open(RecordsPath(dir_));
  std::uint64_t committed = 0;
  std::string size_text = db.get_metadata(kRecordsSizeKey);
  if (!size_text.empty()) committed = std::strtoull(size_text.c_str(), nullptr, 10);
  snapshot->offset_by_docid.assign(db.get_lastdocid() + 1, kNoRecord);
  snapshot->docids.reserve(db.get_doccount());
  std::string_view bytes = snapshot->records->bytes();
  for (auto it = db.valuestream_begin(kOffsetSlot); it != db.valuestream_end(kOffsetSlot); ++it) {
    Xapian::docid d = it.get_docid();
    std::uint64_t offset = DecodeOffset(*it);
    if (d >= snapshot->offset_by_docid.size() || offset >= committed || offset >= bytes.size()) continue;
    RecordView record(bytes.data() + offset, bytes.size() - offset);
    if (!record.valid()) continue;
    snapshot->offset_by_docid[d] = offset;
    snapshot->docids.push_back(d);
  }
  return snapshot;
}

std::shared_ptr<const TableSnapshot> Table::Current(Xapian::Database** out, std::string* error) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    try {
      Xapian::Database& db = ThreadIndex(IndexPath(dir_));
      Xapian::rev revision = db.get_revision();
      std::lock_guard lock(mutex_);
      auto it = snapshots_.find(revision);
      if (it == snapshots_.end()) {
        auto snapshot = Build(db);
        it = snapshots_.emplace(revision, snapshot).first;
        while (snapshots_.size() > 2) snapshots_.erase(snapshots_.begin());
      }
      if (out) *out = &db;
      return it->second;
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
  values.resize(schema.columns.size());
  for (std::size_t c = 0; c < values.size(); ++c) {
    if (schema.columns[c].type != ColumnType::kDate || text::TrimBlanks(values[c]).empty()) continue;
    // A date that is none (2001.13.45) would be stored but never found by a date search.
    DateRange range;
    if (!ParseDate(values[c], &range)) {
      *error = error_texts::NotADate(schema.columns[c].name, values[c]);
      return false;
    }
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
    key += '\x1F';
  }
  Xapian::Document doc;
  for (std::size_t c = 0; c < values.size(); ++c) IndexValue(static_cast<int>(c), schema.columns[c].type, values[c], &doc);
  // After the columns: where the characters of each long text stand, then how many
  // characters each long text has.
  std::size_t columns = values.size();
  std::string lengths = EncodeTextLengths(schema, values);
  for (std::size_t c = 0; c < columns; ++c) {
    if (schema.columns[c].type == ColumnType::kText) values.push_back(BuildCharPositions(values[c]));
  }
  if (!lengths.empty()) values.push_back(std::move(lengths));
  if (!keys.empty()) {
    out->key_term = KeyTerm(key.size() > 240 ? key.substr(0, 240) : key);
    doc.add_boolean_term(out->key_term);
  }
  out->values = std::move(values);
  out->document = std::move(doc);
  return true;
}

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
        old.push_back(*it);
      }
      for (Xapian::docid d : old) Remove(d);
    }
    record.document.add_value(kOffsetSlot, EncodeOffset(size_ + buffer_.size()));
    EncodeRecord(record.values, &buffer_);
    db_.add_document(record.document);
    ++changes_;
    Changed();
    if (buffer_.size() >= (4u << 20)) return Flush(error);
    return true;
  }

  void Remove(Xapian::docid docid) override {
    try {
      db_.delete_document(docid);
      ++changes_;
      Changed();
    } catch (const Xapian::DocNotFoundError&) {
    }
  }

  bool Flush(std::string* error) {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      ssize_t n = ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done, size_ + done);
      if (n < 0) {
        if (errno == EINTR) continue;
        *error = "写入表 " + table_.name_ + " 的记录文件失败: " + std::strerror(errno);
        return false;
      }
      done += n;
    }
    size_ += buffer_.size();
    buffer_.clear();
    return true;
  }

  std::uint64_t size() const { return size_; }
  int changes() const { return changes_; }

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
  static constexpr int kFlushChanges = 40;

  Table& table_;
  Xapian::WritableDatabase& db_;
  std::shared_ptr<const TableSnapshot> base_;
  int fd_;
  std::uint64_t size_;
  std::string buffer_;
  int changes_ = 0;
  int unflushed_ = 0;
};

int Table::Write(const std::function<bool(WriteSession&, std::string*)>& body, int wait_ms, std::string* error) {
  int waited = 0;
  while (!write_mutex_.try_lock()) {
    if (waited >= wait_ms) {
      *error = "表 " + name_ + " 正在被另一个写操作更新，请稍后再试";
      return -1;
    }
    Pause(10);
    waited += 10;
  }
  std::lock_guard own(write_mutex_, std::adopt_lock);
  std::unique_ptr<Xapian::WritableDatabase> db;
  for (;;) {
    try {
      db = std::make_unique<Xapian::WritableDatabase>(IndexPath(dir_), Xapian::DB_OPEN);
      break;
    } catch (const Xapian::DatabaseLockError&) {
      if (waited >= wait_ms) {
        *error = "表 " + name_ + " 正在被另一个进程更新，请稍后再试";
        return -1;
      }
      Pause(20);
      waited += 20;
    } catch (const Xapian::Error& e) {
      *error = "表 " + name_ + " 无法打开以写入: " + e.get_msg();
      return -1;
    }
  }
  int fd = ::open(RecordsPath(dir_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "表 " + name_ + " 的记录文件无法打开: " + std::strerror(errno);
    return -1;
  }
  int result = -1;
  try {
    std::uint64_t committed = 0;
    std::string size_text = db->get_metadata(kRecordsSizeKey);
    if (!size_text.empty()) committed = std::strtoull(size_text.c_str(), nullptr, 10);
    // Bytes past the committed length belong to a write that never committed.
    if (::ftruncate(fd, static_cast<off_t>(committed)) != 0) {
      *error = "表 " + name_ + " 的记录文件无法整理: " + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    std::shared_ptr<const TableSnapshot> base = Current(nullptr, error);
    if (!base) {
      ::close(fd);
      return -1;
    }
    db->begin_transaction(true);
    MarkDateTerms(*db);
    TableWriteSession session(*this, *db, base, fd, committed);
    bool ok = body(session, error) && session.Flush(error);
    if (ok && ::fsync(fd) != 0) {
      *error = "表 " + name_ + " 的记录文件无法写入磁盘";
      ok = false;
    }
    if (ok) {
      db->set_metadata(kRecordsSizeKey, std::to_string(session.size()));
      db->commit_transaction();
      result = session.changes();
    } else {
      db->cancel_transaction();
    }
    db->close();
  } catch (const Xapian::Error& e) {
    *error = "更新表 " + name_ + " 失败: " + e.get_msg();
    try {
      db->cancel_transaction();
    } catch (const Xapian::Error&) {
    }
    result = -1;
  }
  ::close(fd);
  return result;
}

}  // namespace lawsearch::engine
