// The Word 2003 XML form of a document text.
#include <string>

#include "export/word_conversion.h"
#include "export/markup_text.h"
#include "export/word_layout.h"
#include "export/word_resources.h"
#include "export/xml_text.h"

namespace lawsearch::exporting {

namespace {

// Sub-titles longer than this are justified instead of centred.
constexpr std::size_t kShortSubTitle = 100;

// The comparison is exact and case-sensitive, and an empty value gives false.
bool IsWordAlignment(std::string_view value) {
  return value == "left" || value == "right" || value == "center" || value == "both";
}

// Each override fills one XML template and appends it to `out`. XmlText runs last, just before a
// marker is filled, so the indent and the cleaned text are escaped together.
class XmlSink : public WordSink {
 public:
  void MainTitle(std::string_view text) override {
    out += FillMarkers(WordXmlTemplate(WordXmlPiece::kMainTitle), {{"@TITLE_MAIN@", XmlText(PlainText(text))}});
  }
  void SubTitle(std::string_view text, bool first) override {
    // The size counts bytes, so 100 bytes, or fifty two-byte characters, are still centred and 101
    // are not. `first` matters only past this branch.
    if (text.size() <= kShortSubTitle) {
      out += FillMarkers(WordXmlTemplate(WordXmlPiece::kSubTitle), {{"@TITLE_FU@", XmlText(PlainText(text))}});
      return;
    }
    // Only the first of the long sub-titles gets the indent of two full-width spaces.
    std::string indented = first ? "　　" + std::string(text) : std::string(text);
    out += FillMarkers(WordXmlTemplate(WordXmlPiece::kLongSubTitle), {{"@TITLE_FU@", XmlText(PlainText(indented))}});
  }
  void TitleEnd() override { out += WordXmlTemplate(WordXmlPiece::kEmptyParagraph); }
  void PieceBreak() override { out += "\r\n"; }
  void Paragraph(std::string_view text, std::string_view inherited, std::string_view own) override {
    // A block alignment Word does not know is left out; the paragraph's own one counts.
    std::string_view alignment = IsWordAlignment(inherited) ? inherited : own;
    // With "justify" inherited and "center" as its own, the paragraph is centred; with no own
    // value it becomes a plain one. Only the plain form gets the two-space indent.
    if (alignment.empty()) {
      out += FillMarkers(WordXmlTemplate(WordXmlPiece::kParagraph), {{"@PARA@", XmlText("　　" + PlainText(text))}});
    } else {
      out += FillMarkers(WordXmlTemplate(WordXmlPiece::kAlignedParagraph),
                         {{"@PARA@", XmlText(PlainText(text))}, {"@ptype@", XmlText(alignment)}});
    }
    out += "\r\n";
  }
  bool ReadsParagraphBlocks() const override { return true; }
  bool MarksEnactingBlock() const override { return false; }
};

}  // namespace

std::string WordXmlDocument(std::string_view text, const std::string& filter_path) {
  XmlSink sink;
  RenderedWordText rendered = RenderWordText(text, filter_path, SignerPhrases(), sink);
  // The content goes in without XmlText, since its pieces are already XML and a second escaping
  // would turn their tags into visible text.
  return FillMarkers(WordXmlTemplate(WordXmlPiece::kDocument), {{"@CONTENT@", rendered.Content()}});
}

}  // namespace lawsearch::exporting
