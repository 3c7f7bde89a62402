// Runs `lawsearch serve` as a child process on a fresh demo installation, on a free
// port of 127.0.0.1, for end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lawsearch::testing {

// How the installation is made and served.
struct ServerSetup {
  std::string extra_settings;  // further "edn15name=value" lines for the settings file
  unsigned open_files = 0;     // when not 0, the server's limit of open descriptors
  std::string corpus_dir;      // when given, the libraries are this corpus instead of the sample
  // Runs on the installation directory before the server starts; false stops there.
  std::function<bool(const std::string& dir)> prepare;
};

// Runs the lawsearch binary with `args` to its end, its stderr dropped; the exit
// status as from waitpid.
int RunLawsearch(const std::vector<std::string>& args);

class ServerProcess {
 public:
  explicit ServerProcess(const ServerSetup& setup);
  explicit ServerProcess(const std::string& extra_settings = "", unsigned open_files = 0)
      : ServerProcess(ServerSetup{extra_settings, open_files, {}, {}}) {}
  ~ServerProcess();  // SIGKILL when still running
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& setup_dir() const { return dir_; }
  // What the server wrote to stderr so far (after Stop: everything).
  std::string output();

  // Sends `signal`; the exit status (as from waitpid), or -1 when it did not exit
  // within `timeout_ms`.
  int Stop(int signal, int timeout_ms = 10000);
  void Signal(int signal);
  int Wait(int timeout_ms);  // as Stop, without sending anything

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  int err_fd_ = -1;
  std::string output_;
};

}  // namespace lawsearch::testing
