/*
 * Measures an engine from outside: each override wraps the same call on inner_ in a lambda and
 * hands it to Timed, which adds the elapsed time and one call to one of two sums. Arguments and
 * results pass through unchanged. The sums in time_ grow until Reset, so a caller resets before a
 * page and takes time() after it.
 */
#include "timing_engine.h"

#include <time.h>

namespace lawsearch::bench {

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500,000 ns give 2000.5. Only
  // differences between two readings mean anything.
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The return type follows from the lambda, so one template serves calls that return a value and
// calls that return nothing. Because it is deduced, this definition has to stand above the
// overrides that use it.
template <typename Call>
auto TimingEngine::Timed(bool search, Call call) {
  double start = NowMs();
  // The sums are updated in a destructor so that the return below needs no variable for the
  // result, which a void call could not fill. A call that throws is counted as well.
  struct Add {
    TimingEngine* self;
    bool search;
    double start;
    ~Add() {
      double ms = NowMs() - start;
      if (search) {
        self->time_.search_ms += ms;
        ++self->time_.searches;
      } else {
        self->time_.read_ms += ms;
        ++self->time_.reads;
      }
    }
  } add{this, search, start};
  // The result is built before add is destroyed, so the clock stops after the inner call has
  // finished.
  return call();
}

int TimingEngine::EngineInit(std::string_view directory) {
  // Capturing by reference is enough, since Timed runs the lambda before it returns.
  return Timed(false, [&] { return inner_->EngineInit(directory); });
}
engine::Handle TimingEngine::EngineConnect(std::string_view access) {
  return Timed(false, [&] { return inner_->EngineConnect(access); });
}
void TimingEngine::EngineClose(engine::Handle connection) {
  Timed(false, [&] { inner_->EngineClose(connection); });
}
// Asking for the error text after a failed search adds a read of its own.
std::string TimingEngine::EngineErrorText(int buffer_size) {
  return Timed(false, [&] { return inner_->EngineErrorText(buffer_size); });
}
int TimingEngine::ListObjects(engine::Handle connection, engine::Handle* list, engine::ObjectKind kind,
                              std::string_view table, std::string_view field) {
  return Timed(false, [&] { return inner_->ListObjects(connection, list, kind, table, field); });
}
// Walking a list costs one read per entry, besides those for ListObjects and FreeList.
int TimingEngine::GetListEntry(engine::Handle list, engine::ListEntry* entry, int index) {
  return Timed(false, [&] { return inner_->GetListEntry(list, entry, index); });
}
void TimingEngine::FreeList(engine::Handle list) {
  Timed(false, [&] { inner_->FreeList(list); });
}
// Only the search itself is charged here. A page that searches once, reads 20 fields and frees the
// result shows 1 search and 21 reads.
engine::Handle TimingEngine::Search(engine::Handle connection, engine::ResultInfo* info, std::string_view tables,
                                    std::string_view expression, std::string_view sort) {
  return Timed(true, [&] { return inner_->Search(connection, info, tables, expression, sort); });
}
engine::Handle TimingEngine::SearchCounted(engine::Handle connection, int* count, std::string_view tables,
                                           std::string_view expression) {
  return Timed(true, [&] { return inner_->SearchCounted(connection, count, tables, expression); });
}
// Counts as a search although it starts from an existing select_id, so a page that reopens a
// result shows that cost in search_ms.
int TimingEngine::ReopenResult(engine::Handle select_id, engine::ResultInfo* info, std::string* expression) {
  return Timed(true, [&] { return inner_->ReopenResult(select_id, info, expression); });
}
int TimingEngine::ResultTables(engine::Handle select_id, std::vector<std::string>* tables) {
  return Timed(false, [&] { return inner_->ResultTables(select_id, tables); });
}
void TimingEngine::FreeResult(engine::Handle result) {
  Timed(false, [&] { inner_->FreeResult(result); });
}
void TimingEngine::SetExpansion(engine::Handle connection, bool on) {
  Timed(false, [&] { inner_->SetExpansion(connection, on); });
}
bool TimingEngine::ExpansionOn(engine::Handle connection) {
  return Timed(false, [&] { return inner_->ExpansionOn(connection); });
}
int TimingEngine::PrepareHits(engine::Handle result, std::string_view field) {
  return Timed(false, [&] { return inner_->PrepareHits(result, field); });
}
int TimingEngine::GetHitInfo(engine::Handle result, engine::HitInfo* info, int record, std::string_view field) {
  return Timed(false, [&] { return inner_->GetHitInfo(result, info, record, field); });
}
// One call is one read whatever its size: two fields from each of ten rows make 20.
int TimingEngine::ReadField(engine::Handle result, std::string* out, int record, std::string_view field,
                            int max_bytes) {
  return Timed(false, [&] { return inner_->ReadField(result, out, record, field, max_bytes); });
}
// A text fetched in three parts counts as three reads.
int TimingEngine::ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                                std::int64_t offset, int max_bytes) {
  return Timed(false, [&] { return inner_->ReadFieldPart(result, out, record, field, offset, max_bytes); });
}
int TimingEngine::SetRecordFormat(engine::Handle connection, char separator, std::string_view list_separator) {
  return Timed(false, [&] { return inner_->SetRecordFormat(connection, separator, list_separator); });
}
int TimingEngine::ImportFile(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                             std::string_view file) {
  return Timed(false, [&] { return inner_->ImportFile(connection, info, table, file); });
}
// One call however many removals it carries, with its whole time in read_ms.
int TimingEngine::ImportAndRemove(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                                  std::string_view file, const std::vector<std::string>& removals, int* removed) {
  return Timed(false, [&] { return inner_->ImportAndRemove(connection, info, table, file, removals, removed); });
}
int TimingEngine::AppendRecord(engine::Handle connection, std::string_view table, std::string_view record) {
  return Timed(false, [&] { return inner_->AppendRecord(connection, table, record); });
}
// Changes to the table land in read_ms too, as does whatever passes false. A new override has to
// choose its flag, and one that searches must pass true or the split between the two sums shifts.
int TimingEngine::DeleteRecords(engine::Handle connection, std::string_view table, std::string_view expression) {
  return Timed(false, [&] { return inner_->DeleteRecords(connection, table, expression); });
}

}  // namespace lawsearch::bench
