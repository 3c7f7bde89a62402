/*
 * Loads the corpus into a SQLite table, builds a trigram FTS5 index over it and answers each query
 * with one SQL statement. Import must come first: it opens the connection, registers the
 * occurrences function, fills the table, builds the index and then maps the file. Run turns a
 * query into SQL text, fetches the statement kept for that text and reads its rows into a
 * QueryResult. The connection and the kept statements live until the destructor.
 */
#include "sqlite_engine.h"

#include <cstdio>
#include <filesystem>

#include "charset.h"

namespace lawsearch::bench {
namespace {

// occurrences(fts): phrase instances of the MATCH expression in the current row, in the
// columns its filters name.
void Occurrences(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* ctx, int, sqlite3_value**) {
  int n = 0;
  if (api->xInstCount(fts, &n) != SQLITE_OK) {
    sqlite3_result_error(ctx, "xInstCount failed", -1);
    return;
  }
  sqlite3_result_int(ctx, n);
}

bool RegisterOccurrences(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) != SQLITE_OK) return false;
  // FTS5 hands out its API by writing the address through this bound pointer. The type string must
  // match exactly; otherwise api stays null and the check below fails.
  sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
  sqlite3_step(st);
  sqlite3_finalize(st);
  return api && api->xCreateFunction(api, "occurrences", nullptr, Occurrences, nullptr) == SQLITE_OK;
}

// Wraps s in quotes and doubles each quote inside it, so that a"b becomes "a""b". Sql() applies it
// twice: double quotes around a keyword for FTS5, then single quotes around the whole MATCH
// expression for SQL.
std::string Quoted(const std::string& s, char quote) {
  std::string out(1, quote);
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

// Keywords of three characters or more go to MATCH (trigram index); shorter ones are a
// LIKE, with a unary plus so that the trigram tokenizer does not take it over (it returns
// no rows for a LIKE pattern under three characters).
bool Indexed(const std::string& word) { return Utf8Length(word) >= 3; }

}  // namespace

SqliteEngine::~SqliteEngine() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  for (auto& [sql, st] : statements_) sqlite3_finalize(st);
  if (db_) sqlite3_close(db_);
}

// The map owns the statement, so callers reset it and never finalize it. A failed prepare is not
// stored and is tried again on the next call.
sqlite3_stmt* SqliteEngine::Prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                         nullptr) != SQLITE_OK) {
    return nullptr;
  }
  statements_.emplace(sql, st);
  return st;
}

void SqliteEngine::MapDatabase() {
  std::error_code ec;
  auto bytes = std::filesystem::file_size(path_, ec);
  if (ec) bytes = 0;
  // Room for the whole file and some growth; SQLite caps it at its build's maximum.
  long long wanted = static_cast<long long>(bytes) + (bytes / 4) + (64ll << 20);
  // A file of 1,000,000,000 bytes asks for 1,317,108,864: itself, a quarter more and 64 MiB.
  std::string pragma = "PRAGMA mmap_size=" + std::to_string(wanted);
  std::string error;
  long long granted = -1;
  sqlite3_stmt* st = nullptr;
  // The value is read back because SQLite may grant less than was asked. If that fails, granted
  // stays -1 and the note does not say CAPPED.
  if (Exec(pragma.c_str(), &error) && sqlite3_prepare_v2(db_, "PRAGMA mmap_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    granted = sqlite3_column_int64(st, 0);
  }
  sqlite3_finalize(st);
  char note[160];
  std::snprintf(note, sizeof note, "(optimize after rebuild; database %.0f MB, mmap_size %.0f MB%s)", bytes / 1e6,
                granted / 1e6, granted >= 0 && granted < static_cast<long long>(bytes) ? ", CAPPED: part read" : "");
  note_ = note;
}

bool SqliteEngine::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = std::string("sqlite: ") + (message ? message : "error") + " in: " + sql;
  sqlite3_free(message);
  return false;
}

bool SqliteEngine::Import(const Corpus& corpus, std::string* error) {
  std::filesystem::remove(path_);
  if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
    *error = "sqlite: cannot open " + path_;
    return false;
  }
  // A function belongs to one connection, so it is registered on the one that will run the
  // queries.
  if (!RegisterOccurrences(db_)) {
    *error = "sqlite: cannot register the occurrences function";
    return false;
  }
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-262144;"
            "CREATE TABLE docs(id INTEGER PRIMARY KEY, title TEXT, text TEXT, level TEXT, date TEXT);"
            "CREATE VIRTUAL TABLE fts USING fts5(title, text, level UNINDEXED, date UNINDEXED,"
            " content='docs', content_rowid='id', tokenize='trigram');"
            "BEGIN;",
            error)) {
    return false;
  }
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO docs VALUES(?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr);
  for (size_t n = 0; n < corpus.size(); ++n) {
    const Document& d = corpus.utf8[corpus.base(n)];
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(n + 1));
    // SQLITE_STATIC makes SQLite read the corpus strings in place; they stay put while the row is
    // stepped.
    sqlite3_bind_text(insert, 2, d.title.data(), static_cast<int>(d.title.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, d.text.data(), static_cast<int>(d.text.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, d.level.data(), static_cast<int>(d.level.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, d.date.data(), static_cast<int>(d.date.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      *error = std::string("sqlite insert: ") + sqlite3_errmsg(db_);
      sqlite3_finalize(insert);
      return false;
    }
    // A statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // Building the index in one pass after the load is the fastest way to fill it; 'optimize'
  // then merges its segments into one, the form queries read fastest.
  if (!Exec("INSERT INTO fts(fts) VALUES('rebuild');"
            "INSERT INTO fts(fts) VALUES('optimize');"
            "CREATE INDEX docs_level_date ON docs(level, date);"
            "COMMIT; ANALYZE; PRAGMA wal_checkpoint(TRUNCATE);",
            error)) {
    return false;
  }
  // Runs after the checkpoint, which moved the WAL into the main file, so that the file size
  // covers the whole database.
  MapDatabase();
  return true;
}

std::string SqliteEngine::Sql(const Query& q) {
  std::string match;
  std::string where;
  auto cond = [&](const std::string& c) { where += (where.empty() ? " WHERE " : " AND ") + c; };
  for (const auto& w : q.title_all) {
    if (Indexed(w)) match += (match.empty() ? "" : " AND ") + std::string("title : ") + Quoted(w, '"');
  }
  for (const auto& w : q.text_all) {
    if (Indexed(w)) match += (match.empty() ? "" : " AND ") + std::string("text : ") + Quoted(w, '"');
  }
  // Decided before the excluded keywords are added: NOT in FTS5 takes two operands, so an
  // expression cannot consist of exclusions alone.
  bool use_fts = !match.empty();
  for (const auto& w : q.text_none) {
    if (Indexed(w) && use_fts) match += " NOT text : " + Quoted(w, '"');
  }
  // Without any MATCH keyword the plain table answers (and its index on level and date).
  std::string from = use_fts ? " FROM fts" : " FROM docs";
  // For Q3 this gives: WHERE fts MATCH 'text : "人民检察院"'.
  if (use_fts) cond("fts MATCH " + Quoted(match, '\''));
  if (!q.level.empty()) cond("level = " + Quoted(q.level, '\''));
  if (!q.date_from.empty()) cond("date >= " + Quoted(q.date_from, '\''));
  if (!q.date_to.empty()) cond("date <= " + Quoted(q.date_to, '\''));
  for (const auto& w : q.title_all) {
    if (!Indexed(w)) cond("+title LIKE " + Quoted("%" + w + "%", '\''));
  }
  for (const auto& w : q.text_all) {
    if (!Indexed(w)) cond("+text LIKE " + Quoted("%" + w + "%", '\''));
  }
  for (const auto& w : q.text_none) {
    // Takes the excluded keywords that MATCH did not: the short ones, and the long ones too when
    // the plain table answers.
    if (!Indexed(w) || !use_fts) cond("NOT +text LIKE " + Quoted("%" + w + "%", '\''));
  }
  std::string id = use_fts ? "rowid" : "id";
  switch (q.work) {
    case Work::kCount:
      return "SELECT count(*)" + from + where;
    case Work::kCountOccurrences:
      // Auxiliary functions cannot stand inside an aggregate: rows counted and summed here.
      return "SELECT occurrences(fts)" + from + where;
    case Work::kTopByDate:
      // The window count is worked out before LIMIT applies, so each of the 20 rows or fewer
      // carries the total number of matches.
      return "SELECT count(*) OVER (), " + id + ", title, date" + from + where +
             " ORDER BY date DESC, " + id + " LIMIT 20";
    case Work::kTopByRelevance:
      // bm25 gives better matches lower values, hence the ascending order. It works only on the
      // FTS table, so a relevance query needs a positive keyword of three characters or more.
      return "SELECT count(*) OVER (), id, title, date FROM (SELECT " + id +
             " AS id, title, date, bm25(fts) AS score" + from + where + ") ORDER BY score LIMIT 20";
  }
  return {};
}

QueryResult SqliteEngine::Run(const Query& q) {
  QueryResult r;
  std::string sql = Sql(q);
  sqlite3_stmt* st = Prepared(sql);
  if (!st) {
    r.error = std::string("sqlite: ") + sqlite3_errmsg(db_) + " in: " + sql;
    return r;
  }
  int rc;
  r.count = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (q.work == Work::kCount) {
      r.count = sqlite3_column_int64(st, 0);
      continue;
    }
    if (q.work == Work::kCountOccurrences) {
      // occurrences starts at -1, so the first row replaces it instead of adding to it. Rows with
      // 2 and 3 hits give 2, then 5, with a count of 2.
      r.occurrences = (r.count == 0 ? 0 : r.occurrences) + sqlite3_column_int64(st, 0);
      ++r.count;
      continue;
    }
    r.count = sqlite3_column_int64(st, 0);
    r.top_ids.push_back(sqlite3_column_int64(st, 1));
    // Fetched only so that the title is really read, as the work demands.
    const unsigned char* title = sqlite3_column_text(st, 2);
    const unsigned char* date = sqlite3_column_text(st, 3);
    (void)title;
    r.top_dates.emplace_back(date ? reinterpret_cast<const char*>(date) : "");
  }
  // Without rows the loop never set it, and -1 would mean that occurrences were not asked for.
  if (q.work == Work::kCountOccurrences && r.count == 0) r.occurrences = 0;
  if (rc != SQLITE_DONE) r.error = std::string("sqlite: ") + sqlite3_errmsg(db_);
  // Ends the read and leaves the kept statement ready for its next run; the error text has been
  // copied by then.
  sqlite3_reset(st);
  return r;
}

}  // namespace lawsearch::bench
