/*
 * Writes records as length-prefixed fields and reads them back in place, without copying. Numbers
 * go through memcpy in the host's byte order, so a record may start at any address.
 */
#include "engine/record_codec.h"

namespace lawsearch::engine {
namespace {

void PutU32(std::uint32_t v, std::string* out) {
  char b[4];
  std::memcpy(b, &v, 4);
  out->append(b, 4);
}

std::uint32_t GetU32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

void EncodeRecord(const std::vector<std::string>& fields, std::string* out) {
  // The body length leaves out its own 4 bytes: the fields ab and c give 4 + 8 + 3 = 15, in a
  // record of 19 bytes.
  std::size_t body = 4 + 4 * fields.size();
  for (const std::string& f : fields) body += f.size();
  PutU32(static_cast<std::uint32_t>(body), out);
  PutU32(static_cast<std::uint32_t>(fields.size()), out);
  for (const std::string& f : fields) PutU32(static_cast<std::uint32_t>(f.size()), out);
  for (const std::string& f : fields) out->append(f);
}

RecordView::RecordView(const char* data, std::size_t available) {
  if (available < 8) return;
  std::uint32_t body = GetU32(data);
  std::uint32_t count = GetU32(data + 4);
  // The length table must lie within the available bytes before the loop below reads it; the
  // 64-bit sums cannot wrap round.
  if (body + 4ull > available || count > 4096 || 4ull + 4ull * count > body) return;
  std::uint64_t total = 4 + 4ull * count;
  for (std::uint32_t i = 0; i < count; ++i) total += GetU32(data + 8 + 4 * i);
  if (total != body) return;
  data_ = data;
  count_ = count;
  size_ = body + 4;
}

std::string_view RecordView::Field(std::uint32_t index) const {
  if (!data_ || index >= count_) return {};
  const char* lengths = data_ + 8;
  std::size_t start = 8 + 4ull * count_;
  for (std::uint32_t i = 0; i < index; ++i) start += GetU32(lengths + 4 * i);
  return std::string_view(data_ + start, GetU32(lengths + 4 * index));
}

}  // namespace lawsearch::engine
