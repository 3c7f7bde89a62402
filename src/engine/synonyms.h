// The synonym table of an engine directory (system/synonyms.txt, GBK): one group of
// synonyms per line, separated by commas; a line starting with '#' is a comment.
// Re-read when the file changes.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lawsearch::engine {

class Synonyms {
 public:
  // The groups of the file at `path` as it is now.
  std::shared_ptr<const std::map<std::string, std::vector<std::string>>> Load(const std::string& path);

 private:
  std::mutex mutex_;
  std::string path_;
  long long size_ = -1;
  std::timespec mtime_{};
  std::shared_ptr<const std::map<std::string, std::vector<std::string>>> groups_;
};

}  // namespace lawsearch::engine
