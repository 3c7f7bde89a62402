// What the host serves: the extension at the module URL, extra routes, generated
// assets and the static files of the installation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/context.h"
#include "frame/module_url.h"

namespace lawsearch::host {

using Handler = std::function<frame::Response(const frame::Request&)>;

// An extra page at an exact URL path (e.g. "/weblaw/login.asp").
struct Route {
  std::string path;
  Handler handler;
};

// Assets made at run time, by path under /weblaw/ (e.g. "js/catalogue.js").
using GeneratedAssets = std::map<std::string, std::function<std::string()>>;

struct Site {
  std::string module_url = std::string(frame::kDefaultModuleUrl);
  std::string weblaw_dir;  // <setup>/weblaw; empty: built-in assets only
  std::string start_command = "ShowSearchForm";  // where "/" redirects to
  Handler extension;       // runs the command a module URL request names
  std::vector<Route> routes;
  GeneratedAssets generated;
};

}  // namespace lawsearch::host
