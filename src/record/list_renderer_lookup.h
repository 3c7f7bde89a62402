// Lookups in the list field file (js/ListFields.js) by its layout alone: a library
// section runs from "code:" to the next "}", a field entry from "code:" to the next "]",
// and a code's display text is on the line that holds the code in double quotes.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::record {

// The section of `library` (fnln and ping use that of fnl); empty when the file lacks it,
// to the end of the file when its "}" is missing.
std::string_view ListLibrarySection(std::string_view file, std::string_view library);

// The entry of `field` inside `section`; empty when missing. A missing "]" makes it run
// to the end of the section, or, when `open_ended` is false, leaves it empty.
std::string_view ListFieldEntry(std::string_view section, std::string_view field, bool open_ended = true);

// What follows the quoted `code` on its line of `entry`; empty when no line holds it.
std::string_view ListCodeLine(std::string_view entry, std::string_view code);

// `text` without the bytes that separate a display text in the file: ",", space, double
// quote, CR, LF and TAB.
std::string ListDisplayText(std::string_view text);

}  // namespace lawsearch::record
