/*
 * Derives engine schemas from the catalogue's field tables and creates tables from them. A
 * library's columns take their type from the field kind, or from being an id column, and their key
 * flag from the column name; the auxiliary tables are parsed from fixed schema texts instead.
 * Creation goes through the same schema lookup, so a name without a schema cannot become a table.
 */
#include "catalogue/library_schema.h"

#include "catalogue/catalogue.h"
#include "engine/engine_admin.h"
#include "text/ascii_case.h"

namespace lawsearch::catalogue {

namespace {

// Auxiliary tables in the schema text format of the engine (NAME:TYPE[:key]).
struct AuxiliaryTable {
  std::string_view name;
  std::string_view schema;
};

constexpr AuxiliaryTable kAuxiliaryTables[] = {
    {kUpdateTimeTable, "UpTime:char"},
    {kPackageLogTable, "PackId:number\nPackFileName:char\nPackUpTime:char"},
    {kGidListTable, "Gid:number"},
    {kInterpretationLinkTable, "SYGid:number:key\nLawGid:number:key\nLawDate:date"},
};

constexpr std::string_view kLinkLibrary = "alf";

bool IsGidColumn(std::string_view column) {
  return column == kGidColumn || text::SameName(column, "Gid");
}

bool IsKeyColumn(std::string_view library, std::string_view column) {
  // Each column is judged alone, and all that answer true form one compound key: for alf that is
  // up to four columns. A library whose fields lack the column tested here ends up without a key.
  if (library == kLinkLibrary) {
    return text::SameName(column, "Gid") || text::SameName(column, "HtmGid") || text::SameName(column, "Tiao") ||
           text::SameName(column, "Km");
  }
  // Libraries without 唯一标志 are keyed by their own number column.
  if (library == "his") return text::SameName(column, "ID");
  if (library == "sychapter") return text::SameName(column, "Gid");
  return column == kGidColumn;
}

void AddColumns(const LibraryDescriptor& lib, const FieldTable& fields, engine::Schema* schema) {
  for (const FieldDescriptor& f : fields) {
    // Column names compare as the engine compares them.
    if (schema->Find(f.ColumnName) >= 0) continue;
    engine::Column column;
    column.name = f.ColumnName;
    // The id test comes before the kind, so a Gid field of kind "char" still becomes a number,
    // whereas HtmGid is no id column here and takes the type of its kind.
    column.type = IsGidColumn(f.ColumnName) ? engine::ColumnType::kNumber : ColumnTypeOfKind(f.Kind);
    column.key = IsKeyColumn(lib.Code, f.ColumnName);
    schema->columns.push_back(std::move(column));
  }
}

}  // namespace

engine::ColumnType ColumnTypeOfKind(std::string_view kind) {
  if (kind == "text" || kind == "document") return engine::ColumnType::kText;
  if (kind == "datetime") return engine::ColumnType::kDate;
  if (kind == "int") return engine::ColumnType::kNumber;
  return engine::ColumnType::kChar;
}

std::vector<std::string_view> InstallationTables() {
  std::vector<std::string_view> tables;
  for (const LibraryDescriptor& lib : Libraries()) tables.push_back(lib.Code);
  for (const AuxiliaryTable& aux : kAuxiliaryTables) tables.push_back(aux.name);
  return tables;
}

std::optional<engine::Schema> TableSchema(std::string_view table) {
  if (const LibraryDescriptor* lib = FindLibrary(table)) {
    engine::Schema schema;
    // The search table must go first because AddColumns skips a column already present. A column
    // of kind "text" here and "char" in the display table therefore stays long text.
    AddColumns(*lib, lib->SearchTable, &schema);
    AddColumns(*lib, lib->DisplayTable, &schema);
    return schema;
  }
  for (const AuxiliaryTable& aux : kAuxiliaryTables) {
    if (aux.name != table) continue;
    engine::Schema schema;
    std::string error;
    // The texts above are fixed; a parse failure would be a fault of this file.
    if (!engine::ParseSchema(aux.schema, &schema, &error)) return std::nullopt;
    return schema;
  }
  return std::nullopt;
}

bool EnsureLibraryTable(const std::string& engine_dir, std::string_view table, std::string* error,
                        bool* created) {
  // Cleared before the first return, so the flag ends true only when CreateTable below succeeds; a
  // table found to exist, even after a failed creation, leaves it false.
  if (created) *created = false;
  if (engine::TableExists(engine_dir, table)) return true;
  std::optional<engine::Schema> schema = TableSchema(table);
  if (!schema) {
    *error = "no schema for table " + std::string(table) + ": not a library of the catalogue or an auxiliary table";
    return false;
  }
  if (engine::CreateTable(engine_dir, table, *schema, error)) {
    if (created) *created = true;
    return true;
  }
  // Another loader may have created it meanwhile.
  return engine::TableExists(engine_dir, table);
}

}  // namespace lawsearch::catalogue
