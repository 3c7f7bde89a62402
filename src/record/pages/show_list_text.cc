// ShowListText: one document of a browsing list, whose entries name the document's Gid
// and library; the text is read by its Gid, without keyword marks.
#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "catalogue/pages/page_lines.h"
#include "frame/page_script.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "record/pages/record_page_request.h"
#include "record/pages/record_page_writer.h"
#include "record/pages/record_pages.h"
#include "record/text_reader.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kNoSuchEntry = "要查询的记录不存在";

// The whole answer when the browsing list cannot give the entry.
std::string ErrorAnswer(std::string_view message) {
  return "m_ErrorInfo=" + frame::QuotedScriptString(message);
}

// The library that a Gid text names; empty when it names none.
std::string LibraryOfGid(std::string_view gid) {
  return catalogue::LibraryFromGid(static_cast<std::uint32_t>(frame::DigitsToInt(gid)));
}

}  // namespace

void ShowListText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const RecordPageRequest request = ReadRecordPageRequest(raw);
  std::string gid = request.gid;
  std::string lib = request.lib;
  std::string list_id;
  if (request.pre_select_id != 0) {
    // The browsing list the user came from: its entries carry Gid, Lib and ID. It
    // belongs to that list and stays open.
    engine::Engine& engine = ext.engine();
    engine::ResultInfo info;
    std::string expression;
    if (engine.ReopenResult(request.pre_select_id, &info, &expression) < 0) {
      ctx.Write(ErrorAnswer(ext.WithoutSetupPath(engine.EngineErrorText(1024))));
      return;
    }
    if (request.id < 0 || request.id >= info.records) {
      ctx.Write(ErrorAnswer(kNoSuchEntry));
      return;
    }
    auto entry_field = [&](std::string_view column) {
      std::string value;
      ReadRecordField(engine, request.pre_select_id, catalogue::kKindChar, column, request.id, &value);
      return value;
    };
    if (gid.empty()) gid = entry_field("Gid");
    if (lib.empty()) lib = LibraryOfGid(gid);
    if (lib.empty()) lib = entry_field("Lib");
    list_id = entry_field("ID");
  } else if (lib.empty()) {
    lib = LibraryOfGid(gid);
  }

  RecordText read = ReadRecordText(ext, lib, request.id, frame::DigitsToInt(gid), 0);
  std::string script = PrepareRecordText(ext, lib, request.db, request.show_link, &read);
  script += TextLine("m_Gid", read.gid);
  script += TextLine("m_Lib", lib);
  script += TextLine("m_Id", std::to_string(request.id));
  script += TextLine("m_Tiao", request.htm_tiao);
  script += catalogue::CurrentLibraryLine(request.db);
  script += "m_ListID=" + frame::QuotedScriptString(list_id) + ";\r\n";
  script += OriginListLines(request, request.page_size, read.records);
  WriteRecordPage(ext, ctx, request,
                  {.template_name = "ShowListText.asp",
                   .library = lib,
                   .mend_title_quotes = false,
                   .gid_text = std::move(read.gid),
                   .text = std::move(read.text),
                   .script = std::move(script)});
}

}  // namespace lawsearch::record
