/*
 * Answers shard requests with engine calls. Open has to succeed before Run, which searches over
 * the connection Open made. RequestFor builds the request from a query, and Run reports a failed
 * search in the answer's error field.
 */
#include "table_search.h"

#include <cstdlib>

#include "charset.h"
#include "engine/new_engine.h"
#include "engine/result_guard.h"
#include "lawsearch_engine.h"

namespace lawsearch::bench {

TableSearch::~TableSearch() {
  if (engine_ && connection_) engine_->EngineClose(connection_);
}

std::string TableSearch::LastError() { return GbkToUtf8(engine_->EngineErrorText(1024)); }

bool TableSearch::Open(const std::string& dir, std::string* error) {
  engine_ = engine::NewEngine();
  // The order matters: the connection is tried only after EngineInit succeeded, and a handle of 0
  // means there is none, which the destructor checks too.
  if (engine_->EngineInit(LawsearchEngineDirectory(dir)) < 0 ||
      (connection_ = engine_->EngineConnect(LawsearchAccess())) == 0) {
    *error = "cannot open the engine directory under " + dir + ": " + LastError();
    return false;
  }
  return true;
}

ShardAnswer TableSearch::Run(const ShardRequest& r) {
  ShardAnswer a;
  // A plain count needs no rows or sort, so it takes the counting search; the other kinds need the
  // full one.
  if (r.work == 'c') {
    int count = 0;
    engine::Handle result = engine_->SearchCounted(connection_, &count, LawsearchTable(), r.expression);
    engine::ResultGuard release(*engine_, result);
    if (result == 0) {
      a.error = LastError();
      return a;
    }
    a.count = count;
    return a;
  }
  engine::ResultInfo info;
  engine::Handle result = engine_->Search(connection_, &info, LawsearchTable(), r.expression, r.sort);
  engine::ResultGuard release(*engine_, result);
  // The error text is fetched before the guard's destructor runs on return.
  if (result == 0) {
    a.error = LastError();
    return a;
  }
  a.count = info.records;
  if (r.work == 'o') a.occurrences = info.keys;
  if (r.work == 'r') {
    std::string key, date;
    // Stops at the smaller limit: 57 records give 20 rows, 3 records give 3.
    for (int i = 0; i < kShardRows && i < info.records; ++i) {
      if (engine_->ReadField(result, &key, i, LawsearchKeyColumn()) < 0 ||
          engine_->ReadField(result, &date, i, LawsearchDateColumn()) < 0) {
        // Rows read so far stay in the answer, but EncodeAnswer sends just the error.
        a.error = "ReadField failed: " + LastError();
        return a;
      }
      a.rows.push_back({std::atoll(key.c_str()), date});
    }
  }
  return a;
}

ShardRequest RequestFor(const Query& q) {
  ShardRequest r;
  r.work = q.work == Work::kCount ? 'c' : q.work == Work::kCountOccurrences ? 'o' : 'r';
  r.sort = LawsearchSort(q);
  r.expression = LawsearchExpression(q);
  return r;
}

}  // namespace lawsearch::bench
