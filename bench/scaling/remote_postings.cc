// What Xapian's remote backend would cost our evaluator, which walks whole posting lists:
// the time to read the posting lists of a database's most frequent terms, opened locally
// and through a xapian-tcpsrv serving the same database.
//   scaling_remote_postings --db DIR --remote HOST:PORT [--terms N] [--reps R]
// Prints one line per way: "<way> <ms per term list walk> <postings walked>".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

#include <xapian.h>

namespace {

double Milliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The median over `reps` walks of all `terms`' posting lists, in ms per list.
double WalkMs(const Xapian::Database& db, const std::vector<std::string>& terms, int reps, long long* postings) {
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    double start = Milliseconds();
    long long n = 0;
    for (const std::string& term : terms) {
      for (Xapian::PostingIterator it = db.postlist_begin(term); it != db.postlist_end(term); ++it) n += *it != 0;
    }
    times.push_back((Milliseconds() - start) / static_cast<double>(terms.size()));
    *postings = n;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, remote;
  int term_count = 20, reps = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--db") dir = argv[i + 1];
    else if (a == "--remote") remote = argv[i + 1];
    else if (a == "--terms") term_count = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--reps") reps = std::max(1, std::atoi(argv[i + 1]));
  }
  std::size_t colon = remote.rfind(':');
  if (dir.empty() || colon == std::string::npos) {
    std::fprintf(stderr, "usage: scaling_remote_postings --db DIR --remote HOST:PORT [--terms N] [--reps R]\n");
    return 2;
  }
  try {
    Xapian::Database local(dir);
    std::vector<std::pair<Xapian::doccount, std::string>> by_frequency;
    for (Xapian::TermIterator t = local.allterms_begin(); t != local.allterms_end(); ++t) {
      by_frequency.emplace_back(t.get_termfreq(), *t);
    }
    std::sort(by_frequency.rbegin(), by_frequency.rend());
    std::vector<std::string> terms;
    for (std::size_t i = 0; i < by_frequency.size() && terms.size() < static_cast<std::size_t>(term_count); ++i) {
      terms.push_back(by_frequency[i].second);
    }
    Xapian::Database far = Xapian::Remote::open(remote.substr(0, colon),
                                                static_cast<unsigned>(std::atoi(remote.c_str() + colon + 1)));
    long long local_postings = 0, remote_postings = 0;
    double local_ms = WalkMs(local, terms, reps, &local_postings);
    double remote_ms = WalkMs(far, terms, reps, &remote_postings);
    std::printf("local %.3f %lld\nremote %.3f %lld\n", local_ms, local_postings, remote_ms, remote_postings);
    std::printf("remote / local %.1f (the %zu most frequent of %zu terms, %u documents)\n", remote_ms / local_ms,
                terms.size(), by_frequency.size(), local.get_doccount());
  } catch (const Xapian::Error& e) {
    std::fprintf(stderr, "xapian: %s\n", e.get_description().c_str());
    return 1;
  }
  return 0;
}
