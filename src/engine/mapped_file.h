// A read-only memory map of a file's first bytes, unmapped when the last user lets go.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lawsearch::engine {

class MappedFile {
 public:
  // Maps the whole file as it is now; an empty or missing file maps nothing.
  static std::shared_ptr<const MappedFile> Open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }
  // Lets the memory of the whole pages from byte `from` (where the last call stopped) to
  // byte `end` go, for a reader that is done with them; they are read again from the file
  // when touched. Returns where the pages let go end, the `from` of the next call.
  std::size_t Release(std::size_t from, std::size_t end) const;

 private:
  MappedFile() = default;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace lawsearch::engine
