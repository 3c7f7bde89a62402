// Keyword-in-context passages for result lists: short pieces of a record's text around
// the places where the keywords of the search are marked (the text comes from the
// record text reader with every keyword wrapped in the highlight tags).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::search {

// Bytes looked at on either side of a hit.
inline constexpr std::size_t kPassageWindow = 300;
// Passage counts above this are taken as this.
inline constexpr int kMaxPassages = 127;

// Up to `passages` passages of `marked_text`, each "..." + left context + right context
// + " ", for the marks that start with `opening_tag`, left to right. The left context
// runs back from the mark to the last sentence mark within the window ("。", "<br>",
// "，", "、", "　", ">" in that order of preference; else from the first Chinese
// character); the right context runs from the mark to the first "。" (included) or
// "<br>", "，", "、", "　" (excluded) within the window, else to the window's end.
// A mark inside a passage already made starts no passage of its own.
//
// Every cut falls between whole GBK characters and outside tags, and a passage closes
// the <font>, <span> and <a> elements it opens and drops closing tags it has no opening
// tag for, so each passage stands as HTML of its own. Empty when `passages` is below 1
// or the text holds no mark.
std::string BuildHitSummary(std::string_view marked_text, int passages, std::string_view opening_tag);

}  // namespace lawsearch::search
