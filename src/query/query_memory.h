// The query memory: the query string of every search kept under its select id, so that
// a request refining that search (PreSelectId=<id>) recovers the earlier parameters.
//
// The memory is one text of entries "&PreSelectId<id>=<stored query>", where the stored
// query has every "=" written as "###" and every "&" as "$$$". Entries are only
// appended; storing an id again cuts the old entry's key out (its stored text stays,
// unreachable). Past 1,024,000 bytes the memory is emptied before the next entry.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace lawsearch::frame {
class SearchExtension;
}

namespace lawsearch::query {

// Length above which the memory is emptied before an entry is added.
inline constexpr std::size_t kQueryMemoryLimit = 1024000;

// The memory text and the lock that guards it (both owned elsewhere).
struct QueryMemory {
  std::string& text;
  std::mutex& lock;
};

// The extension's memory (its toolkit's text, guarded by the extension's lock).
QueryMemory QueryMemoryOf(frame::SearchExtension& ext);

// `query` extended by "&" + the parameters remembered for the search it names with
// PreSelectId (an id of one character, such as "0", names none). With a non-empty
// `select_id`, the extended query is also stored under that id. Thread-safe.
std::string RememberQuery(QueryMemory memory, std::string_view query, std::string_view select_id);
std::string RememberQuery(frame::SearchExtension& ext, std::string_view query,
                          std::string_view select_id);

}  // namespace lawsearch::query
