// What the last import loaded into each library: per record its Gid and a digest of
// its data-file text. A re-import sends the engine only records that are new, changed,
// or missing from the table, so importing the same files again writes nothing.
//
// File format (one entry a line): library TAB gid TAB digest (16 hex digits). Replaced
// whole and durably (engine::ReplaceFile). A record changed in the table by other means (an update
// package) under the same Gid and with a digest unchanged here is not reloaded; deleting
// the file makes the next import load everything; a loaded package forgets the digests of
// the tables it changed (ForgetLoadedState).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  void Forget(const std::string& code) { libraries_.erase(code); }

 private:
  std::map<std::string, Digests> libraries_;
};

// Forgets what the last import loaded into `libraries`, in the state file at `path` when
// there is one, so that the next import compares their records afresh; the file is
// removed when it cannot be rewritten.
void ForgetLoadedState(const std::string& path, const std::vector<std::string>& libraries);

}  // namespace lawsearch::update
