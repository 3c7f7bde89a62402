// The file name a download is saved under: made from the document's title, safe for a
// header line and for a file system, and sent both ways a browser may read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::exporting {

// The longest stem kept of a title, in bytes (a whole number of characters).
inline constexpr std::size_t kMaxStemBytes = 150;

// The stem used when nothing of the title is left.
inline constexpr std::string_view kFallbackStem = "document";

// `title` (GBK) as a file name stem, character by character: control bytes, quotes and
// the signs a path or a header parameter gives meaning to (/ \ : * ? < > | ; %) become
// "_", as does a byte that is no whole character; a run of dots keeps one dot; dots and
// spaces at either end go; at most kMaxStemBytes bytes are kept.
std::string SafeFileStem(std::string_view title);

// The Content-Disposition value of an attachment named after `title` with `extension`:
// attachment;filename="<GBK name>";filename*=UTF-8''<percent-encoded UTF-8 name>.
std::string AttachmentDisposition(std::string_view title, std::string_view extension);

}  // namespace lawsearch::exporting
