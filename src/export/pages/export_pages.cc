/*
 * Answers the download commands: each passes the admission checks, reads the fields of one record,
 * filters and converts the text, and sends the result as an attachment. ReadRecord answers its own
 * failures, so a command just returns on false. The file's headers go out only once its content is
 * complete, which lets a failed conversion still answer with an error page and status.
 */
#include "export/pages/export_pages.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "admin/client_check.h"
#include "catalogue/catalogue.h"
#include "export/download_name.h"
#include "export/export_content.h"
#include "export/word_conversion.h"
#include "frame/html_escape.h"
#include "record/field_readers.h"
#include "record/filter_file.h"
#include "record/read_failures.h"

namespace lawsearch::exporting {
namespace {

// What the legacy downloads are labelled; with the attachment disposition a browser saves
// them whatever the type says.
constexpr std::string_view kLegacyType = "QZTR/LAWFILE";
constexpr std::string_view kDocxType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
constexpr std::string_view kDocxExtension = ".docx";

constexpr std::string_view kNoDocument = "要导出的文档不存在：没有记录的唯一标志是";
constexpr std::string_view kNotConverted = "文档转换失败，未能导出：";
constexpr std::string_view kFailureTitle = "导出失败";

// The error a download answers with instead of a file: a small page, not an attachment.
void AnswerFailure(frame::Context& ctx, int status, std::string_view message_html) {
  // "no-store" keeps a passing failure from being served again from a cache.
  ctx.SendHeaders(status, {{"Content-Type", std::string(frame::kPageContentType)}, {"Cache-Control", "no-store"}});
  std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"><title>";
  // `message_html` goes in as markup, so callers must escape whatever is not fixed text or a
  // number.
  page.append(kFailureTitle).append("</title></head><body><p>").append(message_html).append("</p></body></html>");
  ctx.Write(page);
}

// Reads fields `codes` of record `gid`; false after answering the failure.
template <std::size_t N>
bool ReadRecord(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid,
                const std::array<std::string_view, N>& codes, std::vector<std::string>* values) {
  switch (record::ReadFieldsByGid(ext.m_engine, gid, codes, values)) {
    case record::RecordRead::kRead:
      return true;
    case record::RecordRead::kNoRecord:
      AnswerFailure(ctx, 404, std::string(kNoDocument) + std::to_string(gid) + "。");
      return false;
    case record::RecordRead::kReadError:
      break;
  }
  // Reached on a read error and on a value outside the enumeration, so every outcome but kRead
  // gets an answer.
  AnswerFailure(ctx, 500, frame::EscapeHtml(record::kReadFailed));
  return false;
}

void SendFile(frame::Context& ctx, std::string_view type, std::string_view title, std::string_view extension,
              std::string content) {
  // Content-Length counts the bytes of the final content, so any clean-up must be done before this
  // call.
  ctx.SendHeaders(200, {{"Content-Type", std::string(type)},
                        {"Content-Disposition", AttachmentDisposition(title, extension)},
                        {"Content-Length", std::to_string(content.size())}});
  ctx.WriteClient(content);
}

bool Admitted(frame::SearchExtension& ext, frame::Context& ctx) {
  // The start-up check comes first, and its failure skips the address check. Callers return
  // without writing on false, so they rely on the failed check to have answered the request.
  return ext.ReportStartupError(ctx) && admin::CheckClientAddress(ext, ctx);
}

// The order fixes the indexes the commands use: values[0] is the title, values[1] the text.
constexpr std::array<std::string_view, 2> kDocumentFields = {"name", "fulltext"};

}  // namespace

void ExportDocument(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid, std::int32_t made) {
  if (!Admitted(ext, ctx)) return;
  std::vector<std::string> values;
  if (!ReadRecord(ext, ctx, gid, kDocumentFields, &values)) return;
  const std::string& title = values[0];
  const std::string& text = values[1];

  const ExportFormat format = FormatOf(made);
  std::string content;
  // The Word and HTML forms are filtered with the new filter file here and hand the other path to
  // the converter; plain text uses only that other one.
  switch (format) {
    case ExportFormat::kWordXml:
      // The declaration opens the file: nothing may stand before "<?xml".
      content = WordXmlDocument(record::ApplyFilterFile(text, ext.m_strFilterNewPath), ext.m_strFilterPath);
      break;
    case ExportFormat::kWordHtml:
    case ExportFormat::kHtml:
      content = WordHtmlDocument(record::ApplyFilterFile(text, ext.m_strFilterNewPath), ext.m_strFilterPath);
      break;
    case ExportFormat::kText:
      content = PlainTextDownload(record::ApplyFilterFile(text, ext.m_strFilterPath));
      break;
  }
  // The cast keeps the bits of a negative gid: -1 is looked up as 4294967295.
  if (catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid)) == kEnglishLibrary) content = EnglishCleanup(content);
  SendFile(ctx, kLegacyType, title, ExtensionOf(format), std::move(content));
}

void ExportDocumentSfx(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid) {
  if (!Admitted(ext, ctx)) return;
  static constexpr std::array<std::string_view, 6> kFields = {"name", "fulltext", "sort_id", "fwzh", "fdep_id", "fdate"};
  std::vector<std::string> values;
  if (!ReadRecord(ext, ctx, gid, kFields, &values)) return;
  const std::string text = HeaderedText(record::ApplyFilterFile(values[1], ext.m_strFilterPath));
  // The fields follow the order of HeaderFields: title, category, number, department, date.
  // values[1] is skipped because it is already in `text`.
  std::string content = WithHeaderBlock(text, {values[0], values[2], values[3], values[4], values[5]});
  // The content is plain text, though it is saved with the ".doc" extension.
  SendFile(ctx, kLegacyType, values[0], ExtensionOf(ExportFormat::kWordHtml), std::move(content));
}

void ExportDocx(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid) {
  if (!Admitted(ext, ctx)) return;
  std::vector<std::string> values;
  if (!ReadRecord(ext, ctx, gid, kDocumentFields, &values)) return;
  std::string text = record::ApplyFilterFile(values[1], ext.m_strFilterNewPath);
  // Cleaned before packaging, unlike in ExportDocument: replacing bytes in the finished zip would
  // break its sizes and checksums.
  if (catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid)) == kEnglishLibrary) text = EnglishCleanup(text);
  std::string error;
  std::string package = DocxDocument(text, ext.m_strFilterPath, &error);
  // An empty package is the sign of failure; the message is escaped because AnswerFailure puts it
  // into the page as markup.
  if (package.empty()) {
    AnswerFailure(ctx, 500, std::string(kNotConverted) + frame::EscapeHtml(error));
    return;
  }
  SendFile(ctx, kDocxType, values[0], kDocxExtension, std::move(package));
}

}  // namespace lawsearch::exporting
