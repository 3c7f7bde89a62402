// lawsearch admin-password --settings FILE: sets the administrator password. On a
// terminal the password is asked twice without echo; otherwise it is the first line
// of standard input. The settings file gets the password hash and a new login marker
// (a running server then ends every earlier login); every other line of the file
// stays as it is.
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "admin/admin_token.h"
#include "admin/settings_update.h"
#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "frame/settings.h"

namespace lawsearch::cli {

namespace {

// One line from standard input without its line end; false at end of input.
bool ReadLine(std::string* line) {
  if (!std::getline(std::cin, *line)) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// Asks on the terminal with echo off.
bool AskHidden(const char* prompt, std::string* line) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios old{};
  bool restore = ::tcgetattr(STDIN_FILENO, &old) == 0;
  if (restore) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  bool ok = ReadLine(line);
  if (restore) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  std::fputs("\n", stderr);
  return ok;
}

bool ReadPassword(std::string* password) {
  if (!::isatty(STDIN_FILENO)) {
    if (ReadLine(password)) return true;
    Say("admin-password: no password on standard input");
    return false;
  }
  std::string again;
  if (!AskHidden("New administrator password: ", password) || !AskHidden("Repeat it: ", &again)) {
    return false;
  }
  if (*password != again) {
    Say("admin-password: the two passwords differ; nothing changed");
    return false;
  }
  return true;
}

}  // namespace

int RunAdminPassword(int argc, char** argv) {
  CLI::App app{"Sets the administrator password (asked twice on a terminal, else the first line of "
               "standard input) in the settings file and ends every earlier administrator login.",
               "lawsearch admin-password"};
  std::string option;
  app.add_option("--settings", option, "settings file (else LAWSEARCH_SETTINGS)");
  CLI11_PARSE(app, argc, argv);
  std::string path, error;
  if (!FindSettingsFile(option, &path, &error)) {
    Say("admin-password: " + error);
    return 2;
  }

  std::string password;
  if (!ReadPassword(&password)) return 1;
  if (password.empty()) {
    Say("admin-password: the password is empty; nothing changed");
    return 1;
  }
  auto credentials = admin::MakeCredentials(password);
  std::fill(password.begin(), password.end(), '\0');
  if (!credentials) {
    Say("admin-password: hashing the password failed (out of memory?)");
    return 1;
  }
  if (!admin::UpdateSettingsFile(path,
                                 {{frame::SettingValueName(admin::kPasswordHashSetting), credentials->password_hash},
                                  {frame::SettingValueName(admin::kLoginMarkerSetting), credentials->login_marker}},
                                 &error)) {
    Say("admin-password: " + error + "; nothing changed");
    return 1;
  }
  Say("admin-password: password set in " + path + "; earlier administrator logins have ended");
  return 0;
}

}  // namespace lawsearch::cli
