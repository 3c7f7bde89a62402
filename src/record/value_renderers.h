// Coded field values as HTML: codes as the display texts of the list field file, each a
// link that searches for the same code; items of multi-valued fields; legal-basis lines.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// The list field file, <setuppath>/weblaw/js/ListFields.js, read whole; empty when it is
// missing or cannot be read (the lookups then find nothing).
std::string ReadListFieldsFile(const frame::SearchToolkit& toolkit);

// A link that starts a search of `library` for `code` in field `field`, showing `text`:
// "\r\n<a href=javascript:SearchListField(this,"…","…","…")>text</a>". Each argument
// stays one script string inside the unquoted href. Empty when any of the four is empty.
std::string SearchLink(std::string_view library, std::string_view field, std::string_view code,
                       std::string_view text);

// The codes of a "#"-separated value (a "#" is assumed in front) as their display texts
// in the list file's entry of `library`/`field`, joined with "/": plain for the columns
// 时效性 and 效力级别, else each a SearchLink. Codes the file lacks are left out.
std::string RenderListValue(std::string_view list_file, std::string_view library, std::string_view field,
                            std::string_view column, std::string_view value);

// The ","-separated items of `value`, each a SearchLink to itself, separated by "，".
std::string RenderMultiValue(std::string_view library, std::string_view field, std::string_view column,
                             std::string_view value);

// Hierarchical codes: for each code of `value`, the links of its prefixes that the list
// file knows, from the shortest, joined with " -> "; the codes' chains separated by
// "<br>" and six full-width spaces.
std::string RenderListPath(std::string_view list_file, std::string_view library, std::string_view field,
                           std::string_view column, std::string_view value);

// Legal-basis lines "title#Gid#article#flag", one a line: each a link to the law at its
// article, with a link to the article's interpretation when the flag is set; "<br>"
// between them.
std::string RenderLegalBasis(std::string_view text);

}  // namespace lawsearch::record
