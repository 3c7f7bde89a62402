// Fuzz target for the keyword parser: reads one input file (or standard input) and
// aborts when a property of CheckKeywordParser breaks. Built with afl-g++.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "fuzz/keyword_parser_checks.h"

int main(int argc, char** argv) {
  std::string input;
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  // The forms post at most a few KiB per field; 64 KiB keeps runs fast.
  if (input.size() > 64 * 1024) input.resize(64 * 1024);
  const std::string broken = lawsearch::fuzz::CheckKeywordParser(input);
  if (!broken.empty()) {
    std::fprintf(stderr, "keyword parser: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
