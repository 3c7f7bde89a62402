/*
 * Fetches a search page and reads the figures out of its script text with regular expressions,
 * without running the script. FetchPage encodes the parameters, sends the request and hands the
 * body to ReadPageCounts, which collects the counts and uses ScriptString for the quoted strings.
 * What the page does not contain keeps its default, so a caller can tell an absent count from a
 * count of zero.
 */
#include "result_counts/search_page.h"

#include <regex>

#include "host/http_client.h"
#include "text/gbk.h"

namespace lawsearch::testing {
namespace {

constexpr const char* kModule = "/weblaw/lexora.dll";

// The script string of the last assignment of `name` (the templates declare the
// variables empty before the page's script sets them), with its escapes undone;
// double-byte characters pass whole, since a trail byte may be a backslash.
std::string ScriptString(const std::string& body, const std::string& name) {
  // The leading group keeps the name from matching the tail of a longer identifier; the optional
  // spaces allow both `x="` and `x = "`.
  std::regex start("(^|[^A-Za-z_])" + name + " ?= ?\"");
  std::size_t i = std::string::npos;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), start); it != std::sregex_iterator(); ++it) {
    // Overwritten at each match, so the last assignment wins; it points just behind the opening
    // quote.
    i = static_cast<std::size_t>(it->position(0) + it->length(0));
  }
  if (i == std::string::npos) return {};
  std::string out;
  while (i < body.size() && body[i] != '"') {
    std::size_t n = text::CharLength(body, i);
    if (n == 1 && body[i] == '\\' && i + 1 < body.size()) {
      char c = body[i + 1];
      // \r and \n become control characters; any other escaped character stands for itself, so \"
      // gives a quote and does not end the string.
      out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
      i += 2;
      continue;
    }
    out.append(body, i, n);
    i += n;
  }
  return out;
}

}  // namespace

std::string EncodeQueryValue(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a valid table index after the shift. 0xBA becomes
  // %BA: 0xBA >> 4 is 11 (B), 0xBA & 15 is 10 (A).
  for (unsigned char c : bytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

PageCounts ReadPageCounts(const std::string& body) {
  PageCounts page;
  page.body = body;
  static const std::regex library(R"(m_LibInfoList\[(\d+)\] ?= ?\{name:"[A-Za-z]*", totalrec: (-?\d+))");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), library); it != std::sregex_iterator(); ++it) {
    // Keyed by the index in the script, not by order of appearance; a repeated index keeps the
    // later value.
    page.libraries[std::stoi((*it)[1])] = std::stol((*it)[2]);
  }
  static const std::regex category(R"(m_SortInfoList\[(\d+)\]\[(\d+)\] ?= ?\{name:"[A-Za-z]*", totalrec: (-?\d+))");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), category); it != std::sregex_iterator(); ++it) {
    page.categories[{std::stoi((*it)[1]), std::stoi((*it)[2])}] = std::stol((*it)[3]);
  }
  static const std::regex select_id(R"(var m_SelectId ?= ?(\d+);)");
  std::smatch m;
  // Without a match the id stays at -1.
  if (std::regex_search(body, m, select_id)) page.select_id = std::stol(m[1]);
  page.pre_where = ScriptString(body, "m_PreWhere");
  page.error_info = ScriptString(body, "m_ErrorInfo");
  return page;
}

PageCounts FetchPage(int port, const std::string& command, const Params& params) {
  std::string target = std::string(kModule) + "?" + command;
  for (const auto& [name, value] : params) target += "&" + EncodeQueryValue(name) + "=" + EncodeQueryValue(value);
  HttpReply reply = GetOnce(port, target);
  PageCounts page = ReadPageCounts(reply.body);
  // Set last because ReadPageCounts returns a fresh object that knows nothing of the HTTP status.
  page.status = reply.status;
  return page;
}

}  // namespace lawsearch::testing
