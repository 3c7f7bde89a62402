// The full text of a record in the HTML form that the record pages, the article cut
// and the Word conversion read: the title centred, chapter and section headings as
// "zhang" paragraphs, an anchor before every article, "<br>" at line ends.
#pragma once

#include <string>
#include <string_view>

#include "update/law_text.h"

namespace lawsearch::update {

// `articles`: lines starting "第N条" get the anchor "<a name='N'></a>" (law texts; a
// case quoting an article gets none).
std::string LawTextHtml(const LawText& text, bool articles);

}  // namespace lawsearch::update
