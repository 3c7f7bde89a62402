// ShowRecordText: one document of a result list, with the keywords of its search marked.
#include <algorithm>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "catalogue/pages/page_lines.h"
#include "frame/text_routines.h"
#include "record/pages/record_page_request.h"
#include "record/pages/record_page_writer.h"
#include "record/pages/record_pages.h"
#include "record/text_reader.h"

namespace lawsearch::record {
namespace {

// The list the user came from is echoed with at least this many records a page.
constexpr std::int32_t kMinEchoedPageSize = 20;

}  // namespace

void ShowRecordText(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw) {
  if (!ext.ReportStartupError(ctx)) return;
  if (!admin::CheckClientAddress(ext, ctx)) return;
  const RecordPageRequest request = ReadRecordPageRequest(raw);
  const std::int32_t gid = frame::DigitsToInt(request.gid);
  // The second set is read only when both orderby and SubSelectID are given: with orderby "2",
  // SubSelectID 7 and PreSelectId 5 the reader gets 7. m_SelectId below still says 5, while
  // m_AllRecNum counts the records of the set that was read.
  const engine::Handle select_id =
      !request.orderby.empty() && request.sub_select_id != 0 ? request.sub_select_id : request.pre_select_id;
  const std::string db = request.db.empty() ? catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid)) : request.db;

  RecordText read = ReadRecordText(ext, db, request.id, gid, select_id);
  // Changes read.text in place, so it must run before the text is moved into the page content. db
  // is passed twice because here the document's library also decides whether the English text is
  // added.
  std::string script = PrepareRecordText(ext, db, db, request.show_link, &read);
  script += TextLine("m_Gid", read.gid);
  script += TextLine("m_Id", std::to_string(request.id));
  script += TextLine("m_Tiao", request.htm_tiao);
  script += catalogue::CurrentLibraryLine(db);
  // A missing PageSize reads as 0 and is echoed as 20; 50 stays 50.
  script += OriginListLines(request, std::max(request.page_size, kMinEchoedPageSize), read.records);
  // Without orderby neither variable is declared in the script.
  if (!request.orderby.empty()) {
    script += NumberLine("m_OrderById", frame::LeadingInt(request.orderby));
    script += NumberLine("m_SubSelectId", request.sub_select_id);
  }
  WriteRecordPage(ext, ctx, request,
                  {.template_name = "ShowRecordText.asp",
                   .library = db,
                   .mend_title_quotes = true,
                   .gid_text = std::move(read.gid),
                   .text = std::move(read.text),
                   .script = std::move(script)});
}

}  // namespace lawsearch::record
