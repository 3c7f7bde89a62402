#include "record/record_lists.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "catalogue/sort_order.h"
#include "engine/result_guard.h"
#include "frame/page_script.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "text/find.h"
#include "text/gid_literal.h"

namespace lawsearch::record {
namespace {

// Each list shows at most this many records.
constexpr int kMostListed = 10;
constexpr std::string_view kCountLibrary = "alf";
constexpr std::string_view kItemLibrary = "syitem";

// The alf columns of a citation after its article and the cited law's library, in the
// order of the record line.
constexpr std::array<std::string_view, 15> kCitationValues{
    "htmname", "htmfdate", "subkm", "cas", "fnl", "lar", "art", "his", "jin", "siy", "chl1", "chl2", "chl3", "chl4", "chl5"};

std::string FieldOf(engine::Engine& engine, engine::Handle result, std::string_view column, int record) {
  std::string value;
  ReadRecordField(engine, result, catalogue::kKindChar, column, record, &value);
  return value;
}

// The field that classifies the library's records: the first whose column names a class
// (类别, 分类), else the first whose column holds 类; nullptr when there is none.
const catalogue::FieldDescriptor* ClassField(const catalogue::FieldTable& fields) {
  auto first_holding = [&](std::initializer_list<std::string_view> parts) -> const catalogue::FieldDescriptor* {
    for (const catalogue::FieldDescriptor& f : fields) {
      for (std::string_view part : parts) {
        if (text::Find(f.ColumnName, part) != std::string_view::npos) return &f;
      }
    }
    return nullptr;
  };
  if (const catalogue::FieldDescriptor* named = first_holding({"类别", "分类"})) return named;
  return first_holding({"类"});
}

// The class value of record `gid`. A library with its own Gid prefix finds the record
// by that prefix; the others (whose records carry another library's Gids) are read
// where the list is made, so that the value is the listed record's own.
std::string ClassValue(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid,
                       std::string_view code) {
  if (catalogue::GidPrefixOf(library)) return ReadFieldByGid(connection, gid, code);
  return ReadFieldByQuery(connection, std::string(catalogue::kGidColumn) + "=" + std::to_string(gid), library, code);
}

std::string InfoLine(std::string_view variable, std::string_view library, const engine::ResultInfo& info,
                     int listed) {
  return std::string(variable) + "[0] = {name: " + frame::QuotedScriptString(library) +
         ", totalrec: " + std::to_string(info.records) + ", totalkey: " + std::to_string(info.keys) +
         ", pagesize: 0, pageno: 0, reccount: " + std::to_string(listed) + "};\r\n";
}

int Listed(const engine::ResultInfo& info) { return std::clamp(info.records, 0, kMostListed); }

}  // namespace

ListLines SameClassList(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid) {
  const catalogue::FieldTable fields = catalogue::SearchFields(library);
  std::string expression;
  bool unclassified = false;
  if (const catalogue::FieldDescriptor* field = ClassField(fields)) {
    std::string value = ClassValue(connection, library, gid, field->Code);
    // A record without a class has no same-class documents: its condition would be
    // 类别=%%#%%, which every classified record matches.
    unclassified = value.empty();
    if (field->Kind.find(catalogue::kKindList) != std::string::npos) {
      // The readers cut a "list" value to its first code; a multi-choice list ("#A01#B02#")
      // is cut here, so that the condition matches the records holding that code.
      if (field->Kind != catalogue::kKindList) value = frame::FirstListCode(value);
      value = "%%#" + value + "%%";
    }
    expression = field->ColumnName + "=" + value + " and ";
  }
  const std::string_view gid_column = library == kCountLibrary ? std::string_view("Gid") : catalogue::kGidColumn;
  expression += std::string(gid_column) + ">" + std::to_string(gid);

  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = 0;
  if (!unclassified) {
    result = engine.Search(connection.m_hConnection, &info, library, expression,
                           catalogue::DefaultSort(library, connection));
    if (result == 0) return {};
  }
  engine::ResultGuard release(engine, result);

  ListLines out;
  out.listed = Listed(info);
  const catalogue::FieldDescriptor* title = fields.FindCode(library == kItemLibrary ? "CTitle" : "name");
  const std::string title_column = title ? title->ColumnName : std::string();
  const std::string quoted_library = frame::QuotedScriptString(library);
  out.script =
      "var m_TongLeiInfoList = new Array(1);\r\n"
      "var m_TongLeiFldList = new Array(1);\r\n"
      "var m_TongLeiRecList = new Array(1);\r\n" +
      InfoLine("m_TongLeiInfoList", library, info, out.listed) +
      "m_TongLeiFldList[0] = new Array(\"id\", \"gid\", \"name\",\"lib\");\r\n"
      "m_TongLeiRecList[0] = new Array(" + std::to_string(out.listed) + ");\r\n";
  for (int i = 0; i < out.listed; ++i) {
    const std::string index = std::to_string(i);
    out.script += "m_TongLeiRecList[0][" + index + "] = new Array(" + index + ", " +
                  text::GidLiteral(FieldOf(engine, result, gid_column, i)) + ", " +
                  frame::QuotedScriptString(title_column.empty() ? std::string() : FieldOf(engine, result, title_column, i)) +
                  ", " + quoted_library + ");\r\n";
  }
  return out;
}

ListLines CitationList(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid) {
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection.m_hConnection, &info, kCountLibrary, "Gid=" + std::to_string(gid),
                                        "subkm,-htmfdate,tiao");
  engine::ResultGuard release(engine, result);
  if (result == 0) {
    return {"var m_YinYongInfoListExc = new Array(0);\r\n"
            "var m_YinYongFldListExc = new Array(0);\r\n"
            "var m_YinYongRecListExc = new Array(1);\r\n"
            "m_YinYongRecListExc[0] = new Array(0);\r\n",
            0};
  }

  ListLines out;
  out.listed = Listed(info);
  out.script =
      "var m_YinYongInfoListExc = new Array(1);\r\n"
      "var m_YinYongFldListExc = new Array(1);\r\n"
      "var m_YinYongRecListExc = new Array(1);\r\n" +
      InfoLine("m_YinYongInfoListExc", library, info, out.listed) +
      "m_YinYongFldListExc[0] = new Array(\"id\", \"htmgid\", \"tiao\", \"lib\", \"htmname\", \"htmfdate\", "
      "\"subkm\", \"cas\", \"fnl\", \"lar\", \"art\", \"his\", \"jin\", \"siy\", \"chl1\", \"chl2\", \"chl3\", "
      "\"chl4\", \"chl5\");\r\n"
      "m_YinYongRecListExc[0] = new Array(" + std::to_string(out.listed) + ")\r\n";
  for (int i = 0; i < out.listed; ++i) {
    const std::string index = std::to_string(i);
    const std::string law = FieldOf(engine, result, "HtmGid", i);
    out.script += "m_YinYongRecListExc[0][" + index + "] = new Array(" + index + ", " + text::GidLiteral(law) +
                  ", " + frame::QuotedScriptString(FieldOf(engine, result, "tiao", i)) + ", " +
                  frame::QuotedScriptString(catalogue::LibraryFromGid(static_cast<std::uint32_t>(frame::DigitsToInt(law))));
    for (std::string_view column : kCitationValues) {
      std::string value = FieldOf(engine, result, column, i);
      if (column == "htmname") std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
      out.script += ", " + frame::QuotedScriptString(value);
    }
    out.script += ");\r\n";
  }
  return out;
}

std::string RecordLists(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid) {
  const std::string code = library.empty() ? catalogue::LibraryFromGid(static_cast<std::uint32_t>(gid))
                                           : std::string(library);
  std::string script;
  if (code != kItemLibrary) script = SameClassList(connection, code, gid).script;
  return script + CitationList(connection, code, gid).script;
}

}  // namespace lawsearch::record
