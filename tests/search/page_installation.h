// The result-page installation of result_engine.h with every page template an
// installation template "<!scriptcontent>", so a page is its script block between
// "<script>\n" and "</script>\n".
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/context.h"
#include "search/result_engine.h"

namespace lawsearch::search::testing {

class PageInstallation : public ResultEngine {
 protected:
  PageInstallation() {
    std::filesystem::create_directories(dir_.path() + "/weblaw");
    for (std::string_view name : {"LibInfoInMultiResult.asp", "NavInComplex.asp", "ShowSearchForm.asp"}) {
      std::ofstream(dir_.path() + "/weblaw/" + std::string(name), std::ios::binary) << "<!scriptcontent>";
    }
  }

  // The page a handler writes.
  template <typename Handler, typename... Args>
  std::string Run(Handler handler, Args&&... args) {
    frame::Request request;
    request.method = "GET";
    frame::Context ctx(request);
    handler(ext(), ctx, std::forward<Args>(args)...);
    return ctx.TakeResponse().body;
  }

  // The script block of a page; the page itself, marked, when it is something else.
  static std::string Script(const std::string& page) {
    const std::string open = "<script>\n", close = "</script>\n";
    if (!page.starts_with(open) || !page.ends_with(close)) return "(no block) " + page;
    return page.substr(open.size(), page.size() - open.size() - close.size());
  }
};

}  // namespace lawsearch::search::testing
