/*
 * Loads a synonym file into a map from each folded word to the other words of its groups, and
 * keeps the map until the path, size or modification time differs. Loads are serialised by the
 * mutex.
 */
#include "engine/synonyms.h"

#include <sys/stat.h>

#include "engine/files.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {

std::shared_ptr<const std::map<std::string, std::vector<std::string>>> Synonyms::Load(const std::string& path) {
  struct stat st;
  // The state is taken before the file is read, so a change made during the reading shows up as a
  // difference on the next call.
  bool exists = ::stat(path.c_str(), &st) == 0;
  std::lock_guard lock(mutex_);
  if (groups_ && path == path_ &&
      (exists ? (st.st_size == size_ && st.st_mtim.tv_sec == mtime_.tv_sec && st.st_mtim.tv_nsec == mtime_.tv_nsec)
              : size_ == -1)) {
    return groups_;
  }
  // A fresh map is built each time; callers still holding the previous one keep it unchanged.
  auto groups = std::make_shared<std::map<std::string, std::vector<std::string>>>();
  std::string text;
  if (exists && ReadWholeFile(path, &text)) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      // A line starting with '#' is a comment.
      std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] == '#') continue;
      std::vector<std::string> words;
      std::size_t start = 0;
      while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) comma = line.size();
        std::string w = line.substr(start, comma - start);
        while (!w.empty() && (w.back() == ' ' || w.back() == '\r' || w.back() == '\t')) w.pop_back();
        while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.erase(0, 1);
        if (!w.empty()) words.push_back(text::FoldCase(w));
        start = comma + 1;
      }
      if (words.size() < 2) continue;
      // The line a,b,c gives a the words b and c, b the words a and c, and c the words a and b. A
      // word on several lines gathers the words of all of them.
      for (const std::string& w : words) {
        auto& group = (*groups)[w];
        for (const std::string& other : words) {
          if (other != w) group.push_back(other);
        }
      }
    }
  }
  path_ = path;
  // A size of -1 records that there was no file, so its absence is remembered too.
  size_ = exists ? st.st_size : -1;
  if (exists) mtime_ = st.st_mtim;
  groups_ = groups;
  return groups_;
}

}  // namespace lawsearch::engine
