// The full-text engine's operations, as the rest of the system calls them.
//
// Handles are 32-bit. 0 (and, where said, a negative value) means failure; the text of
// the last failure of the calling thread is EngineErrorText(). Every operation accepts
// any handle value: an unknown or freed handle is a failure, never a crash.
// All texts are GBK bytes. An Engine is safe to call from many threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::engine {

using Handle = std::int32_t;

// What ListObjects lists.
enum class ObjectKind : int { kTables = 16, kFields = 17 };

// The description of a result set (16 bytes in the original: words 1 to 4).
struct ResultInfo {
  std::int32_t word1 = 0;
  std::int32_t word2 = 0;
  std::int32_t records = 0;  // word 3: records found (totalrec)
  std::int32_t keys = 0;     // word 4: occurrences of the positive keywords (totalkey)
};

// One entry of a list made by ListObjects.
struct ListEntry {
  std::string name;     // table or field name
  std::int32_t number = 0;  // tables: the record count
  std::string members;  // view tables: member tables, comma-separated; else empty
};

struct HitInfo {
  std::int32_t hits = 0;  // keyword hits in the field asked for
};

class Engine {
 public:
  virtual ~Engine() = default;

  // Opens the engine directory. Negative = failure.
  virtual int EngineInit(std::string_view directory) = 0;
  // Checks the 12-character access string against the engine directory's. 0 = failure.
  virtual Handle EngineConnect(std::string_view access) = 0;
  virtual void EngineClose(Handle connection) = 0;
  // The calling thread's last error (or the process's last connection-level error when
  // the thread has none), cut to fit a buffer of `buffer_size` bytes with its terminator.
  virtual std::string EngineErrorText(int buffer_size) = 0;

  // Lists tables ("*" or a name) or the fields of `table`. Entry count, negative = failure.
  virtual int ListObjects(Handle connection, Handle* list, ObjectKind kind, std::string_view table,
                          std::string_view field) = 0;
  // 0 = success, negative = no such list or index.
  virtual int GetListEntry(Handle list, ListEntry* entry, int index) = 0;
  virtual void FreeList(Handle list) = 0;

  // Searches `tables` (a table or a view) for `expression`, ordered by `sort`
  // ("-col,+col", "RELEVANCE" or empty for insertion order). Returns the result set
  // (its select id, positive), 0 = failure.
  virtual Handle Search(Handle connection, ResultInfo* info, std::string_view tables,
                        std::string_view expression, std::string_view sort) = 0;
  // As Search, reporting only the record count.
  virtual Handle SearchCounted(Handle connection, int* count, std::string_view tables,
                               std::string_view expression) = 0;
  // Reopens an open result set by select id: its description and its whole expression.
  // Negative = gone.
  virtual int ReopenResult(Handle select_id, ResultInfo* info, std::string* expression) = 0;
  // The tables an open result set was searched in, in search order: the table searched,
  // or the member tables of a view or list. Pages use it to tell a set's library from the
  // one a request names. Negative = gone.
  virtual int ResultTables(Handle select_id, std::vector<std::string>* tables) = 0;
  virtual void FreeResult(Handle result) = 0;
  // Synonym expansion for the following searches of the calling thread.
  virtual void SetExpansion(Handle connection, bool on) = 0;
  // Whether synonym expansion is on for the calling thread's searches on `connection`.
  virtual bool ExpansionOn(Handle connection) = 0;

  // Called once before GetHitInfo on `field`. Negative = failure.
  virtual int PrepareHits(Handle result, std::string_view field) = 0;
  // Keyword hits in `field` of record `record` (from 0). Negative = failure.
  virtual int GetHitInfo(Handle result, HitInfo* info, int record, std::string_view field) = 0;
  // Reads at most `max_bytes` of `field` of record `record` (from 0) into *out.
  // Byte count, negative = error.
  virtual int ReadField(Handle result, std::string* out, int record, std::string_view field,
                        int max_bytes = 1023) = 0;
  // Reads at most `max_bytes` of `field` starting at byte `offset`. Bytes read, 0 = end,
  // negative = error.
  virtual int ReadFieldPart(Handle result, std::string* out, int record, std::string_view field,
                            std::int64_t offset, int max_bytes = 1023) = 0;

  // Record text format for AppendRecord and DeleteRecords: the byte between fields
  // ('\n' or 0) and the list separator ("," or empty). Negative = failure.
  virtual int SetRecordFormat(Handle connection, char separator, std::string_view list_separator) = 0;
  // Loads a data file into `table`. Records loaded, negative = failure.
  virtual int ImportFile(Handle connection, ResultInfo* info, std::string_view table,
                         std::string_view file) = 0;
  // Loads a data file into `table` and removes the records stored before it that match
  // one of the expressions `removals`, in one write: all of it is kept, or none of it.
  // An empty `file` loads nothing. Records loaded, negative = failure; *removed (when
  // given) the records removed.
  virtual int ImportAndRemove(Handle connection, ResultInfo* info, std::string_view table, std::string_view file,
                              const std::vector<std::string>& removals, int* removed) = 0;
  // Appends one record ("name=value" fields in the set format). Above 0 = success.
  virtual int AppendRecord(Handle connection, std::string_view table, std::string_view record) = 0;
  // Deletes the records matching `expression`. Records removed, negative = failure.
  virtual int DeleteRecords(Handle connection, std::string_view table, std::string_view expression) = 0;
};

}  // namespace lawsearch::engine
