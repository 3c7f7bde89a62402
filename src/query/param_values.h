// Repeated request parameters, such as the multi-select ALBD of the case search.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::query {

// Every non-empty value of the parameter `name` in `query`, in order, joined by ",":
// ALBD over Db=fnln&ALBD=1&ALBD=&ALBD=3 gives 1,3. Empty when `name` or `query` is.
std::string CollectParamValues(std::string_view name, std::string_view query);

}  // namespace lawsearch::query
