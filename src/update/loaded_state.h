// What the last import loaded into each library: per record its Gid and a digest of
// its data-file text. A re-import sends the engine only records that are new, changed,
// or missing from the table, so importing the same files again writes nothing.
//
// File format (one entry a line): library TAB gid TAB digest (16 hex digits). Replaced
// whole and durably (engine::ReplaceFile). A record changed in the table by other means under
// the same Gid and with a digest unchanged here is not reloaded (make-package drops the
// digests of the records its packages replace); deleting the file makes the next import
// load everything.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lawsearch::update {

// 64-bit FNV-1a of `text`.
std::uint64_t TextDigest(std::string_view text);

class LoadedState {
 public:
  using Digests = std::map<std::uint32_t, std::uint64_t>;
  // A missing file is an empty state; a malformed one too (everything reloads).
  void Load(const std::string& path);
  bool Save(const std::string& path, std::string* error) const;
  Digests& library(const std::string& code) { return libraries_[code]; }

 private:
  std::map<std::string, Digests> libraries_;
};

}  // namespace lawsearch::update
