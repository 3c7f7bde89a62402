// The revision history of the laws with earlier versions (library his): per article of
// the current version one record that joins the article in every version holding it
// and gives its wording in each of them.
#pragma once

#include <vector>

#include "update/import_record.h"

namespace lawsearch::update {

// The versions of one law, oldest first; the last one is the current version.
using VersionChain = std::vector<const ImportRecord*>;

// A record joins at most this many versions (the newest ones), so that its join field
// stays within its 250 bytes.
inline constexpr std::size_t kMaxHistoryVersions = 10;

// The his records of `chains`. Articles are split from each version's cite text (its
// body). An article of the current version that no earlier version has (by number) has
// no history and gets no record. GIDTIAOJOIN: the current pair first, then the earlier
// versions newest first; LINKCONTENT: the wording of each joined version, oldest first,
// the versions separated by "#@".
std::vector<ImportRecord> RevisionHistory(const std::vector<VersionChain>& chains);

}  // namespace lawsearch::update
