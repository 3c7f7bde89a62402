// Masking of ID numbers in judgment texts, with two markup repairs of those texts.
#pragma once

#include <string>

namespace lawsearch::record {

// Repairs doubled quotes of the title paragraph, shortens runs of 36 full-width spaces to
// 16 and joins "<div" to a full-width space after it; then, for each ID label in turn,
// replaces the ASCII digits right after every occurrence of the label by "××××" (a
// letter after the digits, such as a final X, stays). Labels match whole characters only.
void MaskIdNumbers(std::string* text);

// The first of those repairs alone: the title paragraph's doubled quotes become single.
void RepairTitleQuotes(std::string* text);

}  // namespace lawsearch::record
