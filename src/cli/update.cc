// lawsearch update --settings FILE --url BASE --packages DIR: the update tool. Asks the
// server at BASE (its module address) which packages are loaded, then unpacks every next
// package of DIR into the installation's download directory, loads and logs it, in
// order, stopping at the first refusal. Exit status 0 when every package found was
// loaded (or none was due), 1 on a refusal or failure, 2 on bad arguments.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/engine_session.h"
#include "cli/subcommands.h"
#include "host/http_get.h"
#include "update/update_client.h"

namespace lawsearch::cli {

int RunUpdate(int argc, char** argv) {
  CLI::App app{"Loads the next update packages of a directory into a running server, in order.",
               "lawsearch update"};
  std::string settings_option, url, packages;
  long timeout_seconds = 1800;
  app.add_option("--settings", settings_option, "settings file of the installation (else LAWSEARCH_SETTINGS)");
  app.add_option("--url", url, "the server's module address, e.g. http://127.0.0.1:8080/weblaw/lexora.dll")
      ->required();
  app.add_option("--packages", packages, "directory holding the packages as <n>/LawFile")->required();
  app.add_option("--timeout", timeout_seconds, "seconds one request may take (default 1800)");
  CLI11_PARSE(app, argc, argv);

  Installation installation;
  std::string error;
  if (!ReadInstallation(settings_option, &installation, &error)) {
    Say("update: " + error);
    return 2;
  }
  host::HttpAddress address;
  if (!host::ParseHttpAddress(url, &address, &error)) {
    Say("update: " + error);
    return 2;
  }
  update::UpdateRequest request;
  request.setup_dir = installation.setup_dir;
  request.packages_dir = packages;
  request.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  request.transport = [&](const std::string& query, std::string* body, std::string* transport_error) {
    int status = 0;
    if (!host::HttpGet(address, address.path + "?" + query, timeout_seconds * 1000, 1 << 20, &status, body,
                       transport_error)) {
      return false;
    }
    if (status != 200) {
      *transport_error = query.substr(0, query.find('&')) + " answered HTTP status " + std::to_string(status) +
                         ": " + ToConsole(body->substr(0, 200));
      return false;
    }
    return true;
  };
  update::UpdateOutcome outcome;
  bool ok = update::RunPackageUpdate(request, &outcome);
  std::fputs(update::FormatUpdateOutcome(outcome).c_str(), stdout);
  return ok ? 0 : 1;
}

}  // namespace lawsearch::cli
