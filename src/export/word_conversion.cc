#include "export/word_conversion.h"

// The renderings follow in their own files; until then every form answers empty.
namespace lawsearch::exporting {

std::string WordXmlDocument(std::string_view, const std::string&) { return {}; }

std::string WordHtmlDocument(std::string_view, const std::string&) { return {}; }

std::string DocxDocument(std::string_view, const std::string&, std::string* error) {
  if (error) *error = "Word conversion not available yet";
  return {};
}

}  // namespace lawsearch::exporting
