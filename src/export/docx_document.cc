// The Office Open XML (.docx) form of a document text: the analysis and layout of the
// Word XML form, written as WordprocessingML paragraphs in styles that carry its fonts.
#include <string>
#include <vector>

#include "export/markup_text.h"
#include "export/word_conversion.h"
#include "export/word_layout.h"
#include "export/word_resources.h"
#include "export/xml_text.h"
#include "export/zip_package.h"
#include "resources/resources.h"
#include "text/convert.h"

namespace lawsearch::exporting {

namespace {

// Compared with GBK bytes while any markup is still in the text, so 100 is at most fifty
// double-byte characters.
constexpr std::size_t kShortSubTitle = 100;

bool IsWordAlignment(std::string_view value) {
  return value == "left" || value == "right" || value == "center" || value == "both";
}

// Turns the layout's titles and paragraphs into WordprocessingML paragraphs appended to `out` in
// call order. It also remembers the main title, so title() means something only after rendering
// has run.
class DocxSink : public WordSink {
 public:
  void MainTitle(std::string_view text) override {
    // The first title with any characters left stays the document property; a later one is written
    // as a paragraph only.
    if (title_.empty()) title_ = PlainText(text);
    Write("LawTitle", "", text);
  }
  void SubTitle(std::string_view text, bool first) override {
    if (text.size() <= kShortSubTitle) {
      Write("LawSubTitle", "", text);
    } else {
      // Only the first piece of a long subtitle is indented, by two full-width spaces in the text
      // itself.
      Write("LawLongSubTitle", "", first ? "　　" + std::string(text) : std::string(text));
    }
  }
  void TitleEnd() override { Write("LawBody", "", ""); }
  void PieceBreak() override {}
  void Paragraph(std::string_view text, std::string_view inherited, std::string_view own) override {
    if (text == kEnactingGapMarker) text = "";
    // An inherited "center" beats an own "right"; an inherited value outside the four accepted
    // names gives way to the paragraph's own.
    std::string_view alignment = IsWordAlignment(inherited) ? inherited : own;
    if (alignment.empty()) {
      // The indent is made of characters, so aligned lines go without it: there it would push the
      // text off its centre or edge.
      Write("LawBody", "", "　　" + std::string(text));
    } else {
      Write("LawBody", alignment, text);
    }
  }
  bool ReadsParagraphBlocks() const override { return true; }
  bool MarksEnactingBlock() const override { return false; }

  // The main title's characters, for the document properties.
  const std::string& title() const { return title_; }

 private:
  void Write(std::string_view style, std::string_view alignment, std::string_view text) {
    out += "<w:p><w:pPr><w:pStyle w:val=\"";
    out += style;
    out += "\"/>";
    if (!alignment.empty()) {
      out += "<w:jc w:val=\"";
      out += alignment;
      out += "\"/>";
    }
    out += "</w:pPr>";
    // Entities must be decoded before the text is escaped for XML: in the reverse order PlainText
    // would turn an escaped "&lt;" back into a bare "<".
    std::string characters = XmlText(PlainText(text));
    if (!characters.empty()) {
      // Without xml:space Word drops blanks at the ends of the run.
      out += "<w:r><w:t xml:space=\"preserve\">";
      out += characters;
      out += "</w:t></w:r>";
    }
    out += "</w:p>";
  }

  std::string title_;
};

// The package part `name` built from the resource docx/<resource>, markers filled,
// in UTF-8. False when the binary lacks the resource.
bool AddPart(std::vector<ZipEntry>* parts, std::string name, std::string_view resource,
             std::initializer_list<std::pair<std::string_view, std::string_view>> markers, std::string* error) {
  std::optional<std::string_view> pattern = resources::Find("docx/" + std::string(resource));
  if (!pattern) {
    *error = "the document part " + std::string(resource) + " is missing from the program";
    return false;
  }
  // Markers are filled while everything is still GBK, so pattern and content are converted
  // together, once.
  parts->push_back({std::move(name), text::GbkToUtf8(FillMarkers(*pattern, markers), "?").text});
  return true;
}

}  // namespace

std::string DocxDocument(std::string_view text, const std::string& filter_path, std::string* error) {
  std::string ignored;
  // A null `error` is pointed at a local string, so the steps below can write to it
  // unconditionally.
  if (error == nullptr) error = &ignored;
  error->clear();
  DocxSink sink;
  RenderedWordText rendered = RenderWordText(text, filter_path, SignerPhrases(), sink);
  std::vector<ZipEntry> parts;
  std::string title = XmlText(sink.title());
  // The chain stops at the first missing part, so `error` names that one.
  bool ok = AddPart(&parts, "[Content_Types].xml", "content_types.xml", {}, error) &&
            AddPart(&parts, "_rels/.rels", "package_rels.xml", {}, error) &&
            AddPart(&parts, "word/document.xml", "document.xml", {{"@CONTENT@", rendered.Content()}}, error) &&
            AddPart(&parts, "word/_rels/document.xml.rels", "document_rels.xml", {}, error) &&
            AddPart(&parts, "word/styles.xml", "styles.xml", {}, error) &&
            AddPart(&parts, "word/fontTable.xml", "fontTable.xml", {}, error) &&
            AddPart(&parts, "word/settings.xml", "settings.xml", {}, error) &&
            AddPart(&parts, "docProps/core.xml", "core.xml", {{"@TITLE@", title}}, error) &&
            AddPart(&parts, "docProps/app.xml", "app.xml", {}, error);
  if (!ok) return {};
  std::string package = ZipArchive(parts, error);
  // Callers take an empty string as failure, so it must not go out without a message.
  if (package.empty() && error->empty()) *error = "the document package could not be written";
  return package;
}

}  // namespace lawsearch::exporting
