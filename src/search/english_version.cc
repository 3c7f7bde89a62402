/*
 * Finds a law's English record by querying the eng library, and passes the answer through
 * GidLiteral so that an unusable value becomes "0".
 */
#include "search/english_version.h"

#include "record/field_readers.h"
#include "search/gid_literal.h"

namespace lawsearch::search {

std::string EnglishVersionGid(const frame::EngineConnection& connection, std::string_view library,
                              std::string_view gid) {
  if (library != "chl" || gid == "0") return "0";
  return GidLiteral(record::ReadFieldByQuery(connection, "中文标志=" + std::string(gid), "eng", "gid"));
}

}  // namespace lawsearch::search
