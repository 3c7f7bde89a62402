/*
 * Edits the settings text line by line and writes it back to the file. SetSettingValues splits the
 * text, copies its lines to the output and swaps in the wanted values inside the section; the set
 * of names already written keeps a value from coming out twice. UpdateSettingsFile finds the real
 * path, reads the old text and replaces the file with the result.
 */
#include "admin/settings_update.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "engine/files.h"
#include "frame/settings.h"
#include "text/ascii_case.h"
#include "text/trim.h"

namespace lawsearch::admin {

namespace {

// The lower-case name of a value line (value names match without regard to ASCII case,
// as the settings reader matches them); empty for other lines.
std::string ValueName(const frame::SettingsLine& line) {
  return line.kind == frame::SettingsLine::Kind::kValue ? text::FoldCase(line.name) : std::string();
}

}  // namespace

std::string SetSettingValues(std::string_view text, const std::map<std::string, std::string>& values) {
  std::vector<std::string_view> lines;
  bool crlf = false;
  {
    std::string_view rest = text;
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      // The first line alone decides, so a text with mixed line ends comes out with one kind
      // throughout.
      if (lines.empty()) crlf = !line.empty() && line.back() == '\r';
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  std::map<std::string, std::string> wanted;  // lower-case name -> "name=value"
  // Names that differ only in case fall together here, and the last one in map order wins.
  for (const auto& [name, value] : values) wanted[text::FoldCase(name)] = name + "=" + value;

  const std::string eol = crlf ? "\r\n" : "\n";
  std::string out;
  std::set<std::string> written;
  bool in_section = false;
  bool seen_section = false;
  auto add_missing = [&] {
    for (const auto& [lower, line] : wanted) {
      // insert tells whether the name is new, so a value already replaced in place is not added
      // again.
      if (written.insert(lower).second) out += line + eol;
    }
  };
  // Where the section's last non-blank line ends, to add missing values there.
  std::size_t section_end = std::string::npos;
  for (std::string_view line : lines) {
    frame::SettingsLine parsed = frame::ReadSettingsLine(line);
    if (parsed.kind == frame::SettingsLine::Kind::kSection) {
      if (in_section && section_end != std::string::npos) {
        // The tail holds the blank lines that close the section. Missing values go in before them,
        // so the gap to the next section stays where it was.
        std::string tail = out.substr(section_end);
        out.resize(section_end);
        add_missing();
        out += tail;
      }
      in_section = parsed.name == frame::kSettingsSection;
      if (in_section) {
        seen_section = true;
        section_end = std::string::npos;
      }
      out += std::string(line) + eol;
      if (in_section) section_end = out.size();
      continue;
    }
    if (in_section) {
      std::string name = ValueName(parsed);
      auto it = wanted.find(name);
      if (!name.empty() && it != wanted.end()) {
        // The caller's spelling replaces the file's: with "a" set to "9", the lines "A=1" and
        // "a=2" become the single line "a=9". If the section occurs twice, a value added at the
        // end of the first one also makes its line in the second drop out.
        if (written.insert(name).second) out += it->second + eol;
        section_end = out.size();
        continue;
      }
      out += std::string(line) + eol;
      if (!text::TrimBlanks(line).empty()) section_end = out.size();
      continue;
    }
    out += std::string(line) + eol;
  }
  // The section was the last one in the text, so no later header has triggered the adding.
  if (in_section && section_end != std::string::npos) {
    std::string tail = out.substr(section_end);
    out.resize(section_end);
    add_missing();
    out += tail;
  }
  // An empty text comes here too and becomes just the section header and the values.
  if (!seen_section) {
    if (!out.empty() && out.substr(out.size() - eol.size()) != eol) out += eol;
    out += "[" + std::string(frame::kSettingsSection) + "]" + eol;
    add_missing();
  }
  return out;
}

bool UpdateSettingsFile(const std::string& settings_path,
                        const std::map<std::string, std::string>& values, std::string* error) {
  std::string text;
  struct stat info {};
  bool exists = ::stat(settings_path.c_str(), &info) == 0;
  // A settings file reached through a link is rewritten where it really is.
  std::string path = settings_path;
  // A rename onto a link would replace the link and leave its target as it was, hence the resolved
  // path. When realpath fails, the given path is used.
  if (exists) {
    if (char* real = ::realpath(settings_path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
    if (!engine::ReadWholeFile(path, &text)) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  // The file holds secrets' hashes: a new file is readable by its owner only.
  return engine::ReplaceFile(path, SetSettingValues(text, values), error, {.mode = 0600, .keep_owner = true});
}

}  // namespace lawsearch::admin
