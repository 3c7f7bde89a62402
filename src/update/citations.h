// Citations of law articles in a text: 《title》第X条, with the article lists that
// follow one title (《…》第十七条、第十八条), and the lookup of a cited title among the
// imported laws, with or without the leading 中华人民共和国, whatever brackets mark a
// title inside it (〈〉, ＜＞, <> or 《》), or by a short name, to its newest version.
#pragma once

#include <cstdint>
#include <set>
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

// The title a citation is matched by: without blanks around it, the marks of an inner
// title (〈〉, ＜＞, <>) written 《》, and 中华人民共和国 left out at the start and at the
// start of an inner title.
std::string TitleKey(std::string_view title);

// Groups of names that mean the same (GBK), as the lines of the synonyms file.
using NameGroups = std::vector<std::vector<std::string>>;

// The imported laws by title key; for each key the newest version wins.
class LawTitleIndex {
 public:
  struct Law {
    std::uint32_t gid = 0;
    std::string title;
    std::string date;  // orders versions; the later one is newer
  };
  void Add(std::string_view title, std::uint32_t gid, std::string_view date);
  // After every law is added: the names of `groups` that no law carries as its title
  // (short names such as 民诉法) are looked up by the other names of their groups, and
  // name the law those give when they give exactly one.
  void AddShortNames(const NameGroups& groups);
  // The newest law cited as `title`; nullptr when none was imported.
  const Law* Find(std::string_view title) const;

 private:
  std::unordered_map<std::string, Law> laws_;
  std::unordered_map<std::string, std::string> short_names_;  // key of a short name → key of its law
};

}  // namespace lawsearch::update
