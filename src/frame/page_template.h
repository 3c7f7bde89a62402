// Page templates: a template is read from the installation's weblaw directory when it
// is there (so an installation can restyle its pages), else from the copy built into
// the binary; a command's generated content then goes in at the template's markers.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::frame {

class SearchExtension;

// Where the script block goes; a template may carry it any number of times.
inline constexpr std::string_view kScriptMarker = "<!scriptcontent>";
// Where record pages put the ready-made HTML of the document text.
inline constexpr std::string_view kRecordMarker = "<!recordtext>";
// Ends every template taken from its built-in copy.
inline constexpr std::string_view kBuiltinComment = "<!--Read from resource-->";

// `<setup>/weblaw/<name>`: where an installation keeps its own copy of template `name`.
std::string TemplatePath(const SearchExtension& ext, std::string_view name);

// The template file at `path` read in text mode (CR LF becomes LF), its file name
// matched without ASCII case in its folder when not there as written; the built-in
// copy named by the file name in `path` when no file can be opened.
std::string LoadTemplate(const std::string& path);

// The built-in copy for the template file name found in `path`, followed by
// "<!--Read from resource-->". Every name of the table that occurs in `path` after its
// first byte is loaded in table order, so the last match wins (a path ending in
// "LibNavInComplex.asp" also holds "NavInComplex.asp" and yields the former).
std::string LoadBuiltinTemplate(std::string_view path);

// The bytes of built-in HTML resource `number`. False, with `out` unchanged, when
// there is no such resource; true otherwise (`out` emptied for an empty resource).
bool LoadHtmlResource(std::string* out, int number);

// The template at `path` with every `marker` replaced by `script`, wrapped in
// "<script>\n" ... "</script>\n" when `wrap` is true.
std::string BuildPage(const std::string& path, std::string_view script, std::string_view marker,
                      bool wrap);

// A record page: the template at `path` with every script marker replaced by `script`
// wrapped in "<script>\n" ... "</script>\n" and every record marker by `record_html`,
// in one pass over the template, so that a marker inside either inserted text stays text.
std::string BuildRecordPage(const std::string& path, std::string_view script, std::string_view record_html);

}  // namespace lawsearch::frame
