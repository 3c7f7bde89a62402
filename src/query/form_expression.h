// A search form's parameters to the engine expression for one library: one condition
// per filled-in field of the library's search field table, joined by " and ". The
// engine's "or" binds tighter than "and", so each field's condition stays whole.
#pragma once

#include <string>
#include <string_view>

#include "query/keyword_folding.h"

namespace lawsearch::query {

// The expression for library `library` over the decoded `query`: the non-empty
// BuildFieldCondition of every search field, in field order, joined by " and ". Empty
// when no field has a value or the catalogue has no fields for the library. `folding`
// as BuildFieldCondition takes it.
std::string BuildFormExpression(std::string_view library, std::string_view query,
                                const KeywordFolding& folding = {});

// The library's fixed extra condition: (全文=%评析%) AND (终审日期<2002) for ping, none
// for every other library.
std::string_view LibraryCondition(std::string_view library);

// `expression` with the library's extra condition: the condition alone for an empty
// expression, else appended with " and " in every case, so that nothing the expression
// holds (a copy of the condition under an "or", say) can lift the restriction.
std::string AddLibraryCondition(std::string_view expression, std::string_view library);

}  // namespace lawsearch::query
