// The line protocol between a coordinator and the shards of a table.
//
// Request, one line: the work ('c' count, 'o' count and occurrences, 'r' count and the
// first rows in the order asked for), the sort, the expression (GBK), separated by tabs;
// '\\', tab and newline inside a field escaped as \\, \t, \n.
// Answer: "OK <count> <occurrences or -1> <rows>" and one line "<key>\t<date>" per row, or
// "ERR <text>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_socket.h"

namespace lawsearch::bench {

constexpr int kShardRows = 20;  // rows a shard sends: enough for a merged first page

struct ShardRequest {
  char work = 'c';
  std::string sort;
  std::string expression;
};

struct ShardRow {
  std::int64_t key = 0;
  std::string date;  // yyyy.mm.dd or empty
};

struct ShardAnswer {
  std::int64_t count = 0;
  std::int64_t occurrences = -1;
  std::vector<ShardRow> rows;
  std::string error;  // non-empty: the search failed
};

std::string EncodeRequest(const ShardRequest& request);
bool DecodeRequest(std::string_view line, ShardRequest* request);
std::string EncodeAnswer(const ShardAnswer& answer);
// Reads one answer; false (with answer->error) when the connection fails or the answer
// does not parse.
bool ReadAnswer(LineSocket& socket, ShardAnswer* answer);

}  // namespace lawsearch::bench
