#include "record/summary_paragraph.h"

#include <algorithm>
#include <optional>

#include "catalogue/field_descriptor.h"
#include "engine/result_guard.h"
#include "record/field_pieces.h"
#include "record/filter_file.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::record {

namespace {

constexpr std::string_view kBreak = "<br>";

// Scans `text` for paragraphs from `*start` (a character boundary), resuming at `*scan`;
// the first of the summary's length, or none with *start at the last paragraph begun and
// *scan where a break may still begin once more text comes.
std::optional<std::string> FindParagraph(std::string_view text, std::size_t* start, std::size_t* scan) {
  for (std::size_t hit; (hit = text::Find(text, kBreak, *scan)) != std::string_view::npos;) {
    std::size_t length = hit - *start;
    if (length >= kSummaryMinBytes && length <= kSummaryMaxBytes) return std::string(text.substr(*start, length));
    *start = *scan = hit + kBreak.size();
  }
  // A break cut by the end of the text begins in its last three bytes.
  if (text.size() >= *start + kBreak.size()) {
    std::size_t resume = text.size() - (kBreak.size() - 1);
    if (!text::IsCharBoundary(text, resume, *start)) --resume;
    *scan = std::max(*scan, resume);
  }
  return std::nullopt;
}

}  // namespace

std::string ExtractSummaryParagraph(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                                    std::string_view library, int record, std::uint32_t gid,
                                    engine::Handle result_set) {
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = 0;
  engine::Handle opened = 0;
  if (result_set != 0) {
    std::string expression;
    if (engine.ReopenResult(result_set, &info, &expression) >= 0) result = result_set;
    if (record < 0 || record >= info.records) record = 0;
  } else {
    opened = engine.Search(connection.m_hConnection, &info, library, "唯一标志=" + std::to_string(gid), "");
    result = opened;
    record = 0;
  }
  engine::ResultGuard release(engine, opened);
  if (result <= 0) return std::string(kSearchFailed);
  if (info.records <= 0) return std::string(kResultEmpty);

  std::string text, piece;
  std::size_t start = 0, scan = 0;
  std::optional<std::string> summary;
  while (!summary) {
    int count = engine.ReadFieldPart(result, &piece, record, catalogue::kTextColumn,
                                     static_cast<std::int64_t>(text.size()), kReadPieceBytes);
    if (count < 0) return std::string(kReadFailed);
    std::size_t kept = PieceBytesToKeep(piece, count);
    if (kept == 0) break;
    text.append(piece, 0, kept);
    summary = FindParagraph(text, &start, &scan);
  }
  if (!summary) {
    std::size_t first = text::Find(text, kBreak);
    summary = first != std::string::npos ? text.substr(0, first) : std::string();
  }
  if (summary->empty()) return {};
  return ApplyFilterFile(*summary, toolkit.ReadSetting("setuppath") + "/weblaw/filter_new.txt");
}

}  // namespace lawsearch::record
