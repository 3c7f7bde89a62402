// Making update package n for an installation: the changed and new law files of a
// directory in the corpus layout and a list of withdrawn corpus paths become, per table,
// a data file of new and changed records and a list of the ids to remove (the layout of
// package_format.h), built the way the corpus import builds its records.
//
// Changed laws keep their Gids (the installation's Gid map); new laws get the next free
// numbers, which are written to the Gid map once the package is complete, so that a
// later import-corpus of the same files keeps them. Citations are resolved against the
// package's laws and the laws the installation holds (chl, lar); the link rows (alf)
// and the revision history (his) of every changed, new or withdrawn law are replaced.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lawsearch::update {

struct PackageRequest {
  std::string setup_dir;    // the installation: <setup>/lawfile is its engine directory
  std::string access;       // the engine access string
  long long number = 0;     // the package number, 1 to 2^31-1
  std::string from_dir;     // changed and new law files, in the corpus layout
  std::vector<std::string> withdrawn;  // corpus paths (UTF-8) of withdrawn laws
  std::string out_dir;      // the package is written to <out_dir>/<number>/LawFile
  std::string name;         // the package's file name for the log; empty: "package<number>"
  std::function<void(const std::string&)> progress;  // one line of progress (UTF-8), or none
};

struct PackageSummary {
  std::string directory;                 // <out_dir>/<number>
  std::map<std::string, long> records;   // table → records in <T>u.trsj
  std::map<std::string, long> removals;  // table → ids in <T>UpGidList.trsj
  long new_laws = 0;
  long changed_laws = 0;
  long withdrawn_laws = 0;
  std::vector<std::string> unknown_withdrawn;  // withdrawn paths the installation does not hold
  long unresolved_citations = 0;
  long kept_history = 0;  // laws whose revision history stays as installed (other versions not packaged)
};

// The file of a package directory that names the package for the log (UTF-8, one line).
inline constexpr const char* kPackageNameFile = "PackName.txt";

// Builds the package. Nothing is written (neither the package nor the Gid map) when it
// fails: false with the reason in *error (UTF-8).
bool MakePackage(const PackageRequest& request, PackageSummary* summary, std::string* error);

// Reads a list of withdrawn corpus paths: one a line, blank lines and lines starting
// with '#' skipped, a trailing CR dropped. False with *error when the file cannot be read.
bool ReadWithdrawnList(const std::string& path, std::vector<std::string>* paths, std::string* error);

// The summary as lines for people (UTF-8).
std::string FormatPackageSummary(const PackageSummary& summary);

}  // namespace lawsearch::update
