// The pieces the field table and the case field table share: finding the record, the
// table's opening tag, and the row and cell counters that put two cells in a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::record {

inline constexpr std::string_view kFieldTableOpen =
    "<TABLE width=\"100%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n";
inline constexpr std::string_view kFieldTableClose = "</TABLE>\r\n";

// Field kinds only the field tables tell apart.
inline constexpr std::string_view kKindListPath = "list_link";
inline constexpr std::string_view kKindMultiValue = "char_muti";

// The result set of the record of `library` with Gid `gid`: 0 when the search fails or
// finds no record (a set without records is released here).
engine::Handle FindFieldTableRecord(const frame::EngineConnection& connection, std::string_view library,
                                    std::int32_t gid);

// Writes the cells of a field table into *out, two to a row, rows alternating in class.
class FieldCells {
 public:
  explicit FieldCells(std::string* out) : out_(*out) {}

  // A row opens before every even cell; then the cell's start, open for attributes.
  void Open();
  // The cell spans both columns when it is the first of its row.
  void SpanWhenFirst();
  // The cell's end; every second cell closes its row.
  void Close();

 private:
  std::string& out_;
  int cells_ = 0;
  int rows_ = 0;
};

}  // namespace lawsearch::record
