// The search form's preview of chl: the first five records of four groups of levels of
// authority, written as four library entries (0 to 3, all chl) of the result-list
// variables.
#pragma once

#include <string>

#include "frame/extension.h"

namespace lawsearch::search {

struct SearchFormPreview {
  std::string script;     // m_LibCount, the page-level declarations and the four lists
  bool complete = false;  // every group's search succeeded
};

// Runs the four searches; each group's result set is released once its rows are read,
// so the preview names no select id (they are written as 0). A failed group writes its
// failure line and the others are still written.
SearchFormPreview SearchFormCounts(frame::SearchExtension& ext);

}  // namespace lawsearch::search
