/*
 * Loads a page template and splices generated script or record text in at its markers.
 * LoadTemplate tries the file as named, then looks in the same folder through FindInFolder, then
 * falls back to the built-in copy; BuildPage and BuildRecordPage work on the text it returns. A
 * missing template raises no error: with neither file nor resource, the text is just the built-in
 * comment.
 */
#include "frame/page_template.h"

#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <string>

#include "frame/extension.h"
#include "frame/file_names.h"
#include "resources/resources.h"

namespace lawsearch::frame {
namespace {

struct BuiltinTemplate {
  std::string_view file_name;
  int resource;
};

// Template file names and the numbers of their built-in copies, in lookup order.
// NavInMultiResult.asp names a number that has no resource.
constexpr BuiltinTemplate kBuiltinTemplates[] = {
    {"lexora.asp", 104},
    {"ShowLibInfo.asp", 103},
    {"ShowSearchForm.asp", 105},
    {"ShowComplexSearchForm.asp", 106},
    {"ShowSearchResult.asp", 107},
    {"ShowMultiLibResult.asp", 108},
    {"ShowRecordText.asp", 109},
    {"NavInMultiResult.asp", 110},
    {"LibInfoInMultiResult.asp", 111},
    {"ShowComplex.asp", 112},
    {"NavInComplex.asp", 113},
    {"LibNavInComplex.asp", 114},
    {"ShowNavField.asp", 115},
    {"ShowLinkNames.asp", 116},
    {"ShowPrintRecordText.asp", 117},
    {"AddUserAllowIp.asp", 121},
    {"webnav.asp", 133},
    {"ajax.asp", 134},
    {"ShowCaseNavName.asp", 135},
    {"ShowCaseSearchForm.asp", 143},
    {"ShowCaseSearchResult.asp", 144},
    {"ShowJinIndex.asp", 136},
    {"ShowJinList.asp", 141},
    {"ShowListLib.asp", 137},
    {"NavInList.asp", 146},
    {"ShowListText.asp", 142},
    {"ShowSlcResult.asp", 138},
    {"ShowSiyIndex.asp", 139},
    {"ShowSiyList.asp", 140},
    {"AddUserListAllowIp.asp", 147},
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Text-mode reading: a CR directly before an LF is dropped.
void DropCarriageReturns(std::string& text) {
  // Compacts in place: out never runs ahead of i, so no unread byte is overwritten. "a\r\nb"
  // shrinks from 4 bytes to 3, while a CR alone or at the very end stays.
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[out++] = text[i];
  }
  text.resize(out);
}

}  // namespace

std::string TemplatePath(const SearchExtension& ext, std::string_view name) {
  std::string path = ext.m_strSetupPath;
  path += "/weblaw/";
  path += name;
  return path;
}

std::string LoadTemplate(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // A file name as the installation spelt it: "showlibinfo.asp" for "ShowLibInfo.asp".
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      std::string found = FindInFolder(path.substr(0, slash), std::string_view(path).substr(slash + 1));
      if (!found.empty()) file.reset(std::fopen(found.c_str(), "rb"));
    }
  }
  // A directory opens too on POSIX; only a regular file is a template.
  struct stat info;
  // The check is made on the open file, not on the path, so what is tested is also what gets read.
  if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
    return LoadBuiltinTemplate(path);
  }
  std::string text;
  // An empty file, or one whose size cannot be found, gives an empty template and not the built-in
  // copy.
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    long size = std::ftell(file.get());
    if (size > 0 && std::fseek(file.get(), 0, SEEK_SET) == 0) {
      text.resize(static_cast<std::size_t>(size));
      // Shrinks the text to the bytes really read, should the file yield fewer than its measured
      // size.
      text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    }
  }
  DropCarriageReturns(text);
  return text;
}

std::string LoadBuiltinTemplate(std::string_view path) {
  std::string text;
  for (const BuiltinTemplate& row : kBuiltinTemplates) {
    // The last match wins because LoadHtmlResource assigns and does not append; a row without a
    // resource leaves the text of an earlier match in place.
    if (path.find(row.file_name, 1) != std::string_view::npos) LoadHtmlResource(&text, row.resource);
  }
  text += kBuiltinComment;
  return text;
}

bool LoadHtmlResource(std::string* out, int number) {
  // Built-in copies are the files resources/html/<number>_<template file name>.
  const std::string prefix = "html/" + std::to_string(number) + "_";
  for (std::string_view name : resources::List()) {
    // The underscore at the end of the prefix keeps a number from matching a longer one: 10 gives
    // "html/10_", which "html/104_lexora.asp" does not start with.
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::optional<std::string_view> bytes = resources::Find(name);
    if (!bytes) return false;
    out->assign(bytes->data(), bytes->size());
    return true;
  }
  return false;
}

std::string BuildPage(const std::string& path, std::string_view script, std::string_view marker,
                      bool wrap) {
  std::string page = LoadTemplate(path);
  // An empty marker would be found at from again and again without moving it forward, so the loop
  // below would not end.
  if (marker.empty()) return page;
  std::string replacement(script);
  if (wrap) replacement = "<script>\n" + replacement + "</script>\n";
  std::string out;
  out.reserve(page.size() + replacement.size());
  std::size_t from = 0;
  // The search runs over the template, not the output, so a marker inside the script is left as
  // text.
  for (std::size_t at; (at = page.find(marker, from)) != std::string::npos; from = at + marker.size()) {
    out.append(page, from, at - from);
    out += replacement;
  }
  out.append(page, from, std::string::npos);
  return out;
}

std::string BuildRecordPage(const std::string& path, std::string_view script, std::string_view record_html) {
  const std::string page = LoadTemplate(path);
  const std::string wrapped = "<script>\n" + std::string(script) + "</script>\n";
  std::string out;
  out.reserve(page.size() + wrapped.size() + record_html.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t at_script = page.find(kScriptMarker, from);
    const std::size_t at_record = page.find(kRecordMarker, from);
    // npos is the largest size_t, so min picks the nearer marker and gives npos only when both are
    // used up. With the script marker at 40 and the record marker at 90, the script goes in first
    // and from becomes 40 + 16 = 56.
    const std::size_t at = std::min(at_script, at_record);
    if (at == std::string::npos) break;
    out.append(page, from, at - from);
    const bool is_script = at == at_script;
    out += is_script ? std::string_view(wrapped) : record_html;
    from = at + (is_script ? kScriptMarker : kRecordMarker).size();
  }
  out.append(page, from, std::string::npos);
  return out;
}

}  // namespace lawsearch::frame
