// The stored form of one record in a table's record file: a header with the field
// lengths, then the field values (GBK, as loaded), in column order.
//   u32 body length | u32 field count | u32 length of each field | field bytes
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::engine {

// Appends the stored form of `fields` to *out.
void EncodeRecord(const std::vector<std::string>& fields, std::string* out);

// A view of a stored record; the bytes stay owned by the record file mapping.
class RecordView {
 public:
  RecordView() = default;
  // `data` points at a record's first byte, `available` bytes of the mapping follow it.
  RecordView(const char* data, std::size_t available);
  bool valid() const { return data_ != nullptr; }
  std::uint32_t field_count() const { return count_; }
  std::string_view Field(std::uint32_t index) const;
  std::size_t size() const { return size_; }  // bytes of the whole record

 private:
  const char* data_ = nullptr;
  std::uint32_t count_ = 0;
  std::size_t size_ = 0;
};

}  // namespace lawsearch::engine
