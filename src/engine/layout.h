// Where things live in an engine directory.
//   <dir>/system/access.hash   the access string's salted digest
//   <dir>/system/synonyms.txt  synonym groups for search-term expansion
//   <dir>/tables.txt           the table registry
//   <dir>/<table>/schema.txt   the table's columns (GBK, NAME:TYPE[:key])
//   <dir>/<table>/xapian/      the table's index (a Xapian database)
//   <dir>/<table>/records.dat  the stored records, appended only; a compaction writes
//                              records-<generation>.dat, and the index's metadata names
//                              the file in use
#pragma once

#include <string>

namespace lawsearch::engine {

inline std::string AccessHashPath(const std::string& dir) { return dir + "/system/access.hash"; }
inline std::string SynonymsPath(const std::string& dir) { return dir + "/system/synonyms.txt"; }
inline std::string TableDir(const std::string& dir, const std::string& table) { return dir + "/" + table; }
inline std::string SchemaPath(const std::string& table_dir) { return table_dir + "/schema.txt"; }
inline std::string IndexPath(const std::string& table_dir) { return table_dir + "/xapian"; }
inline constexpr const char* kFirstRecordsFile = "records.dat";
inline std::string RecordsPath(const std::string& table_dir) { return table_dir + "/" + kFirstRecordsFile; }
inline std::string RecordsPath(const std::string& table_dir, const std::string& file) {
  return table_dir + "/" + file;
}
inline std::string CompactedRecordsFile(unsigned long long generation) {
  return "records-" + std::to_string(generation) + ".dat";
}
// True for the names a record file of a table may have.
inline bool IsRecordsFile(const std::string& name) {
  return name == kFirstRecordsFile || (name.rfind("records-", 0) == 0 && name.size() > 12 &&
                                       name.compare(name.size() - 4, 4, ".dat") == 0);
}

}  // namespace lawsearch::engine
