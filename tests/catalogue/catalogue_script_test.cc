/*
 * Compares the JavaScript form of the catalogue with the C++ tables it is made from. One test
 * searches the script's text; the other runs it in Node.js, prints each library as a line and
 * compares the output with lines built from Libraries(). Notation and the script's notation
 * function must format a field alike, character for character, or the comparison fails.
 */
#include "catalogue/catalogue_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "catalogue/catalogue.h"
#include "catalogue/library_list.h"
#include "text/convert.h"

namespace lawsearch::catalogue {
namespace {

// A field table the way the check below prints it from the script.
std::string Notation(const FieldTable& table) {
  std::string out;
  for (const FieldDescriptor& f : table) {
    if (!out.empty()) out += "; ";
    out += f.Code + "=" + f.ColumnName + ":" + f.Kind + "/" + std::to_string(f.Width) + (f.Shown ? "+" : "");
    if (!f.Label.empty()) out += " (" + f.Label + ")";
  }
  return out;
}

// Returns what the command writes to standard output, or an empty string if it cannot be started.
// The exit status is not looked at, so a caller sees a failure only in the text.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  ::pclose(pipe);
  return out;
}

TEST(CatalogueScript, DefinesTheCatalogueObject) {
  std::string script = CatalogueScript();
  EXPECT_NE(script.find("var LexoraCatalogue = {"), std::string::npos);
  for (const LibraryDescriptor& lib : Libraries()) {
    EXPECT_NE(script.find("{code: \"" + lib.Code + "\", name: \"" + lib.DisplayName + "\""), std::string::npos)
        << lib.Code;
  }
  // Inside an HTML script element "</script" would end the script early, so no "</" may occur at
  // all.
  EXPECT_EQ(script.find("</"), std::string::npos);
}

// The script, run in Node.js, gives back the whole catalogue through its functions.
TEST(CatalogueScript, RoundTripsEveryLibraryInNode) {
  ASSERT_EQ(std::system("command -v node >/dev/null 2>&1"), 0)
      << "node is not on PATH: this test runs the script in Node.js, which the tests need";
  text::Converted script = text::GbkToUtf8(CatalogueScript());
  ASSERT_EQ(script.replaced, 0);
  const std::string& utf8 = script.text;
  // The process id keeps test runs at the same time from sharing a file.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("catalogue_script_" + std::to_string(::getpid()) + ".js")).string();
  {
    // The inner block closes the stream, so the whole script is on disk before node reads it.
    std::ofstream js(path, std::ios::binary);
    js << utf8 << R"js(
function notation(fields) {
  return fields.map(function (f) {
    return f.code + "=" + f.column + ":" + f.kind + "/" + f.width + (f.shown ? "+" : "") +
        (f.label ? " (" + f.label + ")" : "");
  }).join("; ");
}
var C = LexoraCatalogue;
C.libs.forEach(function (l) {
  console.log([l.code, C.displayName(l.code), l.gidPrefix === null ? "-" : l.gidPrefix, l.visible,
               notation(C.searchFields(l.code)), notation(C.displayFields(l.code))].join("|"));
});
console.log(["CHL", C.searchFields("CHL").length, C.displayFields("").length, C.library("chl ") === null,
             "[" + C.displayName("x") + "]", C.visible.join(",")].join("|"));
)js";
  }
  // Error output is joined in, so a script error shows up in the failed comparison.
  std::string output = RunCommand("node " + path + " 2>&1");
  std::filesystem::remove(path);

  std::string expected;
  for (const LibraryDescriptor& lib : Libraries()) {
    std::string visible = "false";
    for (std::string_view v : VisibleLibraries()) {
      if (v == lib.Code) visible = "true";
    }
    expected += lib.Code + "|" + lib.DisplayName + "|" +
                (lib.GidPrefix ? std::to_string(*lib.GidPrefix) : std::string("-")) + "|" + visible + "|" +
                Notation(lib.SearchTable) + "|" + Notation(lib.DisplayTable) + "\n";
  }
  std::string filter = StandardLibraryFilter();
  // Drops two characters in front and one at the end; the # between codes then becomes the comma
  // that join puts in the script's list.
  std::string visible_codes = filter.substr(2, filter.size() - 3);
  for (char& c : visible_codes) {
    if (c == '#') c = ',';
  }
  // Unknown codes give empty field lists and an empty name, and "chl " with a blank is not found.
  expected += "CHL|0|0|true|[]|" + visible_codes + "\n";
  EXPECT_EQ(output, text::GbkToUtf8(expected).text);
}

}  // namespace
}  // namespace lawsearch::catalogue
