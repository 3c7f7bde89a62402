/*
 * Builds a demo installation with one run of the binary, then forks a second run as the server and
 * follows it through its log file. The constructor polls that log for the port; returning early
 * leaves port_ at 0, which is how started() reports failure. pid_ is positive only while there is
 * a child to signal or reap, and Signal, Wait and the destructor all rely on that.
 */
#include "host/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace lawsearch::testing {

namespace fs = std::filesystem;

int RunLawsearch(const std::vector<std::string>& command_args) {
  std::vector<std::string> args{LAWSEARCH_BINARY};
  args.insert(args.end(), command_args.begin(), command_args.end());
  pid_t pid = ::fork();
  // The child leaves by exec or _exit, so the exit handlers and buffered output inherited from the
  // test never run twice.
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // This is the raw wait status, not the exit code: it is 0 only for a normal exit with code 0.
  return status;
}

ServerProcess::ServerProcess(const ServerSetup& setup) {
  static int counter = 0;
  // Process id and counter keep parallel test runs, and several servers in one test, apart.
  dir_ = (fs::temp_directory_path() /
          ("lawsearch_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
             .string();
  fs::remove_all(dir_);
  std::vector<std::string> demo{"demo", dir_};
  if (!setup.corpus_dir.empty()) demo.insert(demo.end(), {"--corpus", setup.corpus_dir});
  if (RunLawsearch(demo) != 0) return;
  { std::ofstream(dir_ + "/settings.ini", std::ios::app) << setup.extra_settings; }
  if (setup.prepare && !setup.prepare(dir_)) return;

  // stderr goes to a file, which never fills up as a pipe would.
  std::string log_path = dir_ + "/serve.log";
  int log_fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A separate open gives the reader its own file offset, independent of the server's writes.
  err_fd_ = ::open(log_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (log_fd < 0 || err_fd_ < 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(log_fd, 2);
    if (setup.open_files != 0) {
      struct rlimit limit {setup.open_files, setup.open_files};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::string settings = dir_ + "/settings.ini";
    ::execl(LAWSEARCH_BINARY, LAWSEARCH_BINARY, "serve", "--settings", settings.c_str(), "--listen",
            "127.0.0.1:0", "--threads", "4", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(log_fd);
  // The server names its port on stderr once it listens.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const std::string marker = "serving http://127.0.0.1:";
  while (std::chrono::steady_clock::now() < deadline) {
    output();
    std::size_t at = output_.find(marker);
    // The slash after the number proves the port is complete; a half-written line could otherwise
    // yield 40 for 40123.
    if (at != std::string::npos && output_.find('/', at + marker.size()) != std::string::npos) {
      port_ = std::atoi(output_.c_str() + at + marker.size());
      return;
    }
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ServerProcess::output() {
  // Each call reads on from where the last one stopped; end of file only means nothing more has
  // been written yet.
  if (err_fd_ >= 0) {
    char chunk[16384];
    ssize_t n;
    while ((n = ::read(err_fd_, chunk, sizeof chunk)) > 0) output_.append(chunk, static_cast<std::size_t>(n));
  }
  return output_;
}

int ServerProcess::Stop(int signal, int timeout_ms) {
  Signal(signal);
  return Wait(timeout_ms);
}

void ServerProcess::Signal(int signal) {
  // With pid_ at -1, kill would signal every process the user may signal.
  if (pid_ > 0) ::kill(pid_, signal);
}

int ServerProcess::Wait(int timeout_ms) {
  if (pid_ <= 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    output();
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // Picks up what the server wrote between the last poll and its exit.
      output();
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // pid_ is kept on a timeout, so a later Wait or the destructor can still reap the child.
  return -1;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (err_fd_ >= 0) ::close(err_fd_);
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace lawsearch::testing
