// The update tool's side of loading packages into a running server: ask which packages
// are loaded (GetLocalPackList), then for every next package found in a directory, in
// order, unpack it into the installation's download directory, load it (AddPack) and
// log it (AddPackUpIdLog), stopping at the first refusal. The server is reached through
// an injected transport, so that the sequence can be run against any answerer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::update {

// One GET of the server's module: `query` is the text after '?' (URL-encoded). True
// when the server answered with status 200: its body; false with *error (UTF-8) otherwise.
using UpdateTransport = std::function<bool(const std::string& query, std::string* body, std::string* error)>;

// The answer of GetLocalPackList: "<MaxId>=%d\r\n<PackList>=%s\r\n".
struct LoadedPackages {
  long long max_id = 0;
  std::string list;  // " 0, 1, 2," as the server sends it
};

// Reads a GetLocalPackList answer (GBK). False with *error when it is not one: an error
// line gives its text (GBK) in *error.
bool ParseLoadedPackages(std::string_view answer, LoadedPackages* loaded, std::string* error);

// The answer of AddPack or AddPackUpIdLog: the success line "<RESULT>=1", or an error
// line "<ERRORNUMSTRING>=text" (*refusal gets the text, GBK), or anything else (false,
// *refusal the whole answer).
bool ParseCommandAnswer(std::string_view answer, std::string* refusal);

// `gbk` for a query string: letters, digits and "-_.~" as they are, every other byte %XX.
std::string UrlEncode(std::string_view gbk);

struct UpdateRequest {
  std::string setup_dir;     // the installation the server serves
  std::string packages_dir;  // holds the packages as <n>/LawFile (make-package's OUT)
  UpdateTransport transport;
  std::function<void(const std::string&)> progress;  // one line (UTF-8), or none
};

struct UpdateOutcome {
  long long max_before = 0;          // the highest loaded number when the run began
  std::vector<long long> loaded;     // packages loaded and logged by this run, in order
  long long refused = 0;             // the package refused, 0 when none
  std::string refusal;               // the server's text of the refusal (GBK)
  std::string error;                 // a failure of the tool itself (UTF-8)
  long long missing = 0;             // with `waiting`: the number the directory lacks
  std::vector<long long> waiting;    // packages of the directory that wait for `missing`
  bool ok() const { return refused == 0 && error.empty(); }
};

// Runs the update: false when a package was refused or a step failed (the outcome says
// which). Nothing to load is a success with no package loaded.
bool RunPackageUpdate(const UpdateRequest& request, UpdateOutcome* outcome);

// The outcome as lines for people (UTF-8; the server's texts converted from GBK).
std::string FormatUpdateOutcome(const UpdateOutcome& outcome);

}  // namespace lawsearch::update
