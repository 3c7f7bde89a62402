// The synonyms file of an installation (system/synonyms.txt of the engine directory, GBK)
// as each import writes it: the administrator's own lines kept as they are, and one
// section between two marker lines written anew: the shipped names of bodies, courts and
// laws (resource synonyms/legal_names.txt) and the full and short names of the imported
// laws (中华人民共和国民法典, 民法典).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "update/citations.h"
#include "update/import_record.h"

namespace lawsearch::update {

// The marker lines around the section the import writes.
inline constexpr std::string_view kGeneratedSynonymsBegin =
    "# ---- names written by lawsearch at each import: edit above or below this section ----";
inline constexpr std::string_view kGeneratedSynonymsEnd = "# ---- end of the names written at each import ----";

// The groups of a synonyms text: one group a line, its names separated by commas and
// trimmed; lines starting with "#" and lines of fewer than two names give none.
NameGroups ParseSynonymGroups(std::string_view text);

// The shipped groups of names of bodies, courts and laws.
const NameGroups& ShippedSynonyms();

// For each title 中华人民共和国X among `titles`, the group {中华人民共和国X, X}; each once,
// in byte order.
NameGroups TitleSynonyms(const std::vector<std::string>& titles);

// `current` (the file as it is; empty when there is none) without its generated section:
// the administrator's own lines.
std::string OwnSynonymLines(std::string_view current);

// `current` with its generated section holding `groups`: in the place of the old section,
// or after the administrator's lines when there was none.
std::string WithGeneratedSynonyms(std::string_view current, const NameGroups& groups);

// What an import does with the synonyms file at `path`: the names its citations may use
// (the administrator's groups and the shipped ones) and the file it writes afterwards.
struct SynonymsUpdate {
  std::string path;
  NameGroups short_names;  // for BuildTables
  NameGroups generated;    // the new generated section: shipped groups, then the titles'
  std::string text;        // the file to write
};

// Reads the file at `path` (none: empty) and plans its update for the titles of the laws
// (chl, lar) among `records`.
SynonymsUpdate PlanSynonymsUpdate(const std::string& path, const std::vector<ImportRecord>& records);

}  // namespace lawsearch::update
