// Word documents made from a law's text (HTML-like lines as the records hold them): the
// legacy Word 2003 XML and Word-styled HTML forms, and an Office Open XML package.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::exporting {

// Word 2003 XML document (GBK bytes) of `text`, after the filter file at `filter_path`.
std::string WordXmlDocument(std::string_view text, const std::string& filter_path);

// Word-styled HTML document (GBK bytes) of `text`, after the filter file at `filter_path`.
std::string WordHtmlDocument(std::string_view text, const std::string& filter_path);

// Office Open XML package bytes; empty with *error on failure.
std::string DocxDocument(std::string_view text, const std::string& filter_path, std::string* error);

}  // namespace lawsearch::exporting
