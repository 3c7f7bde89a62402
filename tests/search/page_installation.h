// A search extension over the real engine of a LibraryEngine test: the engine directory
// is the setup path, and every page template is "<!scriptcontent>", so a page is its
// script block between "<script>\n" and "</script>\n".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine_dir.h"
#include "frame/context.h"
#include "frame/extension.h"
#include "frame/settings.h"
#include "support/library_engine.h"

namespace lawsearch::search::testing {

class PageInstallation : public test_support::LibraryEngine {
 protected:
  // Makes the extension (after Open): it connects to the same engine directory.
  void StartExtension(std::string_view access = engine::testing::kAccess) {
    std::ofstream(dir_.path() + "/settings.ini", std::ios::binary)
        << "[Software\\Velquist]\nedn15setuppath=" << dir_.path() << "\nedn15engineaccess=" << access << "\n";
    for (std::string_view name : {"LibInfoInMultiResult.asp", "NavInComplex.asp", "ShowSearchForm.asp"}) {
      std::filesystem::create_directories(dir_.path() + "/weblaw");
      std::ofstream(dir_.path() + "/weblaw/" + std::string(name), std::ios::binary) << "<!scriptcontent>";
    }
    ext_ = std::make_unique<frame::SearchExtension>(*engine_, settings_);
  }

  // The page a handler writes.
  template <typename Handler, typename... Args>
  std::string Run(Handler handler, Args&&... args) {
    frame::Request request;
    request.method = "GET";
    frame::Context ctx(request);
    handler(*ext_, ctx, std::forward<Args>(args)...);
    return ctx.TakeResponse().body;
  }

  // The script block of a page made from a "<!scriptcontent>" template; "(no block)"
  // when the page is something else.
  static std::string Script(const std::string& page) {
    const std::string open = "<script>\n", close = "</script>\n";
    if (!page.starts_with(open) || !page.ends_with(close)) return "(no block) " + page;
    return page.substr(open.size(), page.size() - open.size() - close.size());
  }

  std::unique_ptr<frame::SearchExtension> ext_;
};

}  // namespace lawsearch::search::testing
