/*
 * Loads the corpus into a Groonga database and answers the benchmark's queries from it. Import
 * builds the schema through text commands, fills the columns through the C API and then adds the
 * indexes; it must succeed before Run, which needs the open context and docs_. Run turns a query
 * into a filter string, selects the matching records into a temporary table and takes the count,
 * the occurrences or the first rows from that table. Groonga reports errors through the shared
 * context, so messages are built from ctx_.errbuf.
 */
#include "groonga_engine.h"

#include <filesystem>

namespace lawsearch::bench {
namespace {

// Makes a string literal for Groonga's script syntax. Quotes and backslashes get a backslash in
// front, since a bare quote would end the literal early: a"b becomes "a\"b".
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Reads a number by the type the value itself carries, because the type of the score column is not
// fixed here. A type outside these four counts as 0.
double NumberValue(grn_obj* value) {
  switch (value->header.domain) {
    case GRN_DB_FLOAT: return GRN_FLOAT_VALUE(value);
    case GRN_DB_INT32: return GRN_INT32_VALUE(value);
    case GRN_DB_UINT32: return GRN_UINT32_VALUE(value);
    case GRN_DB_INT64: return static_cast<double>(GRN_INT64_VALUE(value));
    default: return 0;
  }
}

}  // namespace

// The database is closed while its context is still alive; the context goes last. Both checks let
// an engine whose Import never ran, or stopped early, be destroyed.
GroongaEngine::~GroongaEngine() {
  if (db_) grn_obj_close(&ctx_, db_);
  if (ctx_open_) grn_ctx_fin(&ctx_);
}

// Sends one command and reads its output until no more is flagged. The output is dropped; success
// is judged by the context's return code.
bool GroongaEngine::Command(const std::string& command, std::string* error) {
  grn_ctx_send(&ctx_, command.data(), static_cast<unsigned int>(command.size()), 0);
  char* out = nullptr;
  unsigned int len = 0;
  int flags = 0;
  do {
    grn_ctx_recv(&ctx_, &out, &len, &flags);
  } while (flags & GRN_CTX_MORE);
  if (ctx_.rc != GRN_SUCCESS) {
    *error = "groonga: " + std::string(ctx_.errbuf) + " in: " + command;
    return false;
  }
  return true;
}

bool GroongaEngine::Import(const Corpus& corpus, std::string* error) {
  // The library is initialised once per process, by the first Import. The static keeps the result,
  // so a later engine sees the same failure instead of trying again.
  static const bool initialised = grn_init() == GRN_SUCCESS;
  if (!initialised) {
    *error = "groonga: grn_init failed";
    return false;
  }
  // Whatever dir_ held before is deleted, so that the database is created in an empty directory.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  grn_ctx_init(&ctx_, 0);
  ctx_open_ = true;
  std::string path = dir_ + "/db";
  db_ = grn_db_create(&ctx_, path.c_str(), nullptr);
  if (!db_) {
    *error = "groonga: cannot create " + path + ": " + ctx_.errbuf;
    return false;
  }
  for (const char* c : {"table_create Docs TABLE_NO_KEY",
                        "column_create Docs id COLUMN_SCALAR Int64",
                        "column_create Docs title COLUMN_SCALAR ShortText",
                        "column_create Docs text COLUMN_SCALAR LongText",
                        "column_create Docs level COLUMN_SCALAR ShortText",
                        "column_create Docs date COLUMN_SCALAR ShortText"}) {
    if (!Command(c, error)) return false;
  }
  docs_ = grn_ctx_get(&ctx_, "Docs", 4);
  grn_obj* columns[5] = {grn_obj_column(&ctx_, docs_, "id", 2), grn_obj_column(&ctx_, docs_, "title", 5),
                         grn_obj_column(&ctx_, docs_, "text", 4), grn_obj_column(&ctx_, docs_, "level", 5),
                         grn_obj_column(&ctx_, docs_, "date", 4)};
  grn_obj number, text;
  GRN_INT64_INIT(&number, 0);
  // A shallow bulk points at the caller's bytes instead of copying them. The corpus strings
  // outlive the calls below, so the long texts need no extra copy here.
  GRN_TEXT_INIT(&text, GRN_OBJ_DO_SHALLOW_COPY);
  for (size_t n = 0; n < corpus.size(); ++n) {
    const Document& d = corpus.utf8[corpus.base(n)];
    // Docs has no key, so the record is added without one. The benchmark's own number goes into
    // the id column, which is what Run returns.
    grn_id id = grn_table_add(&ctx_, docs_, nullptr, 0, nullptr);
    GRN_INT64_SET(&ctx_, &number, static_cast<int64_t>(n + 1));
    grn_obj_set_value(&ctx_, columns[0], id, &number, GRN_OBJ_SET);
    // Same order as columns[1] to columns[4]; the loop pairs fields[i] with columns[i + 1], so
    // both lists must change together.
    const std::string* fields[4] = {&d.title, &d.text, &d.level, &d.date};
    for (int i = 0; i < 4; ++i) {
      GRN_TEXT_SET(&ctx_, &text, fields[i]->data(), fields[i]->size());
      grn_obj_set_value(&ctx_, columns[i + 1], id, &text, GRN_OBJ_SET);
    }
    if (ctx_.rc != GRN_SUCCESS) {
      *error = std::string("groonga load: ") + ctx_.errbuf;
      return false;
    }
  }
  GRN_OBJ_FIN(&ctx_, &number);
  GRN_OBJ_FIN(&ctx_, &text);
  // Indexes made after the load are built in one pass (static indexing), Groonga's fastest.
  for (const char* c : {"table_create Terms TABLE_PAT_KEY ShortText --default_tokenizer TokenBigram",
                        "column_create Terms docs_title COLUMN_INDEX|WITH_POSITION Docs title",
                        "column_create Terms docs_text COLUMN_INDEX|WITH_POSITION Docs text",
                        "table_create Levels TABLE_HASH_KEY ShortText",
                        "column_create Levels docs_level COLUMN_INDEX Docs level",
                        "table_create Dates TABLE_PAT_KEY ShortText",
                        "column_create Dates docs_date COLUMN_INDEX Docs date"}) {
    if (!Command(c, error)) return false;
  }
  return true;
}

// Builds the filter from left to right. Level L, one wanted word a and one excluded word b give:
// level == "L" && text @ "a" &! text @ "b". The &! operator takes records away from what stands
// before it, so a query with excluded words needs another condition as well.
std::string GroongaEngine::Filter(const Query& q) {
  std::string f;
  auto cond = [&](const std::string& c) { f += (f.empty() ? "" : " && ") + c; };
  // The cheap conditions first (an equality and a range over small indexes), so that the
  // keyword search works on what they leave.
  if (!q.level.empty()) cond("level == " + Quoted(q.level));
  // Dates are compared as strings, which follows the calendar because they are written yyyy.mm.dd.
  if (!q.date_from.empty()) cond("date >= " + Quoted(q.date_from));
  if (!q.date_to.empty()) cond("date <= " + Quoted(q.date_to));
  for (const auto& w : q.text_all) cond("text @ " + Quoted(w));
  for (const auto& w : q.title_all) cond("title @ " + Quoted(w));
  for (const auto& w : q.text_none) f += " &! text @ " + Quoted(w);
  return f;
}

QueryResult GroongaEngine::Run(const Query& q) {
  QueryResult r;
  std::string filter = Filter(q);
  grn_obj *expr, *var;
  GRN_EXPR_CREATE_FOR_QUERY(&ctx_, docs_, expr, var);
  if (!expr || grn_expr_parse(&ctx_, expr, filter.data(), static_cast<unsigned int>(filter.size()), nullptr,
                              GRN_OP_MATCH, GRN_OP_AND, GRN_EXPR_SYNTAX_SCRIPT) != GRN_SUCCESS) {
    // The message is put together before the expression is released, while the context still holds
    // the parse error.
    r.error = "groonga: cannot parse " + filter + ": " + ctx_.errbuf;
    if (expr) grn_obj_unlink(&ctx_, expr);
    return r;
  }
  // With no result table passed in, Groonga makes a new one whose records refer to Docs. It
  // belongs to this call and is unlinked at the end.
  grn_obj* result = grn_table_select(&ctx_, docs_, expr, nullptr, GRN_OP_OR);
  if (!result) {
    r.error = "groonga: select failed: " + std::string(ctx_.errbuf);
    grn_obj_unlink(&ctx_, expr);
    return r;
  }
  r.count = grn_table_size(&ctx_, result);
  if (q.work == Work::kCountOccurrences) {
    // A match's score is the number of times the phrase occurs in the record.
    grn_obj* score = grn_obj_column(&ctx_, result, "_score", 6);
    grn_obj value;
    GRN_VOID_INIT(&value);
    double sum = 0;
    grn_table_cursor* cursor = grn_table_cursor_open(&ctx_, result, nullptr, 0, nullptr, 0, 0, -1, 0);
    for (grn_id id; (id = grn_table_cursor_next(&ctx_, cursor)) != GRN_ID_NIL;) {
      // Reading a value appends to the bulk, so it is emptied before each read; otherwise the
      // macros would still see the first record's value.
      GRN_BULK_REWIND(&value);
      grn_obj_get_value(&ctx_, score, id, &value);
      sum += NumberValue(&value);
    }
    grn_table_cursor_close(&ctx_, cursor);
    GRN_OBJ_FIN(&ctx_, &value);
    grn_obj_unlink(&ctx_, score);
    // Adding 0.5 before the cast rounds to the nearest whole number: 41.9999 gives 42, not 41.
    r.occurrences = static_cast<std::int64_t>(sum + 0.5);
  }
  if (q.work == Work::kTopByDate || q.work == Work::kTopByRelevance) {
    // A leading minus means descending. Equal dates are ordered by id, so the first rows by date
    // are the same on each run.
    const char* keys_text = q.work == Work::kTopByDate ? "-date, id" : "-_score";
    uint32_t n_keys = 0;
    grn_table_sort_key* keys = grn_table_sort_keys_parse(&ctx_, result, keys_text, -1, &n_keys);
    // The sorted table has records of result as its values, so column names looked up on it lead
    // through to the columns of Docs.
    grn_obj* sorted = grn_table_create(&ctx_, nullptr, 0, nullptr, GRN_OBJ_TABLE_NO_KEY, nullptr, result);
    grn_table_sort(&ctx_, result, 0, kTopRows, sorted, keys, static_cast<int>(n_keys));
    grn_table_sort_key_close(&ctx_, keys, n_keys);
    grn_obj* id_col = grn_obj_column(&ctx_, sorted, "id", 2);
    grn_obj* title_col = grn_obj_column(&ctx_, sorted, "title", 5);
    grn_obj* date_col = grn_obj_column(&ctx_, sorted, "date", 4);
    grn_obj value;
    GRN_VOID_INIT(&value);
    grn_table_cursor* cursor = grn_table_cursor_open(&ctx_, sorted, nullptr, 0, nullptr, 0, 0, -1, 0);
    for (grn_id id; (id = grn_table_cursor_next(&ctx_, cursor)) != GRN_ID_NIL;) {
      GRN_BULK_REWIND(&value);
      grn_obj_get_value(&ctx_, id_col, id, &value);
      r.top_ids.push_back(GRN_INT64_VALUE(&value));
      GRN_BULK_REWIND(&value);
      // The title is fetched and then dropped; the timed work thus includes reading it for the
      // rows shown.
      grn_obj_get_value(&ctx_, title_col, id, &value);
      GRN_BULK_REWIND(&value);
      grn_obj_get_value(&ctx_, date_col, id, &value);
      r.top_dates.emplace_back(GRN_TEXT_VALUE(&value), GRN_TEXT_LEN(&value));
    }
    grn_table_cursor_close(&ctx_, cursor);
    GRN_OBJ_FIN(&ctx_, &value);
    // Released in reverse order of dependence: the columns, then the sorted table, and after that
    // the result it refers to.
    grn_obj_unlink(&ctx_, id_col);
    grn_obj_unlink(&ctx_, title_col);
    grn_obj_unlink(&ctx_, date_col);
    grn_obj_unlink(&ctx_, sorted);
  }
  grn_obj_unlink(&ctx_, result);
  grn_obj_unlink(&ctx_, expr);
  return r;
}

}  // namespace lawsearch::bench
