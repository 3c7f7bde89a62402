/*
 * Plans the next content of a synonyms file made of hand-written lines and one generated section
 * between markers. The present text is split into lines, and those outside the section are parsed
 * for the name groups that citations may use. The section is rebuilt from the shipped groups and
 * the law titles, then put back among the untouched lines. The plan is only returned; nothing here
 * writes the file.
 */
#include "update/synonyms_file.h"

#include <set>

#include "engine/files.h"
#include "resources/resources.h"
#include "text/trim.h"

namespace lawsearch::update {
namespace {

constexpr std::string_view kPrc = "中华人民共和国";

// The lines of `text`, each without its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

bool IsMarker(std::string_view line, std::string_view marker) { return text::TrimBlanks(line) == marker; }

}  // namespace

NameGroups ParseSynonymGroups(std::string_view text) {
  NameGroups groups;
  for (std::string_view line : Lines(text)) {
    if (text::TrimBlanks(line).starts_with('#')) continue;
    std::vector<std::string> names;
    std::size_t start = 0;
    // With `<=` a line ending in a comma gets one more, empty piece, which is dropped like other
    // blank names: "a,,b," gives a and b.
    while (start <= line.size()) {
      std::size_t comma = line.find(',', start);
      if (comma == std::string_view::npos) comma = line.size();
      std::string_view name = text::TrimBlanks(line.substr(start, comma - start));
      if (!name.empty()) names.emplace_back(name);
      start = comma + 1;
    }
    if (names.size() >= 2) groups.push_back(std::move(names));
  }
  return groups;
}

const NameGroups& ShippedSynonyms() {
  // Parsed on the first call and kept for the life of the program; a resource that is not found
  // gives no groups.
  static const NameGroups groups = ParseSynonymGroups(resources::Find("synonyms/legal_names.txt").value_or(""));
  return groups;
}

NameGroups TitleSynonyms(const std::vector<std::string>& titles) {
  std::set<std::string> full;
  for (const std::string& title : titles) {
    std::string_view t = text::TrimWide(title);
    // A title with a comma is left out, because the comma separates names in the file and would
    // split it into two. The size check leaves out the bare prefix, which has no short name.
    if (t.size() > kPrc.size() && t.starts_with(kPrc) && t.find(',') == std::string_view::npos) {
      full.emplace(t);
    }
  }
  NameGroups groups;
  for (const std::string& title : full) {
    std::string_view short_name = text::TrimWide(std::string_view(title).substr(kPrc.size()));
    if (!short_name.empty()) groups.push_back({title, std::string(short_name)});
  }
  return groups;
}

std::string OwnSynonymLines(std::string_view current) {
  std::string own;
  bool inside = false;
  for (std::string_view line : Lines(current)) {
    if (!inside && IsMarker(line, kGeneratedSynonymsBegin)) {
      inside = true;
    } else if (inside && IsMarker(line, kGeneratedSynonymsEnd)) {
      inside = false;
    } else if (!inside) {
      own.append(line);
      own += '\n';
    }
  }
  return own;
}

std::string WithGeneratedSynonyms(std::string_view current, const NameGroups& groups) {
  std::string section;
  section.append(kGeneratedSynonymsBegin);
  section += '\n';
  for (const std::vector<std::string>& group : groups) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (i > 0) section += ',';
      section += group[i];
    }
    section += '\n';
  }
  section.append(kGeneratedSynonymsEnd);
  section += '\n';

  std::string out;
  bool inside = false, placed = false;
  for (std::string_view line : Lines(current)) {
    if (!inside && IsMarker(line, kGeneratedSynonymsBegin)) {
      inside = true;
      // The new section goes where the first old one began. Further sections are dropped without a
      // second copy, so the result holds just one.
      if (!placed) out += section;
      placed = true;
    } else if (inside && IsMarker(line, kGeneratedSynonymsEnd)) {
      inside = false;
    } else if (!inside) {
      out.append(line);
      out += '\n';
    }
  }
  if (!placed) out += section;
  return out;
}

SynonymsUpdate PlanSynonymsUpdate(const std::string& path, const std::vector<ImportRecord>& records) {
  SynonymsUpdate update;
  update.path = path;
  std::string current;  // none yet: the file is this import's
  engine::ReadWholeFile(path, &current);
  // Parsing only the lines outside the section keeps names generated by an earlier import from
  // coming back as if they were hand-written.
  update.short_names = ParseSynonymGroups(OwnSynonymLines(current));
  update.generated = ShippedSynonyms();
  // This copy must come before the title names join `generated`: short_names gets the hand-written
  // and shipped groups only, while the file gets the titles' groups as well.
  update.short_names.insert(update.short_names.end(), update.generated.begin(), update.generated.end());
  std::vector<std::string> titles;
  for (const ImportRecord& r : records) {
    if (r.library == "chl" || r.library == "lar") titles.push_back(r.title);
  }
  NameGroups names = TitleSynonyms(titles);
  update.generated.insert(update.generated.end(), names.begin(), names.end());
  update.text = WithGeneratedSynonyms(current, update.generated);
  return update;
}

}  // namespace lawsearch::update
