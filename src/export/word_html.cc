// The Word-styled HTML form of a document text.
#include <string>

#include "export/word_conversion.h"
#include "export/word_layout.h"
#include "export/word_resources.h"

namespace lawsearch::exporting {

namespace {

// The limit counts bytes, and a Chinese character takes two in GBK: a sub-title of 50 such
// characters still gets "titlein", one of 51 gets "titlein2" and a two-character indent.
constexpr std::size_t kShortSubTitle = 100;
constexpr std::string_view kEmptyContent = "<o:p>&nbsp;</o:p>";
// MainTitle writes this exact string and PageTitle searches for it, so the two must keep sharing
// it.
constexpr std::string_view kTitleOpening = "<p class=\"title\">";

class HtmlSink : public WordSink {
 public:
  void MainTitle(std::string_view text) override {
    out += kTitleOpening;
    out += text;
    out += "</p>";
  }
  void SubTitle(std::string_view text, bool) override {
    out += text.size() <= kShortSubTitle ? "<p class=\"titlein\">" : "<p class=\"titlein2\">　　";
    out += text;
    out += "</p>";
  }
  void TitleEnd() override {
    out += "<p class=\"titlein\">";
    out += kEmptyContent;
    out += "</p>";
  }
  void PieceBreak() override { out += "\r\n"; }
  void Paragraph(std::string_view text, std::string_view inherited, std::string_view own) override {
    // Only an inherited value equal to "right" or "center" overrides the paragraph's own
    // alignment; "left" or a value still in quotes leaves the choice to the indent.
    std::string_view alignment = inherited == "right" || inherited == "center" ? inherited : own;
    if (alignment == "right") {
      out += "<p class=\"contentr\">";
    } else if (alignment == "center") {
      out += "<p class=\"contentc\">";
    } else {
      out += "<p class=\"content\">　　";
    }
    // The gap marker stands for an empty paragraph and must be swapped here, or its raw text would
    // reach the document.
    out += text.empty() || text == kEnactingGapMarker ? kEmptyContent : text;
    out += "</p>\r\n";
  }
  bool ReadsParagraphBlocks() const override { return false; }
  bool MarksEnactingBlock() const override { return true; }
};

// The text of the first title paragraph of a rendered piece.
std::string PageTitle(std::string_view rendered) {
  std::size_t open = rendered.find(kTitleOpening);
  if (open == std::string_view::npos) return {};
  std::size_t start = open + kTitleOpening.size();
  std::size_t close = rendered.find("</p>", start);
  return close == std::string_view::npos ? std::string() : std::string(rendered.substr(start, close - start));
}

}  // namespace

std::string WordHtmlDocument(std::string_view text, const std::string& filter_path) {
  HtmlSink sink;
  RenderedWordText rendered = RenderWordText(text, filter_path, SignerPhrases(), sink);
  // The note goes through the same title renderer as the title area, so when there is one, its
  // main title names the page.
  std::string title = PageTitle(rendered.note.empty() ? rendered.title : rendered.note);
  return FillMarkers(WordHtmlTemplate(), {{"@TITLE@", title}, {"@CONTENT@", rendered.Content()}});
}

}  // namespace lawsearch::exporting
