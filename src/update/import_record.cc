#include "update/import_record.h"

namespace lawsearch::update {

bool GidPrefix(const std::string& library, std::uint32_t* prefix) {
  static const std::pair<const char*, std::uint32_t> kPrefixes[] = {
      {"chl", 0x00}, {"lar", 0x01}, {"cas", 0x02}, {"fnl", 0x07},
      {"fnln", 0x07}, {"eng", 0x08}, {"art", 0x14},
  };
  for (const auto& [code, value] : kPrefixes) {
    if (library == code) {
      *prefix = value;
      return true;
    }
  }
  return false;
}

std::string GidLibrary(const std::string& library) { return library == "fnln" ? "fnl" : library; }

int CitingGroup(const std::string& library) {
  if (library == "chl") return 1;
  if (library == "lar") return 2;
  if (library == "cas") return 3;
  if (library == "fnl") return 4;
  if (library == "art") return 5;
  return 0;
}

}  // namespace lawsearch::update
