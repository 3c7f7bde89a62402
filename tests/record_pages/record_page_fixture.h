// The record pages over the real engine: an installation whose two templates are
// "<!scriptcontent><!recordtext>", so that a page is its script block followed by the
// record's HTML, and a way to run a handler as a browser from an address would.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/context.h"
#include "search/result_engine.h"

namespace lawsearch::record::testing {

using Handler = void (*)(frame::SearchExtension&, frame::Context&, std::string_view);

// A page split at the end of its script block.
struct Page {
  std::string script;  // between "<script>\n" and the first "</script>\n"
  std::string record;  // everything after it
  std::string whole;
};

class RecordPageFixture : public search::testing::ResultEngine {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() + "/weblaw");
    for (const char* name : {"ShowRecordText.asp", "ShowListText.asp"}) {
      std::ofstream(dir_.path() + "/weblaw/" + name, std::ios::binary) << "<!scriptcontent><!recordtext>";
    }
  }

  // The answer of `handler` to the raw query `raw`, from `address`.
  std::string Answer(Handler handler, std::string_view raw, std::string_view address = "127.0.0.1") {
    frame::Request request;
    request.method = "GET";
    request.server_variables["REMOTE_ADDR"] = std::string(address);
    frame::Context ctx(request);
    handler(ext(), ctx, raw);
    return ctx.TakeResponse().body;
  }

  Page Run(Handler handler, std::string_view raw) {
    Page page;
    page.whole = Answer(handler, raw);
    const std::string open = "<script>\n", close = "</script>\n";
    const std::size_t end = page.whole.find(close);
    if (!page.whole.starts_with(open) || end == std::string::npos) {
      page.record = "(no script block) " + page.whole;
      return page;
    }
    page.script = page.whole.substr(open.size(), end - open.size());
    page.record = page.whole.substr(end + close.size());
    return page;
  }

  static bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
};

}  // namespace lawsearch::record::testing
