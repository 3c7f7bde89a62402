// The contents of the document downloads: which form a format selector asks for, the
// plain-text line rule, the text download with its header block, and the clean-up of
// documents of the English translations library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::exporting {

enum class ExportFormat { kWordHtml, kHtml, kWordXml, kText };

// 1: Word-readable HTML; 2: the same HTML as an .htm file; 4: Word XML; anything else:
// plain text.
ExportFormat FormatOf(std::int32_t made);

// The file name extension of a format, with its dot.
std::string_view ExtensionOf(ExportFormat format);

// A filtered text as plain text: CR LF pairs removed, runs of line feeds halved twice,
// every remaining line feed written CR LF.
std::string PlainTextDownload(std::string_view filtered);

// A filtered text as the body of the text download with a header block: the three line
// feed passes ("\n\n", then "\n\n\n", then "\n\n", each by "\r\n").
std::string HeaderedText(std::string_view filtered);

// The fields the header block names, in its order.
struct HeaderFields {
  std::string_view title, category, number, department, date;
};

// `text` with the header block after its first character; the block alone when `text`
// is empty.
std::string WithHeaderBlock(std::string_view text, const HeaderFields& fields);

// The library whose documents are cleaned up by EnglishCleanup.
inline constexpr std::string_view kEnglishLibrary = "eng";

// A document of the English translations: its <BR> tags, escaped or not, removed and
// its ideographic spaces written as ASCII spaces.
std::string EnglishCleanup(std::string_view content);

}  // namespace lawsearch::exporting
