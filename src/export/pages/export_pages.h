// The commands that send one document as a file download instead of a page:
// ExportDocument (Word-readable HTML as .doc, the same as .htm, Word XML as .xml, or plain
// text as .txt, by `made`), ExportDocumentSfx (plain text with a header block naming the
// title, category, number, department and date) and ExportDocx (an Office Open XML
// document). Each runs the start-up gate, then the client address check; a Gid that no
// record carries or a record that cannot be read answers an error page, never a file.
#pragma once

#include <cstdint>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::exporting {

void ExportDocument(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid, std::int32_t made);

void ExportDocumentSfx(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid);

void ExportDocx(frame::SearchExtension& ext, frame::Context& ctx, std::int32_t gid);

}  // namespace lawsearch::exporting
