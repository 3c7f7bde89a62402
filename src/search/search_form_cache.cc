/*
 * Keeps one search form preview in the extension object and rebuilds it when it is too old. The
 * lock guards the stored text and its time, but is not held while counting.
 */
#include "search/search_form_cache.h"

#include <cstdint>
#include <mutex>

#include "search/search_form_counts.h"

namespace lawsearch::search {

bool PreviewExpired(std::time_t built, std::time_t now) {
  constexpr std::uint64_t kHour = 3600;
  constexpr std::uint64_t kHoursKept = 24;
  // Unsigned, so that no pair of times overflows.
  const auto a = static_cast<std::uint64_t>(now), b = static_cast<std::uint64_t>(built);
  // The distance is taken either way, so a clock set far back also expires the preview.
  const std::uint64_t span = now >= built ? a - b : b - a;
  // Whole hours are compared: 89999 seconds give 24 and stay, 90000 give 25 and expire.
  return span / kHour > kHoursKept;
}

std::string CachedSearchFormPreview(frame::SearchExtension& ext, const Clock& clock) {
  {
    const std::time_t now = clock();
    std::lock_guard<std::mutex> lock(ext.m_lock);
    if (PreviewExpired(ext.m_tSearchFormCache, now)) ext.m_strSearchFormCache.clear();
    if (!ext.m_strSearchFormCache.empty()) return ext.m_strSearchFormCache;
  }
  SearchFormPreview preview = SearchFormCounts(ext);
  // An incomplete preview is returned but not stored, so the next request counts again.
  if (preview.complete) {
    const std::time_t done = clock();
    std::lock_guard<std::mutex> lock(ext.m_lock);
    // Another request may have stored its preview meanwhile; that one stays.
    if (ext.m_strSearchFormCache.empty()) {
      ext.m_strSearchFormCache = preview.script;
      ext.m_tSearchFormCache = done;
    }
  }
  return preview.script;
}

}  // namespace lawsearch::search
