// The loaded update packages as the administrator's allow-list pages show them: every
// record of the package log, by package number, in a script block of its own.
#pragma once

#include <string>
#include <vector>

#include "frame/extension.h"

namespace lawsearch::admin {

struct LoadedPackage {
  std::string number;  // PackId as stored
  std::string name;    // PackFileName
  std::string date;    // PackUpTime, yyyy-mm-dd
};

// The records of the package log sorted by number; a record whose number cannot be read
// is left out. Empty without an engine connection or a log table.
std::vector<LoadedPackage> ReadLoadedPackages(const frame::EngineConnection& connection);

// var m_PackList=new Array("number","name","date",...); (three items per package).
std::string PackListScript(const std::vector<LoadedPackage>& packages);

}  // namespace lawsearch::admin
