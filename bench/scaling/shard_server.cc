// A shard of the benchmark's table: loads every record n with n % shards == shard, then
// answers the shard protocol on 127.0.0.1:port, one thread per connection, until killed.
//   scaling_shard --shard I --shards K --port P --work DIR [--corpus DIR] [--copies N]
// Prints "ready <records> <import seconds>" once it listens.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <time.h>

#include "corpus.h"
#include "lawsearch_engine.h"
#include "line_socket.h"
#include "shard_protocol.h"
#include "table_search.h"

namespace lawsearch::bench {
namespace {

double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Answers the requests of one connection in the order they arrive. A line that does not decode
// gets an ERR answer and the connection stays open; the loop ends when a read or a write fails.
void Serve(TableSearch* table, int fd) {
  LineSocket socket(fd);
  std::string line;
  while (socket.ReadLine(&line)) {
    ShardRequest request;
    ShardAnswer answer;
    if (!DecodeRequest(line, &request)) {
      answer.error = "request does not parse";
    } else {
      answer = table->Run(request);
    }
    if (!socket.WriteAll(EncodeAnswer(answer))) break;
  }
}

int Main(int argc, char** argv) {
  std::string corpus_dir = LAWSEARCH_CORPUS, work;
  int copies = 1, shard = -1, shards = 0, port = 0;
  // Options come in pairs of name and value. A last name without a value is not looked at; if it
  // was a required one, its default fails the check below.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    const char* v = argv[i + 1];
    if (a == "--corpus") corpus_dir = v;
    else if (a == "--work") work = v;
    else if (a == "--copies") copies = std::max(1, std::atoi(v));
    else if (a == "--shard") shard = std::atoi(v);
    else if (a == "--shards") shards = std::atoi(v);
    else if (a == "--port") port = std::atoi(v);
    else argc = -1;
  }
  // An unknown option has set argc to -1, which ends the loop and leads here. Shards are numbered
  // from 0: with --shards 4, 0 to 3 pass.
  if (argc < 0 || work.empty() || shards < 1 || shard < 0 || shard >= shards || port <= 0) {
    std::fprintf(stderr, "usage: scaling_shard --shard I --shards K --port P --work DIR [--corpus DIR] [--copies N]\n");
    return 2;
  }
  std::string error;
  Corpus corpus;
  if (!ReadCorpus(corpus_dir, copies, &corpus, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The share has to be set before Import takes the corpus. With 4 shards, record 6 belongs to
  // shard 2.
  corpus.shard_count = shards;
  corpus.shard = shard;
  double start = Seconds();
  {
    // The block destroys the builder before the table opens the same directory, and the time taken
    // below includes that but not the reading of the corpus.
    std::unique_ptr<BenchEngine> builder = NewLawsearchEngine(work);
    if (!builder->Import(corpus, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  double imported = Seconds() - start;
  TableSearch table;
  if (!table.Open(work, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int listener = ListenLoopback(port, &error);
  if (listener < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("ready %zu %.2f\n", corpus.held(), imported);
  // Into a pipe stdout is buffered, and this process does not end by itself, so without the flush
  // a waiting parent might not see the line.
  std::fflush(stdout);
  for (;;) {
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    // The detached thread may keep the pointer to table, because the loop never ends and Main's
    // frame stays alive.
    std::thread(Serve, &table, fd).detach();
  }
}

}  // namespace
}  // namespace lawsearch::bench

int main(int argc, char** argv) { return lawsearch::bench::Main(argc, argv); }
