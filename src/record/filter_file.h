// Filter files: pairs of lines naming stretches that are cut out of texts before they
// are shown (administrator-chosen boilerplate, editor notes).
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::record {

// `text` filtered by the file at `path`, read anew on every call. The file's lines, each
// trimmed of blanks, are taken in pairs of a start and an end marker, in file order; a
// pair whose start marker is empty and a last line without a partner do nothing. For each
// pair: with an empty end marker every occurrence of the start marker goes; otherwise
// every stretch from a start marker up to and including the first end marker after it
// goes, and a start marker with no end marker after it cuts the text there. Markers match
// only whole characters. `text` comes back unchanged when it is empty or the file cannot
// be read.
std::string ApplyFilterFile(std::string_view text, const std::string& path);

}  // namespace lawsearch::record
