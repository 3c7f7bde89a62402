// Searching, result sets, hit counts and field reads of the engine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/error_texts.h"
#include "engine/evaluator.h"
#include "engine/expression.h"
#include "engine/law_engine.h"
#include "engine/law_engine_impl.h"
#include "engine/layout.h"
#include "engine/sort_order.h"
#include "text/gbk.h"

namespace lawsearch::engine {

// Runs one parsed expression against each table in turn and collects the matches in a single
// result set. A record is stored as the index of its table snapshot plus its docid, so the set
// holds on to the snapshots for later field reads.
std::shared_ptr<ResultSet> LawEngine::RunSearch(Handle connection, std::string_view tables,
                                                std::string_view expression, std::string_view sort, bool count_keys,
                                                std::string* error) {
  // CheckConnection has already set the thread's text, but OpenSearch sets it again from *error,
  // so the text has to be in both places.
  if (!CheckConnection(connection, nullptr)) {
    *error = error_texts::kBadConnection;
    return nullptr;
  }
  std::unique_ptr<ExprNode> tree = ParseExpression(expression, error);
  if (!tree) return nullptr;
  std::vector<std::shared_ptr<Table>> members;
  if (!impl_->ResolveTables(Directory(), tables, &members, error)) return nullptr;
  std::shared_ptr<const SynonymMap> synonyms;
  if (impl_->ExpansionOn(connection)) synonyms = impl_->synonyms.Load(SynonymsPath(Directory()));
  SortOrder order = ParseSortOrder(sort);

  auto set = std::make_shared<ResultSet>();
  set->expression = std::string(expression);
  std::uint64_t keys = 0;
  std::vector<double> scores;
  std::string missing_everywhere;
  int members_with_columns = 0;
  for (std::size_t m = 0; m < members.size(); ++m) {
    bool done = false;
    // Up to three tries per table, each with a newly fetched snapshot, because a write can
    // overtake the reader. The snapshot goes into the set just before its records, which keeps
    // their member index right.
    for (int attempt = 0; attempt < 3 && !done; ++attempt) {
      Xapian::Database* db = nullptr;
      std::shared_ptr<const TableSnapshot> snapshot = members[m]->Current(&db, error);
      if (!snapshot) return nullptr;
      try {
        Evaluator evaluator(*snapshot, *db, synonyms.get(), count_keys || order.relevance, order.relevance);
        std::string missing;
        if (!evaluator.Compile(*tree, expression, error, &missing) || !error->empty()) return nullptr;
        // A table without the column does not fail the search by itself. The first missing name is
        // remembered and becomes an error below only when no table could take the whole
        // expression: searching A and B for a column that only B has succeeds.
        if (!missing.empty()) {
          if (missing_everywhere.empty()) missing_everywhere = missing;
        } else {
          ++members_with_columns;
        }
        DocList docs = evaluator.Run();
        if (count_keys) keys += evaluator.CountKeys(docs);
        if (order.relevance) {
          // Scores go in the same order as the records added below, since SortRecords takes both.
          // Without relevance order the vector stays empty.
          std::vector<double> s = evaluator.Scores(docs);
          scores.insert(scores.end(), s.begin(), s.end());
        }
        // The first table that yields keywords supplies them for the whole set; GetHitInfo counts
        // with them later.
        if (set->keywords.empty()) set->keywords = evaluator.Keywords();
        set->members.push_back(snapshot);
        for (Xapian::docid d : docs) set->records.push_back({static_cast<std::uint32_t>(set->members.size() - 1), d});
        done = true;
      } catch (const Xapian::DatabaseModifiedError&) {
        // A write replaced blocks this reader needed: read the new revision.
        continue;
      }
    }
    if (!done) {
      *error = "表正在频繁更新，检索未能完成，请稍后再试";
      return nullptr;
    }
  }
  if (members_with_columns == 0 && !missing_everywhere.empty()) {
    *error = error_texts::UnknownColumnInExpression(missing_everywhere);
    return nullptr;
  }
  SortRecords(order, scores, set.get());
  set->info.records = static_cast<std::int32_t>(std::min<std::size_t>(set->records.size(), 0x7FFFFFFF));
  set->info.keys = static_cast<std::int32_t>(std::min<std::uint64_t>(keys, 0x7FFFFFFF));
  return set;
}

// Gives both search methods one place that turns errors and exceptions into a text and handle 0.
// info is written only once a set exists, and before that set is moved into the cache.
Handle LawEngine::OpenSearch(Handle connection, std::string_view tables, std::string_view expression,
                             std::string_view sort, bool count_keys, ResultInfo* info) {
  std::string error;
  try {
    auto set = RunSearch(connection, tables, expression, sort, count_keys, &error);
    if (!set) {
      Fail(error);
      return 0;
    }
    if (info) *info = set->info;
    return impl_->results.Add(std::move(set));
  } catch (...) {
    Fail("检索失败: " + error_texts::CurrentExceptionMessage());
  }
  return 0;
}

Handle LawEngine::Search(Handle connection, ResultInfo* info, std::string_view tables, std::string_view expression,
                         std::string_view sort) {
  return OpenSearch(connection, tables, expression, sort, true, info);
}

// Asks for no key count and passes an empty sort order. count is written only when the search
// succeeded.
Handle LawEngine::SearchCounted(Handle connection, int* count, std::string_view tables, std::string_view expression) {
  ResultInfo info;
  Handle result = OpenSearch(connection, tables, expression, "", false, &info);
  if (result != 0 && count) *count = info.records;
  return result;
}

int LawEngine::ReopenResult(Handle select_id, ResultInfo* info, std::string* expression) {
  auto set = impl_->results.Get(select_id);
  if (!set) return Fail(error_texts::kResultGone);
  if (info) *info = set->info;
  if (expression) *expression = set->expression;
  return 0;
}

int LawEngine::ResultTables(Handle select_id, std::vector<std::string>* tables) {
  auto set = impl_->results.Get(select_id);
  if (!set) return Fail(error_texts::kResultGone);
  if (tables) {
    tables->clear();
    for (const auto& member : set->members) tables->push_back(member->name);
  }
  return 0;
}

void LawEngine::FreeResult(Handle result) { impl_->results.Remove(result); }

void LawEngine::SetExpansion(Handle connection, bool on) {
  if (!CheckConnection(connection, nullptr)) return;
  impl_->SetExpansion(connection, on);
}

bool LawEngine::ExpansionOn(Handle connection) { return impl_->ExpansionOn(connection); }

// Counts nothing: it only confirms that at least one table of the set has the column. GetHitInfo
// does the counting, one record at a time.
int LawEngine::PrepareHits(Handle result, std::string_view field) {
  auto set = impl_->results.Get(result);
  if (!set) return Fail(error_texts::kResultGone);
  for (const auto& member : set->members) {
    if (member->schema.Find(field) >= 0) return 0;
  }
  if (set->members.empty()) return 0;
  return Fail("列 " + std::string(field) + " 不存在");
}

int LawEngine::GetHitInfo(Handle result, HitInfo* info, int record, std::string_view field) {
  auto set = impl_->results.Get(result);
  if (!set) return Fail(error_texts::kResultGone);
  std::string_view value;
  if (!set->Field(record, field, &value)) return Fail(error_texts::kBadRecordOrColumn);
  std::uint32_t hits = CountHits(set->keywords, field, value);
  if (info) info->hits = static_cast<std::int32_t>(std::min<std::uint32_t>(hits, 0x7FFFFFFF));
  return 0;
}

int LawEngine::ReadField(Handle result, std::string* out, int record, std::string_view field, int max_bytes) {
  return ReadFieldPart(result, out, record, field, 0, max_bytes);
}

// Copies at most max_bytes starting at offset and returns the number copied; 0 means the offset is
// at or past the end, or max_bytes is 0. For a 10-byte ASCII value, offset 8 with 100 bytes gives
// the last 2.
int LawEngine::ReadFieldPart(Handle result, std::string* out, int record, std::string_view field,
                             std::int64_t offset, int max_bytes) {
  if (out) out->clear();
  auto set = impl_->results.Get(result);
  if (!set) return Fail(error_texts::kResultGone);
  std::string_view value;
  if (!set->Field(record, field, &value)) return Fail(error_texts::kBadRecordOrColumn);
  // Negative values are refused before the casts to unsigned types, where they would become huge.
  if (offset < 0 || max_bytes < 0) return Fail("读取位置无效");
  if (static_cast<std::uint64_t>(offset) >= value.size()) return 0;
  std::string_view part = text::CutToChars(value.substr(offset), static_cast<std::size_t>(max_bytes));
  // When not even one whole character fits, one byte is returned instead of none, so a caller that
  // advances by the result still moves on: a two-byte character read with max_bytes 1 comes out as
  // two single bytes.
  if (part.empty() && max_bytes > 0) part = value.substr(offset, 1);  // a lone byte that fits nowhere else
  if (out) out->assign(part);
  return static_cast<int>(part.size());
}

}  // namespace lawsearch::engine
