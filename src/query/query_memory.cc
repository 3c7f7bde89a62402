#include "query/query_memory.h"

#include <cstring>

#include "frame/extension.h"
#include "frame/query_params.h"
#include "text/find.h"

namespace lawsearch::query {
namespace {

constexpr std::string_view kKeyPrefix = "PreSelectId";

// The stored form holds neither separator of the memory.
std::string EncodeStored(std::string_view query) {
  return text::ReplaceAll(text::ReplaceAll(query, "=", "###"), "&", "$$$");
}

std::string DecodeStored(std::string_view stored) {
  return text::ReplaceAll(text::ReplaceAll(stored, "###", "="), "$$$", "&");
}

// The parameters remembered under `id`, restored; the caller holds the lock.
std::string ReadEntry(const std::string& memory, std::string_view id) {
  return DecodeStored(frame::GetQueryParam(std::string(kKeyPrefix).append(id), memory));
}

// Whether the memory holds an entry stored under `key` ("PreSelectId<id>="). Entries
// begin with "&", which no stored text holds and no GBK character contains, so a byte
// search for "&" + key finds exactly the entries; memmem skips through the megabyte the
// memory may hold several times faster than a character-by-character find.
bool HoldsEntry(const std::string& memory, std::string_view key) {
  const std::string entry = std::string("&").append(key);
  return memmem(memory.data(), memory.size(), entry.data(), entry.size()) != nullptr;
}

}  // namespace

QueryMemory QueryMemoryOf(frame::SearchExtension& ext) {
  return {ext.m_toolkit.m_strQueryMemory, ext.m_lock};
}

std::string RememberQuery(QueryMemory memory, std::string_view query, std::string_view select_id) {
  const std::string earlier = frame::GetQueryParam(kKeyPrefix, query);
  std::string result(query);

  std::lock_guard<std::mutex> guard(memory.lock);
  if (earlier.size() > 1) result.append("&").append(ReadEntry(memory.text, earlier));
  if (select_id.empty()) return result;

  // Only the key followed by "=" is cut, so PreSelectId550= survives storing id 55.
  const std::string key = std::string(kKeyPrefix).append(select_id).append("=");
  if (HoldsEntry(memory.text, key)) memory.text = text::ReplaceAll(memory.text, key, "");
  if (memory.text.size() > kQueryMemoryLimit) memory.text.clear();
  memory.text.append("&").append(key).append(EncodeStored(result));
  return result;
}

std::string RememberQuery(frame::SearchExtension& ext, std::string_view query,
                          std::string_view select_id) {
  return RememberQuery(QueryMemoryOf(ext), query, select_id);
}

}  // namespace lawsearch::query
