/*
 * Turns shard requests and answers into lines of text and back. Free text goes through Escaped
 * before the separating tabs and newlines are added, so the reading side can cut a line at raw
 * tabs first and unescape each field afterwards. An answer with an error is sent as one line
 * without counts or rows. Otherwise the first line says how many row lines follow, and ReadAnswer
 * has to take that many off the socket to leave it at the start of the next answer.
 */
#include "shard_protocol.h"

#include <cstdio>
#include <cstdlib>

namespace lawsearch::bench {
namespace {

std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// False on a backslash at the very end or before an unknown letter; *out then holds the part
// decoded so far.
bool Unescaped(std::string_view s, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      *out += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    if (s[i] == '\\') *out += '\\';
    else if (s[i] == 't') *out += '\t';
    else if (s[i] == 'n') *out += '\n';
    else return false;
  }
  return true;
}

// Splits at tabs into exactly `n` fields.
bool Fields(std::string_view line, std::size_t n, std::vector<std::string_view>* fields) {
  fields->clear();
  for (std::size_t at = 0;;) {
    std::size_t tab = line.find('\t', at);
    // Empty fields are kept: a request with no sort, "c", tab, tab, "x", still gives three fields.
    fields->push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  return fields->size() == n;
}

}  // namespace

std::string EncodeRequest(const ShardRequest& r) {
  return std::string(1, r.work) + '\t' + Escaped(r.sort) + '\t' + Escaped(r.expression) + '\n';
}

bool DecodeRequest(std::string_view line, ShardRequest* r) {
  std::vector<std::string_view> f;
  if (!Fields(line, 3, &f) || f[0].size() != 1) return false;
  r->work = f[0][0];
  if (r->work != 'c' && r->work != 'o' && r->work != 'r') return false;
  return Unescaped(f[1], &r->sort) && Unescaped(f[2], &r->expression);
}

std::string EncodeAnswer(const ShardAnswer& a) {
  if (!a.error.empty()) return "ERR " + Escaped(a.error) + '\n';
  std::string out = "OK " + std::to_string(a.count) + ' ' + std::to_string(a.occurrences) + ' ' +
                    std::to_string(a.rows.size()) + '\n';
  // ReadAnswer refuses more than kShardRows rows, so whoever fills the answer has to keep to that
  // limit.
  for (const ShardRow& row : a.rows) out += std::to_string(row.key) + '\t' + Escaped(row.date) + '\n';
  return out;
}

bool ReadAnswer(LineSocket& socket, ShardAnswer* a) {
  *a = ShardAnswer{};
  std::string line;
  if (!socket.ReadLine(&line)) {
    a->error = "shard closed the connection";
    return false;
  }
  if (line.rfind("ERR ", 0) == 0) {
    // The text must not stay empty, since an empty error means success.
    if (!Unescaped(std::string_view(line).substr(4), &a->error) || a->error.empty()) a->error = "shard failed";
    // True although the search failed: the exchange itself worked, so callers must look at
    // a->error as well.
    return true;
  }
  long long count = 0, occurrences = 0, rows = 0;
  // "OK 57 -1 20" means 57 records, occurrences not counted, 20 row lines to read.
  if (std::sscanf(line.c_str(), "OK %lld %lld %lld", &count, &occurrences, &rows) != 3 || rows < 0 ||
      rows > kShardRows) {
    a->error = "shard answer does not parse: " + line;
    return false;
  }
  a->count = count;
  a->occurrences = occurrences;
  std::vector<std::string_view> f;
  for (long long i = 0; i < rows; ++i) {
    ShardRow row;
    if (!socket.ReadLine(&line) || !Fields(line, 2, &f) || !Unescaped(f[1], &row.date)) {
      a->error = "shard row does not parse";
      return false;
    }
    // The fields are views into line, so both are copied out before the next ReadLine overwrites
    // it.
    row.key = std::atoll(std::string(f[0]).c_str());
    a->rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace lawsearch::bench
