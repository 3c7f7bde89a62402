// The layout of a stored text as Word paragraphs: the title, enacting block and body
// renderers shared by the Word forms. A form receives the paragraphs through a
// WordSink and writes them in its own markup.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::exporting {

// The text of the empty paragraph that opens the first signature block of an enacting
// order in forms that ask for it. It holds a carriage return, which no prepared text
// does, so a document can never produce it.
inline constexpr std::string_view kEnactingGapMarker = "<!@ENTER\r@!>";

class WordSink {
 public:
  virtual ~WordSink() = default;

  // The title paragraph; a non-empty sub-title (first: the one right after the title);
  // the empty paragraph that closes a title; the break between these pieces.
  virtual void MainTitle(std::string_view text) = 0;
  virtual void SubTitle(std::string_view text, bool first) = 0;
  virtual void TitleEnd() = 0;
  virtual void PieceBreak() = 0;

  // A body paragraph: its text, the alignment of the block it stands in (lower case,
  // possibly empty) and its own alignment from its indent ("right", "center" or empty).
  virtual void Paragraph(std::string_view text, std::string_view inherited, std::string_view own) = 0;

  // Reading of block alignments: true for forms that also take "<p" lines as blocks
  // and read the alignment word out of the attribute value.
  virtual bool ReadsParagraphBlocks() const = 0;
  // True for forms that open the first signature block with an empty paragraph
  // (kEnactingGapMarker) and end the enacting block with a line feed.
  virtual bool MarksEnactingBlock() const = 0;

  std::string out;
};

// The rendered pieces of a document, in document order.
struct RenderedWordText {
  std::string title;
  std::string head;
  std::string note;
  std::string body;
  std::string Content() const { return title + head + note + body; }
};

// `text` (a stored document text) laid out through `sink`. `filter_path` names the
// filter file applied to the lines after the title and to the note; `signers` is the
// comma-separated list of signature phrases.
RenderedWordText RenderWordText(std::string_view text, const std::string& filter_path, std::string_view signers,
                                WordSink& sink);

// The alignment word of a block's attribute value for forms that read it: "right",
// "left" or "center" when the value holds that word, "both" for "justify", else the
// value as it is.
std::string AlignmentWord(std::string_view value);

}  // namespace lawsearch::exporting
