// The form echo m_PreSearchFieldValue: the value of every search field of a library for
// the current step of a refinement, including the values inherited from earlier steps
// through the query memory, for the search form to show again.
#pragma once

#include <string>
#include <string_view>

#include "query/query_memory.h"

namespace lawsearch::query {

// The script text "var m_PreSearchFieldValue =new Array(...);" with one entry per
// search field of `library` (with its txt_ companion for list kinds and its b/e bounds
// for dates), then orderby (a number), ALBD for fnln and PageSize ("20" by default).
// Values come from `query` extended by the remembered earlier steps.
std::string EchoFormValues(QueryMemory memory, std::string_view library, std::string_view query);
std::string EchoFormValues(frame::SearchExtension& ext, std::string_view library,
                           std::string_view query);

}  // namespace lawsearch::query
