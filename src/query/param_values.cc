/*
 * Gathers the non-empty values of a repeated parameter into one comma-separated text by scanning
 * the raw query for its key.
 */
#include "query/param_values.h"

namespace lawsearch::query {

std::string CollectParamValues(std::string_view name, std::string_view query) {
  if (name.empty() || query.empty()) return {};
  std::string text;
  // With a leading "&" the first parameter matches too, while BD never matches inside ALBD=.
  if (query.front() != '&') text.push_back('&');
  text.append(query);
  const std::string key = "&" + std::string(name) + "=";

  std::string out;
  for (std::size_t pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos)) {
    const std::size_t start = pos + key.size();
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      if (!out.empty()) out.push_back(',');
      out.append(text, start, end - start);
    }
    // This "&" also opens the next key, so it must stay searchable.
    pos = end;
  }
  return out;
}

}  // namespace lawsearch::query
