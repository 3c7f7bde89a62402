// The list of cited titles that no imported law carries (<setup>/import/
// unresolved_citations.txt, UTF-8), so that an administrator sees which laws the
// installation lacks: one title a line with its count and the first record citing it.
#pragma once

#include <string>
#include <vector>

#include "update/table_builder.h"

namespace lawsearch::update {

// The list's text: a comment line naming the columns, then one line per title, the
// columns separated by tabs: title, citations, then the first citing record's library,
// Gid and title.
std::string UnresolvedCitationsText(const std::vector<UnresolvedCitation>& unresolved);

}  // namespace lawsearch::update
