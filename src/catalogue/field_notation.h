// The notation the catalogue's field lists are written in:
//
//   code=column:kind/width[+][ (label)]; code=column:kind/width...
//
// "+" marks a field whose Shown is 1; "(label)" gives its row label. Fields are separated
// by ";" and optional blanks. The functions are constexpr, so the compiled-in lists are
// checked when the system is built. The delimiters never occur inside a double-byte
// character (checked below by the character rule), so the texts split safely.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "text/gbk.h"
#include "text/trim.h"

namespace lawsearch::catalogue {

// The field kinds the catalogue knows.
inline constexpr std::array<std::string_view, 16> kFieldKinds = {
    "char",         "text",          "document",      "list",       "datetime",  "int",
    "list_muti",    "list_muti2",    "list_Sorttype", "list_laiyuan", "list_jingxuan",
    "list_chengxu", "list_nosign",   "GSJG",          "list_link",  "char_muti"};

// The signs the notation splits at.
inline constexpr std::string_view kNotationDelimiters = "=:/+();, ";

// Every text member fits a 20-byte field with its terminator.
inline constexpr std::size_t kFieldTextMax = 19;

static_assert(std::all_of(kNotationDelimiters.begin(), kNotationDelimiters.end(),
                          [](char c) { return text::StandsAlone(static_cast<unsigned char>(c)); }),
              "a delimiter of the notation could be part of a GBK character");

// One field as written in the notation; views into the notation text.
struct FieldEntry {
  std::string_view code;
  std::string_view column;
  std::string_view kind;
  std::string_view label;
  int width = 0;
  bool shown = false;
};

constexpr bool IsKnownKind(std::string_view kind) {
  return std::find(kFieldKinds.begin(), kFieldKinds.end(), kind) != kFieldKinds.end();
}

// Parses one field; false when it is malformed (a missing part, an unknown kind, a text
// over 19 bytes, a width that is not a 16-bit number).
constexpr bool ParseFieldEntry(std::string_view item, FieldEntry* out) {
  FieldEntry f;
  item = text::TrimBlanks(item);
  if (!item.empty() && item.back() == ')') {
    std::size_t open = item.rfind('(');
    if (open == std::string_view::npos) return false;
    f.label = item.substr(open + 1, item.size() - open - 2);
    item = text::TrimBlanks(item.substr(0, open));
    if (f.label.empty() || f.label.size() > kFieldTextMax) return false;
  }
  if (!item.empty() && item.back() == '+') {
    f.shown = true;
    item.remove_suffix(1);
  }
  std::size_t eq = item.find('=');
  if (eq == std::string_view::npos) return false;
  std::size_t colon = item.find(':', eq + 1);
  if (colon == std::string_view::npos) return false;
  std::size_t slash = item.find('/', colon + 1);
  if (slash == std::string_view::npos) return false;
  f.code = item.substr(0, eq);
  f.column = item.substr(eq + 1, colon - eq - 1);
  f.kind = item.substr(colon + 1, slash - colon - 1);
  std::string_view width = item.substr(slash + 1);
  if (f.code.empty() || f.code.size() > kFieldTextMax) return false;
  if (f.column.empty() || f.column.size() > kFieldTextMax) return false;
  if (!IsKnownKind(f.kind)) return false;
  if (width.empty() || width.size() > 5) return false;
  for (char c : width) {
    if (c < '0' || c > '9') return false;
    f.width = f.width * 10 + (c - '0');
  }
  if (f.width > 32767) return false;
  *out = f;
  return true;
}

// Calls `visit(const FieldEntry&)` for every field of `list` in order. False at the first
// malformed field (the fields before it have been visited). An empty list has no fields.
template <class Visit>
constexpr bool ForEachFieldEntry(std::string_view list, Visit&& visit) {
  while (!text::TrimBlanks(list).empty()) {
    std::size_t semi = list.find(';');
    FieldEntry f;
    if (!ParseFieldEntry(list.substr(0, semi), &f)) return false;
    visit(f);
    list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
  }
  return true;
}

constexpr bool IsValidFieldList(std::string_view list) {
  return ForEachFieldEntry(list, [](const FieldEntry&) {});
}

}  // namespace lawsearch::catalogue
