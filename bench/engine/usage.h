// What a phase of the benchmark costs the process besides wall time: CPU time of all its
// threads and its peak resident memory.
#pragma once

#include <cstdio>

#include <sys/resource.h>

namespace lawsearch::bench {

// User and system CPU seconds of the whole process, every thread included.
inline double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// The process's peak resident set (VmHWM) in MB since start or since the last
// ResetPeakResident(); -1 when /proc cannot tell.
inline double PeakResidentMb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  double mb = -1;
  while (std::fgets(line, sizeof line, f)) {
    long kb = 0;
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) mb = kb / 1024.0;
  }
  std::fclose(f);
  return mb;
}

// Starts a new peak at the current resident set, so that the next PeakResidentMb() is the
// peak of the phase that follows (Linux: "5" written to clear_refs). False when refused.
inline bool ResetPeakResident() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace lawsearch::bench
