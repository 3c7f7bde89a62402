// Joining the conditions of a result list's expression.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// `first` + " and " + `second`; either alone when the other is empty.
std::string AndExpressions(std::string_view first, std::string_view second);

}  // namespace lawsearch::search
