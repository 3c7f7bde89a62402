// The built-in pieces of the Word forms: the Word XML document and its paragraph
// fragments (resources xml/124 to xml/130), the HTML document (html/132) and the list
// of signature phrases, and the filling of their markers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lawsearch::exporting {

enum class WordXmlPiece {
  kDocument = 124,        // @CONTENT@
  kEmptyParagraph = 125,  // none
  kParagraph = 126,       // @PARA@
  kAlignedParagraph = 127,  // @PARA@, @ptype@
  kSubTitle = 128,        // @TITLE_FU@
  kLongSubTitle = 129,    // @TITLE_FU@
  kMainTitle = 130,       // @TITLE_MAIN@
};

// The GBK text of a Word XML piece; empty when the binary has none.
std::string_view WordXmlTemplate(WordXmlPiece piece);

// The GBK text of the Word HTML document; empty when the binary has none.
const std::string& WordHtmlTemplate();

// The comma-separated phrases that mark the signature lines of an enacting order.
std::string_view SignerPhrases();

// `pattern` with each marker replaced by its value, in one pass over the pattern: a
// value is never searched for markers, so a document text holding "@PARA@" stays as
// it is.
std::string FillMarkers(std::string_view pattern,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> markers);

}  // namespace lawsearch::exporting
