#include "search/db_libraries.h"

#include "catalogue/catalogue.h"

namespace lawsearch::search {

std::optional<std::vector<std::string>> DbLibraries(std::string_view db) {
  if (db.ends_with(';')) db.remove_suffix(1);
  if (db.empty()) return std::nullopt;
  std::vector<std::string> codes;
  for (;;) {
    std::size_t end = db.find(';');
    std::string_view item = db.substr(0, end);
    if (catalogue::FindLibrary(item) == nullptr) return std::nullopt;  // also the empty item
    codes.emplace_back(item);
    if (end == std::string_view::npos) return codes;
    db.remove_prefix(end + 1);
  }
}

}  // namespace lawsearch::search
