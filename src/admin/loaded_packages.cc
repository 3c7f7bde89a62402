/*
 * Reads the package log from the engine and turns it into a script array for a page.
 * ReadLoadedPackages collects and sorts the records; PackListScript flattens them to three strings
 * each, so the page must step through the array by three.
 */
#include "admin/loaded_packages.h"

#include <algorithm>

#include "catalogue/library_schema.h"
#include "engine/result_guard.h"
#include "frame/page_script.h"
#include "frame/text_routines.h"

namespace lawsearch::admin {

std::vector<LoadedPackage> ReadLoadedPackages(const frame::EngineConnection& connection) {
  std::vector<LoadedPackage> packages;
  if (connection.m_hConnection == 0) return packages;
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  engine::Handle result =
      engine.Search(connection.m_hConnection, &info, catalogue::kPackageLogTable, "", "+PackId");
  if (result <= 0) return packages;
  engine::ResultGuard release(engine, result);
  for (int i = 0; i < info.records; ++i) {
    LoadedPackage package;
    if (engine.ReadField(result, &package.number, i, "PackId", 1023) < 0 || package.number.empty()) continue;
    // A failed read gives an empty text instead of dropping the record, so the package's number
    // still reaches the page.
    if (engine.ReadField(result, &package.name, i, "PackFileName", 1023) < 0) package.name.clear();
    if (engine.ReadField(result, &package.date, i, "PackUpTime", 1023) < 0) package.date.clear();
    packages.push_back(std::move(package));
  }
  // By number, whatever order the engine keeps for equal or unsorted values.
  std::stable_sort(packages.begin(), packages.end(), [](const LoadedPackage& a, const LoadedPackage& b) {
    return frame::LeadingInt(a.number) < frame::LeadingInt(b.number);
  });
  return packages;
}

std::string PackListScript(const std::vector<LoadedPackage>& packages) {
  std::string script = "var m_PackList=new Array(";
  for (const LoadedPackage& package : packages) {
    for (const std::string* item : {&package.number, &package.name, &package.date}) {
      script += '"';
      script += frame::EscapeScriptString(*item);
      script += "\",";
    }
  }
  // Every item ends with a comma, so the last one is cut off. With no packages the last character
  // is the "(", which must stay, giving "new Array();".
  if (!packages.empty()) script.pop_back();
  script += ");";
  return script;
}

}  // namespace lawsearch::admin
