/*
 * Turns the stored codes of list fields into display texts or search links, looked up in the text
 * of ListFields.js. The caller passes that text in, so one read can serve many values. Both
 * renderers narrow it to one field's entry and then go through the value code by code;
 * RenderListValue shows each code by itself, RenderListPath with its listed prefixes as a chain.
 */
#include "engine/files.h"
#include "record/list_renderer_lookup.h"
#include "record/value_renderers.h"

namespace lawsearch::record {
namespace {

// The codes of a "#"-separated value, empty ones left out, each handed to `each`.
template <typename Each>
void ForEachCode(std::string_view value, Each each) {
  // A value such as "#01##02#" hands over 01 and 02 only.
  while (!value.empty()) {
    std::size_t end = value.find('#');
    std::string_view code = value.substr(0, end);
    if (!code.empty()) each(code);
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + 1);
  }
}

}  // namespace

std::string ReadListFieldsFile(const frame::SearchToolkit& toolkit) {
  std::string file;
  // After a failed read the text is empty, every lookup in it finds nothing, and both renderers
  // return an empty string.
  if (!engine::ReadWholeFile(toolkit.ReadSetting("setuppath") + "/weblaw/js/ListFields.js", &file)) file.clear();
  return file;
}

std::string RenderListValue(std::string_view list_file, std::string_view library, std::string_view field,
                            std::string_view column, std::string_view value) {
  if (value.empty()) return {};
  const std::string_view entry = ListFieldEntry(ListLibrarySection(list_file, library), field);
  const bool plain = column == "时效性" || column == "效力级别";
  std::string out;
  ForEachCode(value, [&](std::string_view code) {
    std::string_view line = ListCodeLine(entry, code);
    std::size_t comma = line.find(',');
    // A code that has no line, or no comma after it, is dropped before a separator is written.
    if (comma == std::string_view::npos) return;
    const std::string shown = ListDisplayText(line.substr(comma));
    if (shown.empty()) return;
    if (!out.empty()) out += "/";
    out += plain ? shown : SearchLink(library, field, code, shown);
  });
  return out;
}

std::string RenderListPath(std::string_view list_file, std::string_view library, std::string_view field,
                           std::string_view /*column*/, std::string_view value) {
  if (value.empty()) return {};
  const std::string_view entry = ListFieldEntry(ListLibrarySection(list_file, library), field, false);
  std::string out;
  ForEachCode(value, [&](std::string_view code) {
    std::string chain;
    // Goes from the whole code down to its first byte and puts each find in front, so the shortest
    // prefix ends up first. If 01 and 0102 are listed, code 0102 gives the link of 01, an arrow
    // and the link of 0102; the prefixes 010 and 0 have no text and are skipped.
    for (std::size_t length = code.size(); length > 0; --length) {
      const std::string_view prefix = code.substr(0, length);
      const std::string shown = ListDisplayText(ListCodeLine(entry, prefix));
      if (shown.empty()) continue;
      chain = SearchLink(library, field, prefix, shown) + (chain.empty() ? "" : " -> ") + chain;
    }
    if (chain.empty()) return;
    if (!out.empty()) out += "<br>　　　　　　";
    out += chain;
  });
  return out;
}

}  // namespace lawsearch::record
