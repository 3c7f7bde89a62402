// Citations of law articles in a text: 《title》第X条, with the article lists that
// follow one title (《…》第十七条、第十八条), and the lookup of a cited title among the
// imported laws, with or without the leading 中华人民共和国, to its newest version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lawsearch::update {

struct Citation {
  std::string title;  // the text between 《 and 》 (GBK)
  long article = 0;
};

// Every citation in `text`, in order; one title cited with several articles gives one
// citation per article.
std::vector<Citation> FindCitations(std::string_view text);

// The title a citation is matched by: without a leading 中华人民共和国 and blanks.
std::string TitleKey(std::string_view title);

// The imported laws by title key; for each key the newest version wins.
class LawTitleIndex {
 public:
  struct Law {
    std::uint32_t gid = 0;
    std::string title;
    std::string date;  // orders versions; the later one is newer
  };
  void Add(std::string_view title, std::uint32_t gid, std::string_view date);
  // The newest law cited as `title`; nullptr when none was imported.
  const Law* Find(std::string_view title) const;

 private:
  std::unordered_map<std::string, Law> laws_;
};

}  // namespace lawsearch::update
