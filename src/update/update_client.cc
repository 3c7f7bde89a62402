/*
 * Brings a running server up to date from a directory of numbered packages, reaching it only
 * through the request's transport. The server's highest loaded number decides where the run
 * starts, and from there the numbers are taken without a gap: copy into the download directory,
 * load, log, next. The parsers split the server's replies into values or refusal texts, and one
 * outcome struct gathers what was loaded, refused, failed or left waiting, which the formatter
 * then turns into lines.
 */
#include "update/update_client.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "text/convert.h"
#include "update/package_maker.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kErrorKey = "<ERRORNUMSTRING>=";
constexpr std::string_view kResultKey = "<RESULT>=";
constexpr std::string_view kMaxIdKey = "<MaxId>=";
constexpr std::string_view kPackListKey = "<PackList>=";

// The progress callback is optional, and calling an empty std::function would throw, hence the
// test.
void Progress(const UpdateRequest& request, const std::string& line) {
  if (request.progress) request.progress(line);
}

std::string_view WithoutLineEnd(std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  return text;
}

// The package numbers that `dir` holds as <n>/LawFile, ascending.
std::vector<long long> PackagesIn(const fs::path& dir) {
  std::vector<long long> numbers;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Only names that std::to_string could have produced for a positive number pass: "12" does,
    // "012", "0" and "12a" do not. The limit of ten digits also keeps std::stoll below from
    // overflowing.
    if (name.empty() || name.size() > 10 || name[0] == '0' ||
        name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    if (fs::is_directory(it->path() / "LawFile", ec)) numbers.push_back(std::stoll(name));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The name package `dir` is logged with: the first line of its name file, else its number.
std::string PackageName(const fs::path& dir, long long number) {
  std::ifstream in(dir / kPackageNameFile, std::ios::binary);
  std::string line;
  if (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) return line;
  }
  return std::to_string(number);
}

// Copies the package files of `from`/LawFile to `to`/LawFile, which is replaced whole.
bool Unpack(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  // The staging directory lies beside the target, so the final rename stays within one parent
  // directory, and its leading dot keeps it from looking like a package number. The process id
  // separates the staging directories of two processes running at once.
  const fs::path staging = to.parent_path() / ("." + to.filename().string() + ".unpack-" + std::to_string(::getpid()));
  fs::remove_all(staging, ec);
  fs::create_directories(staging / "LawFile", ec);
  if (ec) {
    *error = "cannot make " + (staging / "LawFile").string() + ": " + ec.message();
    return false;
  }
  for (fs::directory_iterator it(from / "LawFile", ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::copy_file(it->path(), staging / "LawFile" / it->path().filename(), ec);
    if (ec) {
      *error = "cannot copy " + it->path().string() + ": " + ec.message();
      break;
    }
  }
  // The old target is removed only after the whole copy succeeded, because rename cannot replace a
  // directory that still has files in it. A failed copy therefore leaves the former contents as
  // they were.
  if (!ec) fs::remove_all(to, ec);
  if (!ec) fs::rename(staging, to, ec);
  if (ec) {
    // A failed copy has already named its file in *error, and that more exact message is kept.
    if (error->empty()) *error = "cannot unpack into " + to.string() + ": " + ec.message();
    fs::remove_all(staging, ec);
    return false;
  }
  return true;
}

// Compares the directories themselves rather than their spelling, so a symbolic link or a relative
// path to the same place counts as equal. A directory that does not exist gives an error and thus
// false.
bool SameDirectory(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

// For "<MaxId>=2\r\n<PackList>= 0, 1, 2,\r\n" the result is max_id 2 and list " 0, 1, 2,". The
// answer must be exactly two lines, both ended by \r\n, and *loaded is written only after the
// whole of it has been checked.
bool ParseLoadedPackages(std::string_view answer, LoadedPackages* loaded, std::string* error) {
  if (answer.substr(0, kErrorKey.size()) == kErrorKey) {
    *error = std::string(WithoutLineEnd(answer.substr(kErrorKey.size())));
    return false;
  }
  std::size_t first_end = answer.find("\r\n");
  std::string_view first = answer.substr(0, first_end);
  // The cut is limited to the length of the line, since substr throws when it starts past the end;
  // a line shorter than the key leaves no digits and is rejected.
  std::string_view digits = first.substr(std::min(first.size(), kMaxIdKey.size()));
  bool number_ok = first.substr(0, kMaxIdKey.size()) == kMaxIdKey && !digits.empty() && digits.size() <= 10 &&
                   digits.find_first_not_of("0123456789") == std::string_view::npos;
  std::string_view second =
      first_end == std::string_view::npos ? std::string_view() : answer.substr(first_end + 2);
  if (!number_ok || second.substr(0, kPackListKey.size()) != kPackListKey || second.size() < kPackListKey.size() + 2 ||
      second.substr(second.size() - 2) != "\r\n" ||
      second.substr(0, second.size() - 2).find_first_of("\r\n") != std::string_view::npos) {
    *error = "not an answer of GetLocalPackList: " + text::GbkToUtf8(answer.substr(0, 200)).text;
    return false;
  }
  loaded->max_id = std::stoll(std::string(digits));
  loaded->list = std::string(second.substr(kPackListKey.size(), second.size() - 2 - kPackListKey.size()));
  return true;
}

bool ParseCommandAnswer(std::string_view answer, std::string* refusal) {
  std::string_view line = WithoutLineEnd(answer);
  // The whole line has to match, so "<RESULT>=10" is a refusal. One line end after it is
  // tolerated.
  if (line == std::string(kResultKey) + "1") return true;
  *refusal = std::string(line.substr(0, kErrorKey.size()) == kErrorKey ? line.substr(kErrorKey.size()) : line);
  return false;
}

std::string UrlEncode(std::string_view gbk) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned because isalnum is undefined for negative values and the shift
  // below must give an index from 0 to 15. Byte 0xB7 becomes "%B7": 0xB7 >> 4 is 11, the digit B,
  // and 0xB7 & 15 is 7.
  for (unsigned char c : gbk) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool RunPackageUpdate(const UpdateRequest& request, UpdateOutcome* outcome) {
  *outcome = UpdateOutcome{};
  std::error_code ec;
  if (!fs::is_directory(request.packages_dir, ec)) {
    outcome->error = "the packages directory " + request.packages_dir + " does not exist";
    return false;
  }
  std::string body;
  if (!request.transport("GetLocalPackList", &body, &outcome->error)) return false;
  LoadedPackages loaded;
  std::string parse_error;
  if (!ParseLoadedPackages(body, &loaded, &parse_error)) {
    outcome->error = "GetLocalPackList: " + text::GbkToUtf8(parse_error).text;
    return false;
  }
  outcome->max_before = loaded.max_id;
  Progress(request, "loaded packages:" + text::GbkToUtf8(loaded.list).text + " (highest " +
                        std::to_string(loaded.max_id) + ")");

  const fs::path packages = request.packages_dir;
  const fs::path download = fs::path(request.setup_dir) / "download" / "PackRar";
  // When the packages already lie in the download directory there is nothing to copy, and the
  // server is only told to load and log them.
  const bool in_place = SameDirectory(packages, download);
  // With 3 as the highest loaded number and packages 4, 6 and 7 in the directory, the loop loads 4
  // and stops at n = 5. Then 6 and 7 are recorded as waiting and 5 as missing.
  long long n = loaded.max_id + 1;
  for (; fs::is_directory(packages / std::to_string(n) / "LawFile", ec); ++n) {
    const std::string number = std::to_string(n);
    const fs::path source = packages / number;
    if (!in_place) {
      Progress(request, "package " + number + ": unpacking into " + (download / number).string());
      fs::create_directories(download, ec);
      if (!Unpack(source, download / number, &outcome->error)) return false;
    }
    Progress(request, "package " + number + ": loading");
    if (!request.transport("AddPack&PackId=" + number, &body, &outcome->error)) return false;
    if (!ParseCommandAnswer(body, &outcome->refusal)) {
      outcome->refused = n;
      return false;
    }
    // The name is converted to GBK before it is URL-encoded, and the progress line shows it
    // converted back, that is, as the server will get it.
    text::Converted name = text::Utf8ToGbk(PackageName(source, n));
    Progress(request, "package " + number + ": logging it as " + text::GbkToUtf8(name.text).text);
    if (!request.transport("AddPackUpIdLog&PackId=" + number + "&PackName=" + UrlEncode(name.text), &body,
                           &outcome->error)) {
      return false;
    }
    if (!ParseCommandAnswer(body, &outcome->refusal)) {
      outcome->refused = n;
      return false;
    }
    // A package counts as loaded only after both commands succeeded; one that was loaded but whose
    // logging failed is not listed here.
    outcome->loaded.push_back(n);
    Progress(request, "package " + number + ": done");
  }
  // Packages numbered below n are passed over, so old ones may stay in the directory.
  for (long long later : PackagesIn(packages)) {
    if (later > n) outcome->waiting.push_back(later);
  }
  if (!outcome->waiting.empty()) outcome->missing = n;
  return true;
}

std::string FormatUpdateOutcome(const UpdateOutcome& outcome) {
  std::string out;
  if (!outcome.loaded.empty()) {
    out += "loaded " + std::to_string(outcome.loaded.size()) + " package(s):";
    for (long long n : outcome.loaded) out += " " + std::to_string(n);
    out += " (highest before: " + std::to_string(outcome.max_before) + ", now: " +
           std::to_string(outcome.loaded.back()) + ")\n";
  } else if (outcome.ok()) {
    // Reached when nothing was loaded and nothing went wrong. Packages may still be waiting, and
    // then the line about the missing one follows.
    out += "nothing to do: no package " + std::to_string(outcome.max_before + 1) +
           " to load (highest loaded: " + std::to_string(outcome.max_before) + ")\n";
  }
  if (!outcome.waiting.empty()) {
    out += "package " + std::to_string(outcome.missing) + " is missing; waiting for it:";
    for (long long n : outcome.waiting) out += " " + std::to_string(n);
    out += "\n";
  }
  if (outcome.refused != 0) {
    out += "package " + std::to_string(outcome.refused) + " refused: " + text::GbkToUtf8(outcome.refusal).text + "\n";
  }
  if (!outcome.error.empty()) out += "update failed: " + outcome.error + "\n";
  return out;
}

}  // namespace lawsearch::update
