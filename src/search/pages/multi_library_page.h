// The script of the multi-library result page: each library of Db searched with the
// simple search's keywords, side by side.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::search {

// The page script for the libraries of `db` over the decoded `query`. Every list is a
// new search (PreSelectId reopens nothing: one id cannot name several libraries' sets),
// remembered under its select id.
std::string MultiLibraryScript(frame::SearchExtension& ext, std::string_view query, const std::string& db);

}  // namespace lawsearch::search
