// lawsearch: one binary, one subcommand per job.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: lawsearch <serve|demo|load|search|import-corpus|expr|admin-password> ...\n");
    return argc < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "lawsearch: unknown subcommand '%s'\n", argv[1]);
  return 2;
}
