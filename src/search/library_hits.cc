#include "search/library_hits.h"

#include <algorithm>

#include "engine/result_guard.h"
#include "frame/page_script.h"

namespace lawsearch::search {
namespace {

constexpr int kCountPageSize = 20;

std::string CountObject(std::string_view library, std::int32_t records, std::int32_t keys) {
  return "{name:\"" + frame::EscapeScriptString(library) + "\", totalrec: " + std::to_string(records) +
         ", totalkey: " + std::to_string(keys) + ", pagesize:" + std::to_string(kCountPageSize) +
         ", pageno: 0, reccount: " + std::to_string(std::min(records, kCountPageSize)) + "}";
}

}  // namespace

std::string CountLibraryHits(const frame::EngineConnection& connection, std::string_view library,
                             std::string_view expression) {
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle set = engine.Search(connection.m_hConnection, &info, library, expression, "");
  engine::ResultGuard release(engine, set);
  if (set == 0) return ZeroLibraryHits(library);
  return CountObject(library, info.records, info.keys);
}

std::string ZeroLibraryHits(std::string_view library) { return CountObject(library, 0, 0); }

}  // namespace lawsearch::search
