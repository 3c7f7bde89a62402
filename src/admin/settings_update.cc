#include "admin/settings_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/gbk.h"

namespace lawsearch::admin {

namespace {

constexpr std::string_view kSection = "Software\\Velquist";

// Value names match without regard to ASCII case, as the settings reader matches them.
std::string Lower(std::string_view s) { return engine::FoldCase(s); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// True for a "[...]" line, with the section it opens in `name`.
bool SectionLine(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

// The lower-case value name of a "name=value" line, empty for others.
std::string ValueName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return {};
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  return Lower(Trim(t.substr(0, eq)));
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
      if (lines.empty()) crlf = !line.empty() && line.back() == '\r';
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  std::map<std::string, std::string> wanted;  // lower-case name -> "name=value"
  for (const auto& [name, value] : values) wanted[Lower(name)] = name + "=" + value;

  const std::string eol = crlf ? "\r\n" : "\n";
  std::string out;
  std::set<std::string> written;
  bool in_section = false;
  bool seen_section = false;
  auto add_missing = [&] {
    for (const auto& [lower, line] : wanted) {
      if (written.insert(lower).second) out += line + eol;
    }
  };
  // Where the section's last non-blank line ends, to add missing values there.
  std::size_t section_end = std::string::npos;
  for (std::string_view line : lines) {
    std::string_view section;
    if (SectionLine(line, &section)) {
      if (in_section && section_end != std::string::npos) {
        std::string tail = out.substr(section_end);
        out.resize(section_end);
        add_missing();
        out += tail;
      }
      in_section = section == kSection;
      if (in_section) {
        seen_section = true;
        section_end = std::string::npos;
      }
      out += std::string(line) + eol;
      if (in_section) section_end = out.size();
      continue;
    }
    if (in_section) {
      std::string name = ValueName(line);
      auto it = wanted.find(name);
      if (!name.empty() && it != wanted.end()) {
        if (written.insert(name).second) out += it->second + eol;
        section_end = out.size();
        continue;
      }
      out += std::string(line) + eol;
      if (!Trim(line).empty()) section_end = out.size();
      continue;
    }
    out += std::string(line) + eol;
  }
  if (in_section && section_end != std::string::npos) {
    std::string tail = out.substr(section_end);
    out.resize(section_end);
    add_missing();
    out += tail;
  }
  if (!seen_section) {
    if (!out.empty() && out.substr(out.size() - eol.size()) != eol) out += eol;
    out += "[" + std::string(kSection) + "]" + eol;
    add_missing();
  }
  return out;
}

bool UpdateSettingsFile(const std::string& settings_path,
                        const std::map<std::string, std::string>& values, std::string* error) {
  std::string text;
  struct stat old {};
  bool exists = ::stat(settings_path.c_str(), &old) == 0;
  // A settings file reached through a link is rewritten where it really is.
  std::string path = settings_path;
  if (exists) {
    if (char* real = ::realpath(settings_path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  if (exists) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string updated = SetSettingValues(text, values);

  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *error = "cannot write beside " + path + ": " + std::strerror(errno);
    return false;
  }
  // The file holds secrets' hashes: a new file is readable by its owner only.
  mode_t mode = exists ? (old.st_mode & 07777) : 0600;
  bool ok = ::fchmod(fd, mode) == 0;
  if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  }
  std::size_t done = 0;
  while (ok && done < updated.size()) {
    ssize_t n = ::write(fd, updated.data() + done, updated.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  int saved = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    *error = "cannot write " + path + ": " + std::strerror(saved);
  }
  return ok;
}

}  // namespace lawsearch::admin
