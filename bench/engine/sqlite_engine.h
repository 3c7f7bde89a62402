// SQLite FTS5 as a peer: a plain table of the records and an external-content FTS5 index
// (trigram tokenizer) over title and text.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "corpus.h"
#include "query_mix.h"

namespace lawsearch::bench {

class SqliteEngine : public BenchEngine {
 public:
  explicit SqliteEngine(std::string path) : path_(std::move(path)) {}
  ~SqliteEngine() override;
  std::string Name() const override { return "sqlite"; }
  bool Import(const Corpus& corpus, std::string* error) override;
  QueryResult Run(const Query& query) override;
  std::string ImportNote() const override { return note_; }

  // The SQL a query becomes (for the README and for checking by hand).
  static std::string Sql(const Query& query);

 private:
  bool Exec(const char* sql, std::string* error);
  // Maps the whole database file (and says how much of it SQLite agreed to map).
  void MapDatabase();
  // The statement of `sql`, prepared on first use and kept; nullptr on failure.
  sqlite3_stmt* Prepared(const std::string& sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
  std::string note_;
};

}  // namespace lawsearch::bench
