// The result pages' name for the script-number form of a Gid, which lives in text/.
#pragma once

#include "text/gid_literal.h"

namespace lawsearch::search {

using text::GidLiteral;
using text::GidValue;

}  // namespace lawsearch::search
