// One article of a law text: law texts carry the anchor "<a name='N'>" before every
// article and chapter headings as "<p class='zhang' align=center>" paragraphs.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::record {

// The stretch of `law_text` from the anchor of article `article` up to the next article
// anchor or chapter heading, whichever comes first. The last article runs to the end of
// the text, without a trailing block introduced by ten full-width spaces (a signature),
// and ends at the line end ("<br>") after its last non-ASCII character. Empty when
// `article` is not positive or the text has no anchor for it. Cuts fall on whole
// characters only.
std::string CutArticle(std::string_view law_text, int article);

}  // namespace lawsearch::record
