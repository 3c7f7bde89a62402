/*
 * Renders the library descriptors as JavaScript text: one object literal assigned to a global,
 * followed by fixed accessor functions. A library entry holds only the names of its field tables;
 * the tables themselves are written once each into two objects keyed by name, where the accessors
 * find them. Catalogue text passes through Quoted, which escapes it for a script string, while
 * numbers are written bare. The finished script is kept in a static and returned as a copy.
 */
#include "catalogue/catalogue_script.h"

#include <algorithm>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/library_list.h"
#include "frame/page_script.h"

namespace lawsearch::catalogue {

namespace {

std::string Quoted(std::string_view text) { return "\"" + frame::EscapeScriptString(text) + "\""; }

std::string FieldsArray(const FieldTable& table) {
  std::string out = "[";
  for (const FieldDescriptor& f : table) {
    // The text starts as "[", so a length above 1 means that an entry has been written and a comma
    // is due.
    if (out.size() > 1) out += ",";
    out += "\n    {code: " + Quoted(f.Code) + ", column: " + Quoted(f.ColumnName) + ", kind: " + Quoted(f.Kind) +
           ", width: " + std::to_string(f.Width) + ", shown: " + std::to_string(f.Shown) +
           ", label: " + Quoted(f.Label) + "}";
  }
  return out + "]";
}

// One entry per field table, by table name, in the order the libraries name them.
std::string TablesObject(bool display) {
  std::string out = "{";
  std::set<std::string> done;
  for (const LibraryDescriptor& lib : Libraries()) {
    const std::string& name = display ? lib.DisplayTableName : lib.SearchTableName;
    // Libraries that share a list hold equal copies of its table, so the first is enough: chl
    // writes "chl", and for lar insert reports the name as already present.
    if (name.empty() || !done.insert(name).second) continue;
    if (out.size() > 1) out += ",";
    out += "\n  " + Quoted(name) + ": " + FieldsArray(display ? lib.DisplayTable : lib.SearchTable);
  }
  return out + "}";
}

bool IsVisible(std::string_view code) {
  auto visible = VisibleLibraries();
  return std::find(visible.begin(), visible.end(), code) != visible.end();
}

// The functions read this.libs, this.search and this.display, so they have to be called on the
// object, and this text must follow the assignment that creates it.
constexpr std::string_view kFunctions = R"(LexoraCatalogue.library = function (code) {
  for (var i = 0; i < this.libs.length; i++) {
    if (this.libs[i].code === code) return this.libs[i];
  }
  return null;
};
LexoraCatalogue.displayName = function (code) {
  var lib = this.library(code);
  return lib ? lib.name : "";
};
LexoraCatalogue.searchFields = function (code) {
  var lib = this.library(code);
  return lib && lib.search ? this.search[lib.search] : [];
};
LexoraCatalogue.displayFields = function (code) {
  var lib = this.library(code);
  return lib && lib.display ? this.display[lib.display] : [];
};
)";

std::string BuildScript() {
  std::string libs = "[";
  for (const LibraryDescriptor& lib : Libraries()) {
    if (libs.size() > 1) libs += ",";
    // The prefix test asks whether the optional holds a value, since 0 is a real prefix (chl);
    // only a missing one becomes null.
    libs += "\n  {code: " + Quoted(lib.Code) + ", name: " + Quoted(lib.DisplayName) +
            ", gidPrefix: " + (lib.GidPrefix ? std::to_string(*lib.GidPrefix) : std::string("null")) +
            ", search: " + Quoted(lib.SearchTableName) + ", display: " + Quoted(lib.DisplayTableName) +
            ", visible: " + (IsVisible(lib.Code) ? "true" : "false") + "}";
  }
  libs += "]";
  std::string visible = "[";
  for (std::string_view code : VisibleLibraries()) {
    if (visible.size() > 1) visible += ", ";
    visible += Quoted(code);
  }
  visible += "]";
  return "// The library catalogue: libraries and their search and display field tables.\n"
         "var LexoraCatalogue = {\nlibs: " + libs + ",\nvisible: " + visible + ",\nsearch: " + TablesObject(false) +
         ",\ndisplay: " + TablesObject(true) + "\n};\n" + std::string(kFunctions);
}

}  // namespace

// The catalogue is constant, so the script is built once.
std::string CatalogueScript() {
  static const std::string script = BuildScript();
  return script;
}

}  // namespace lawsearch::catalogue
