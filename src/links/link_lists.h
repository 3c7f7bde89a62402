// The records that cite an article, grouped per library of the keylist, cut to the
// page the user is on, with the fields the page lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/extension.h"
#include "links/keylist.h"
#include "links/link_rows.h"

namespace lawsearch::links {

struct LinkRecord {
  std::int64_t position = 0;  // position within the page once its fields are read
  std::int64_t key = 0;       // the sum of Ci over the record's link rows
  std::uint32_t id = 0;
  std::vector<std::string> values;  // one per field of the list
};

struct LinkRecordList {
  std::int64_t totalkey = 0;  // link rows taken
  std::vector<LinkRecord> records;
};

// An entry of the keylist with the records found for it.
struct LinkLibrary {
  LinkLibEntry entry;
  std::optional<LinkRecordList> list;
};

// The entries with the rows grouped into them: a row goes to the entry whose code is the
// library of its Gid (none: it is ignored); the entry becomes active. A record is listed
// once however many rows it has, also when its library's rows come in several runs.
std::vector<LinkLibrary> GroupLinkRows(std::vector<LinkLibEntry> entries, const std::vector<LinkRow>& rows);

// Sets the counts of every active entry, chooses the listed library and cuts its list to
// page `page` of `page_size` records (page 0 holds the last records of the list); every
// other entry drops its list. The listed library is `preferred` when an active entry of
// that code has records, else the first active entry with records. Returns its index, or
// -1 when no entry is listed.
std::int64_t SelectPage(std::vector<LinkLibrary>* libraries, const std::string& preferred, std::int64_t page,
                        std::int64_t page_size);

// Reads the entry's fields for the records of its list from the entry's library, pairing
// values and records by 唯一标志. A failed search leaves every value empty.
void ReadListFields(const frame::EngineConnection& connection, LinkLibrary* library);

}  // namespace lawsearch::links
