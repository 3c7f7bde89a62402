// The rows of the link table (library alf) for one article of one law: every row links
// the article to a record that cites it, with the citing record's category bits and the
// number of references the row carries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/extension.h"

namespace lawsearch::links {

inline constexpr std::string_view kLinkLibrary = "alf";

struct LinkRow {
  std::int64_t tiao = 0;
  std::uint32_t gid = 0;  // the citing record; its top byte names its library
  std::int64_t subkm = 0;
  std::int64_t ci = 0;
};

// The rows matching `expression`, in the order of `sort`. False, with the engine's error
// text in *error, when the search fails. The result set is released before returning.
bool SearchLinkRows(const frame::EngineConnection& connection, std::string_view expression, std::string_view sort,
                    std::vector<LinkRow>* rows, std::string* error);

// Distinct citing records and link rows (sum of Ci) of one category.
struct CategoryCount {
  std::int64_t totalrec = 0;
  std::int64_t totalkey = 0;
};

// The nine categories of the page: laws by the bits 1, 2, 4, 8, 16 of SubKm, then the
// libraries lar, cas, fnl and art by the top byte of the citing Gid.
inline constexpr std::size_t kCategoryCount = 9;
struct CategoryLine {
  std::string_view name;
  int subkm;
};
inline constexpr std::array<CategoryLine, kCategoryCount> kCategories{{
    {"chl", 1}, {"chl", 2}, {"chl", 3}, {"chl", 4}, {"chl", 5}, {"lar", 0}, {"cas", 0}, {"fnl", 0}, {"art", 0}}};

// The counts of the rows of article `tiao` among `rows`; false when no row is of it.
// A citing record counts once per category however many rows it has.
bool CountCategories(const std::vector<LinkRow>& rows, std::int64_t tiao,
                     std::array<CategoryCount, kCategoryCount>* counts);

}  // namespace lawsearch::links
