// Runs `lawsearch serve` as a child process on a fresh demo installation, on a free
// port of 127.0.0.1, for end-to-end tests.
#pragma once

#include <string>
#include <sys/types.h>

namespace lawsearch::testing {

class ServerProcess {
 public:
  // `extra_settings`: further "edn15name=value" lines for the settings file;
  // `open_files`: when not 0, the server's limit of open descriptors.
  explicit ServerProcess(const std::string& extra_settings = "", unsigned open_files = 0);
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
