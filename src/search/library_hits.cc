/*
 * Searches one library only for its totals and formats them as a count object, without reading a
 * record.
 */
#include "search/library_hits.h"

#include <algorithm>

#include "engine/result_guard.h"
#include "search/result_variables.h"

namespace lawsearch::search {
namespace {

constexpr int kCountPageSize = 20;

std::string CountObject(std::string_view library, std::int32_t records, std::int32_t keys) {
  // The last value is the record count of the first page: 57 records give 20, and 5 give 5.
  return StatisticsObject(library, records, keys, kCountPageSize, 0, std::min(records, kCountPageSize));
}

}  // namespace

std::string CountLibraryHits(const frame::EngineConnection& connection, std::string_view library,
                             std::string_view expression) {
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle set = engine.Search(connection.m_hConnection, &info, library, expression, "");
  // Created before the check below so that both returns leave the release to the guard.
  engine::ResultGuard release(engine, set);
  if (set == 0) return CountObject(library, 0, 0);
  return CountObject(library, info.records, info.keys);
}

}  // namespace lawsearch::search
