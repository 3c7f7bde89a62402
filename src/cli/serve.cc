// lawsearch serve --settings FILE [--listen HOST:PORT] [--threads N]
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>

#include "admin/admin_login.h"
#include "admin/login_page.h"
#include "catalogue/catalogue_script.h"
#include "cli/console.h"
#include "cli/subcommands.h"
#include "engine/new_engine.h"
#include "commands/dispatch.h"
#include "commands/template_pages.h"
#include "frame/extension.h"
#include "frame/module_url.h"
#include "frame/settings.h"
#include "host/access_log.h"
#include "host/http_server.h"
#include "host/site.h"
#include "update/package_commands.h"

namespace lawsearch::cli {

namespace {

// The two connection numbers below limit only the defaults worked out in RunServe; the settings
// themselves may go up to 10000000.
constexpr std::string_view kDefaultListen = "127.0.0.1:8080";
constexpr long kMostConnections = 10000;
constexpr long kMostClientConnections = 256;

// Pages the host serves besides the extension, one row each.
std::vector<host::Route> ExtraRoutes(frame::SearchExtension& ext) {
  // Handlers are copied along with their routes, so the page is held by a shared_ptr in the lambda
  // and lives as long as the last copy.
  auto login = std::make_shared<admin::LoginPage>(ext);
  std::vector<host::Route> routes = {
      {std::string(admin::kLoginPagePath), [login](const frame::Request& r) { return login->Handle(r); }},
  };
  for (std::string_view name : commands::kTemplatePages) {
    // `name` is captured by value because the loop variable ends with each round. `ext` is
    // captured by reference and must outlive the routes.
    routes.push_back({commands::TemplatePagePath(name),
                      [&ext, name](const frame::Request&) { return commands::ServeTemplatePage(ext, name); }});
  }
  return routes;
}

// Assets under /weblaw/ made at run time, one row each.
host::GeneratedAssets GeneratedAssets() {
  return {
      // The catalogue's libraries and field tables, so the forms draw the server's own fields.
      {"js/catalogue.js", [] { return catalogue::CatalogueScript(); }},
  };
}

// The cores this process may run on.
int Cores() {
  // The affinity mask comes first because it reflects a process pinned to part of the machine. The
  // fallback may report 0 for "unknown", which becomes 1 so that the sizes derived from it stay
  // usable.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

// A whole-number setting within [low, high], else `fallback`.
long SettingNumber(const frame::Settings& settings, std::string_view name, long fallback, long low, long high) {
  std::string text = settings.Read(name);
  // An unset value takes the fallback silently; only text that is present but unusable is
  // reported.
  if (text.empty()) return fallback;
  char* end = nullptr;
  // `end` stops at the first character that is not part of the number, so "10s" is refused
  // although it starts with 10. A number too large for long comes back as LONG_MAX or LONG_MIN and
  // then fails the range check whenever the bounds lie inside those limits.
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < low || value > high) {
    Say("setting " + frame::SettingValueName(name) + "=" + text + " is not a number from " + std::to_string(low) +
        " to " + std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

// HOST:PORT, with [v6]:PORT for IPv6 and "localhost" for 127.0.0.1.
bool ParseListen(const std::string& text, std::string* host, unsigned short* port) {
  // Searching from the right leaves the colons of an IPv6 address in the host: "[::1]:8080" splits
  // into "[::1]" and "8080", and the brackets are then removed to give "::1".
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = text.substr(0, colon);
  std::string p = text.substr(colon + 1);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h == "localhost") h = "127.0.0.1";
  // At most five characters, all digits, means std::stoul cannot throw here. The check after it
  // turns away what still exceeds a port, such as 65536; port 0 passes.
  if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
  unsigned long n = std::stoul(p);
  if (n > 65535) return false;
  *host = h;
  *port = static_cast<unsigned short>(n);
  return true;
}

}  // namespace

// Sets the server up in a fixed order: process limits, settings, engine and extension, recovery of
// updates, site, then listening. Returns 2 for an unusable address or module URL, 1 when recovery
// or listening fails, and 0 after a normal stop.
int RunServe(int argc, char** argv) {
  CLI::App app{"Serves the search service over HTTP.", "lawsearch serve"};
  std::string settings_option, listen_option;
  int threads_option = 0;
  app.add_option("--settings", settings_option, "settings file (else $LAWSEARCH_SETTINGS)")->type_name("FILE");
  app.add_option("--listen", listen_option, "address and port (else edn15listen, else 127.0.0.1:8080)")
      ->type_name("HOST:PORT");
  app.add_option("--threads", threads_option, "worker threads (else edn15threads, else twice the cores)")
      ->check(CLI::Range(1, 1024));
  // On a parse error or --help this macro returns from RunServe with CLI11's own exit status,
  // before anything has been opened.
  CLI11_PARSE(app, argc, argv);

  // Writing to a connection the client has closed raises SIGPIPE, whose default action ends the
  // process. Ignored, it leaves the write to fail with an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  // Every connection is a descriptor: allow as many as the system lets this process,
  // and by default give connections at most half of them (the engine's files need theirs).
  struct rlimit files {};
  long connections_default = kMostConnections;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    if (files.rlim_cur < files.rlim_max) {
      // Raises the soft limit to the hard one, which needs no privilege. If that fails, the limits
      // are read again, so that the default below is worked out from the value really in force.
      files.rlim_cur = files.rlim_max;
      if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::getrlimit(RLIMIT_NOFILE, &files);
    }
    // With 1024 descriptors the default becomes 512 connections; with 65536, half would be 32768,
    // so the default stays at 10000. An unlimited count is left out because RLIM_INFINITY is a
    // marker, not a number to halve.
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur / 2 < static_cast<rlim_t>(kMostConnections)) {
      connections_default = std::max(1L, static_cast<long>(files.rlim_cur / 2));
    }
  }
  frame::Settings settings(frame::Settings::PathFrom(settings_option));
  struct stat st {};
  if (settings.path().empty()) {
    Say("no settings file (--settings or LAWSEARCH_SETTINGS): every setting is empty");
  } else if (::stat(settings.path().c_str(), &st) != 0) {
    Say("settings file " + settings.path() + " is missing: every setting is empty until it exists");
  }

  host::ServerOptions options;
  // The command line wins over the setting, and the setting over the built-in address. All three
  // go through the same ParseListen check.
  std::string listen = !listen_option.empty() ? listen_option : settings.Read("listen");
  if (listen.empty()) listen = kDefaultListen;
  if (!ParseListen(listen, &options.address, &options.port)) {
    Say("not an address and port: " + listen + " (expected HOST:PORT)");
    return 2;
  }
  int cores = Cores();
  // Zero means that --threads was not given, since the option's own check refuses 0. The setting
  // is read, and a bad value reported, only in that case.
  options.worker_threads = threads_option > 0
                               ? threads_option
                               : static_cast<int>(SettingNumber(settings, "threads", 2 * cores, 1, 1024));
  // The default is a quarter of the cores, held between 1 and 4: 2 cores give 1, 8 give 2, and 64
  // give 4.
  options.io_threads = static_cast<int>(SettingNumber(settings, "iothreads", std::max(1, std::min(4, cores / 4)), 1, 64));
  options.queue_limit = static_cast<std::size_t>(SettingNumber(settings, "queuelimit", 1000, 1, 1000000));
  // The time settings are in seconds and the options in milliseconds; the range is checked before
  // the multiplication, so its limits are in seconds too.
  options.header_timeout_ms = 1000 * SettingNumber(settings, "headertimeout", 10, 1, 3600);
  options.idle_timeout_ms = 1000 * SettingNumber(settings, "idletimeout", 60, 1, 86400);
  options.stop_grace_ms = 1000 * SettingNumber(settings, "stopgrace", 30, 1, 3600);
  // Kept in a variable because the default for one client depends on it: 100 connections give 50
  // per client, while 10000 give 256 rather than 5000.
  long connections = SettingNumber(settings, "maxconnections", connections_default, 1, 10000000);
  options.max_connections = static_cast<std::size_t>(connections);
  // One client may hold half of all connections at most, so that others still get in.
  options.max_client_connections = static_cast<std::size_t>(SettingNumber(
      settings, "maxclientconnections", std::min(kMostClientConnections, std::max(1L, connections / 2)), 1, 10000000));
  options.notice = Say;

  // The options start with their own default values, and each of these is passed as the fallback,
  // so an unset or bad setting leaves it unchanged.
  engine::EngineOptions engine_options;
  engine_options.max_result_sets =
      static_cast<int>(SettingNumber(settings, "resultsets", engine_options.max_result_sets, 1, 10000000));
  engine_options.max_result_mb =
      static_cast<int>(SettingNumber(settings, "resultsetmb", engine_options.max_result_mb, 1, 1 << 20));
  engine_options.result_idle_seconds =
      static_cast<int>(SettingNumber(settings, "resultsetidle", engine_options.result_idle_seconds, 1, 1 << 30));
  // The extension holds on to the engine, so the engine is declared first and is therefore
  // destroyed last.
  std::unique_ptr<engine::Engine> engine = engine::NewEngine(engine_options);
  frame::SearchExtension ext(*engine, settings);
  frame::LoginSessions::Options logins;
  // The default is divided down to seconds to match the setting's unit, then multiplied back. The
  // longest allowed value, 31536000 seconds, no longer fits 32 bits as milliseconds, hence the
  // 1000LL.
  logins.idle_ms = 1000LL * SettingNumber(settings, admin::kLoginIdleSetting, logins.idle_ms / 1000, 1, 86400 * 365);
  logins.lifetime_ms =
      1000LL * SettingNumber(settings, admin::kLoginLifetimeSetting, logins.lifetime_ms / 1000, 1, 86400 * 365);
  ext.m_adminLogins.SetOptions(logins);
  // An engine that did not open is reported but does not end the start-up here; the steps below
  // still run.
  if (!ext.m_strStartupError.empty()) {
    Say("the engine did not open: " + ToConsole(ext.m_strStartupError));
  }
  // A package load that a crash left half done is undone before any request is served.
  std::string recovery_error;
  if (!update::RecoverUpdates(ext, &recovery_error)) {
    Say("an unfinished update package could not be rolled back: " + ToConsole(recovery_error));
    return 1;
  }

  host::Site site;
  site.module_url = frame::ModuleUrl(settings);
  if (site.module_url.front() != '/' || site.module_url.find('?') != std::string::npos) {
    Say("edn15moduleurl must be a URL path starting with '/': " + site.module_url);
    return 2;
  }
  if (!ext.m_strSetupPath.empty()) site.weblaw_dir = ext.m_strSetupPath + "/weblaw";
  // The lambda refers to `ext` without owning it. `ext` is declared before the server and so is
  // still there when the server is destroyed.
  site.extension = [&ext](const frame::Request& request) { return commands::Dispatch(ext, request); };
  site.routes = ExtraRoutes(ext);
  site.generated = GeneratedAssets();

  // Copied now because `site` is moved into the server below, and the start-up message still needs
  // the URL.
  std::string module_url = site.module_url;
  host::AccessLog log(::dup(STDERR_FILENO));
  host::HttpServer server(options, std::move(site), &log);
  std::string error;
  if (!server.Listen(&error)) {
    Say(error);
    return 1;
  }
  // ParseListen removed the brackets of an IPv6 address; they are put back so that the port can be
  // told apart in the printed URL.
  std::string shown_host =
      options.address.find(':') != std::string::npos ? "[" + options.address + "]" : options.address;
  Say(ToConsole(frame::SearchExtension::GetExtensionVersion()) + " serving http://" + shown_host + ":" +
      std::to_string(server.port()) + "/ (module URL " + module_url + ", " + std::to_string(options.worker_threads) +
      " worker threads)");
  // The extension is shut down only after Run returns, and the access log is flushed after that.
  server.Run();
  ext.TerminateExtension(0);
  log.Flush();
  Say("stopped");
  return 0;
}

}  // namespace lawsearch::cli
