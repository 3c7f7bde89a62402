// What a table keeps in its index besides the records' terms: each document's place in
// the record file (value slot 0), and in the metadata the record file in use and its
// committed length.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xapian.h>

#include "engine/layout.h"

namespace lawsearch::engine {

inline constexpr Xapian::valueno kOffsetSlot = 0;
inline constexpr const char* kRecordsSizeKey = "records_size";
inline constexpr const char* kRecordsFileKey = "records_file";
inline constexpr const char* kRecordsGenerationKey = "records_generation";

inline std::string EncodeOffset(std::uint64_t offset) {
  char b[8];
  std::memcpy(b, &offset, 8);
  return std::string(b, 8);
}

// The offset stored in a value, or ~0 when it holds none.
inline std::uint64_t DecodeOffset(const std::string& s) {
  std::uint64_t v = ~0ull;
  if (s.size() == 8) std::memcpy(&v, s.data(), 8);
  return v;
}

inline std::uint64_t CommittedSize(const Xapian::Database& db) {
  std::string text = db.get_metadata(kRecordsSizeKey);
  return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 10);
}

// The name of the record file in use (the first one for tables never compacted).
inline std::string CommittedFile(const Xapian::Database& db) {
  std::string name = db.get_metadata(kRecordsFileKey);
  return IsRecordsFile(name) ? name : std::string(kFirstRecordsFile);
}

}  // namespace lawsearch::engine
