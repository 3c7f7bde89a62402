/*
 * Splits a Db value into catalogue codes, all or nothing, and words the reason when that fails.
 */
#include "search/db_libraries.h"

#include "catalogue/catalogue.h"

namespace lawsearch::search {

std::optional<std::vector<std::string>> DbLibraries(std::string_view db) {
  std::vector<std::string> codes;
  while (!db.empty()) {
    std::size_t end = db.find(';');
    std::string_view item = db.substr(0, end);
    // The item is cut off before the checks so that skipping an empty one still moves the loop on.
    db.remove_prefix(end == std::string_view::npos ? db.size() : end + 1);
    if (item.empty()) continue;
    if (catalogue::FindLibrary(item) == nullptr) return std::nullopt;
    codes.emplace_back(item);
  }
  if (codes.empty()) return std::nullopt;
  return codes;
}

std::string DbRefusalReason(std::string_view db) {
  // True for an empty value as well as for one of semicolons alone.
  if (db.find_first_not_of(';') == std::string_view::npos) return "没有指定要检索的库。";
  return "Db中有不是本系统检索库的代码。";
}

}  // namespace lawsearch::search
