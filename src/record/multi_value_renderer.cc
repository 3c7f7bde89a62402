#include "record/value_renderers.h"

namespace lawsearch::record {

std::string RenderMultiValue(std::string_view library, std::string_view field, std::string_view /*column*/,
                             std::string_view value) {
  if (value.empty()) return {};
  std::string text = value.starts_with(',') ? std::string(value) : "," + std::string(value);
  std::string out;
  auto add = [&](std::string_view item) {
    if (!out.empty()) out += "，";
    out += SearchLink(library, field, item, item);
  };
  // `at` is the comma before the next item.
  for (std::size_t at = 0;;) {
    std::size_t next = text.find(',', at + 1);
    if (next == std::string::npos) {
      add(std::string_view(text).substr(at + 1));
      break;
    }
    if (next == at + 1) {  // two adjacent commas: the rest, without commas, is the last item
      std::string rest;
      for (char c : std::string_view(text).substr(next)) {
        if (c != ',') rest.push_back(c);
      }
      add(rest);
      break;
    }
    add(std::string_view(text).substr(at + 1, next - at - 1));
    at = next;
  }
  return out;
}

}  // namespace lawsearch::record
