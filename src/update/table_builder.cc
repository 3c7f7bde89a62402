#include "update/table_builder.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "catalogue/field_descriptor.h"
#include "update/citations.h"
#include "update/code_book.h"

namespace lawsearch::update {
namespace {

struct Placed {
  const ImportRecord* record;
  std::uint32_t gid;
  std::string validity;  // 时效性, versioned records only
};

// Citing records of one article, per count column.
struct ArticleCounts {
  std::array<std::set<std::uint32_t>, 5> chl;  // Chl1..Chl5 by level group
  std::set<std::uint32_t> lar, cas, fnl, art;
};

}  // namespace

BuiltTables BuildTables(std::vector<ImportRecord> records, GidMap* gids, long* skipped) {
  BuiltTables built;
  *skipped = 0;
  std::sort(records.begin(), records.end(), [](const ImportRecord& a, const ImportRecord& b) {
    return std::tie(a.library, a.key) < std::tie(b.library, b.key);
  });

  // Gids, in key order so that new files are numbered the same way every time.
  std::vector<Placed> placed;
  placed.reserve(records.size());
  std::map<std::pair<std::string, std::string>, std::uint32_t> gid_of;  // (library, key)
  for (const ImportRecord& record : records) {
    std::uint32_t prefix = 0;
    std::uint32_t number = GidPrefix(record.library, &prefix) ? gids->Number(GidLibrary(record.library), record.key) : 0;
    if (number == 0) {
      ++*skipped;
      continue;
    }
    std::uint32_t gid = (prefix << 24) | number;
    if (!gid_of.emplace(std::make_pair(record.library, record.key), gid).second) {
      ++*skipped;  // the same key twice in one library
      continue;
    }
    placed.push_back({&record, gid, {}});
  }

  // Version chains: records of one library with the same title; the newest is current.
  std::map<std::pair<std::string, std::string>, Placed*> newest;
  for (Placed& p : placed) {
    if (!p.record->versioned) continue;
    const ImportRecord& r = *p.record;
    Placed*& best = newest[{r.library, TitleKey(r.title)}];
    auto date = [](const Placed& x) {
      return x.record->version_date.empty() ? x.record->date : x.record->version_date;
    };
    if (best == nullptr || std::make_pair(date(p), p.gid) > std::make_pair(date(*best), best->gid)) best = &p;
  }
  for (Placed& p : placed) {
    if (p.record->versioned) p.validity = std::string(kValidAmended);
  }
  for (auto& [key, p] : newest) p->validity = std::string(kValidCurrent);

  // The laws a citation can name: national laws and local regulations.
  LawTitleIndex laws;
  std::map<std::uint32_t, const Placed*> by_gid;
  for (const Placed& p : placed) {
    by_gid.emplace(p.gid, &p);  // fnl before fnln, which shares its Gids
    const ImportRecord& r = *p.record;
    if (r.library == "chl" || r.library == "lar") {
      laws.Add(r.title, p.gid, r.version_date.empty() ? r.date : r.version_date);
    }
  }

  // Citations: (citing Gid, cited Gid, article) → number of citations.
  std::map<std::tuple<std::uint32_t, std::uint32_t, long>, long> links;
  std::map<std::pair<std::uint32_t, long>, ArticleCounts> counts;
  for (const Placed& p : placed) {
    const ImportRecord& r = *p.record;
    int group = CitingGroup(r.library);
    if (group == 0 || r.cite_text.empty()) continue;
    for (const Citation& c : FindCitations(r.cite_text)) {
      ++built.citations.found;
      const LawTitleIndex::Law* law = laws.Find(c.title);
      if (law == nullptr) {
        ++built.citations.unresolved;
        continue;
      }
      ++built.citations.resolved;
      if (law->gid == p.gid) continue;  // a law naming itself links nowhere
      ++links[{p.gid, law->gid, c.article}];
      ArticleCounts& article = counts[{law->gid, c.article}];
      switch (group) {
        case 1: article.chl[LevelGroup(r.level) - 1].insert(p.gid); break;
        case 2: article.lar.insert(p.gid); break;
        case 3: article.cas.insert(p.gid); break;
        case 4: article.fnl.insert(p.gid); break;
        default: article.art.insert(p.gid); break;
      }
    }
  }

  // The library records.
  for (const Placed& p : placed) {
    const ImportRecord& r = *p.record;
    DataFileWriter& file = built.libraries[r.library];
    built.gids[r.library].insert(p.gid);
    built.order[r.library].push_back(p.gid);
    file.BeginRecord();
    if (r.library == "eng" || r.library == "fnln") {
      file.Field(catalogue::kGidColumn, std::to_string(p.gid));  // a text column in these libraries
    } else {
      file.Field(catalogue::kGidColumn, static_cast<long long>(p.gid));
    }
    if (!r.translates.empty()) {
      auto it = gid_of.find({"chl", r.translates});
      if (it != gid_of.end()) file.Field("中文标志", std::to_string(it->second));
    }
    if (!p.validity.empty()) {
      file.Field("时效性", p.validity);
      built.codes.Use(r.library, "shixiao_id", p.validity, FixedCodeText("shixiao_id", p.validity));
    }
    for (const auto& [column, value] : r.fields) file.Field(column, value);
  }

  // The link rows, in (citing, cited, article) order; Pid numbers them.
  long pid = 0;
  for (const auto& [key, ci] : links) {
    const auto& [citing, cited, article] = key;
    const ImportRecord& from = *by_gid[citing]->record;
    const ImportRecord& to = *by_gid[cited]->record;
    const ArticleCounts& c = counts[{cited, article}];
    int level_group = from.library == "chl" ? LevelGroup(from.level) : 5;
    DataFileWriter& file = built.links;
    file.BeginRecord();
    file.Field("Pid", ++pid);
    file.Field("HtmGid", static_cast<long long>(cited));
    file.Field("Gid", static_cast<long long>(citing));
    file.Field("Tiao", static_cast<long long>(article));
    file.Field("Km", CitingGroup(from.library));
    file.Field("SubKm", 1LL << (level_group - 1));
    file.Field("XiaoLi", level_group);
    file.Field("Ci", ci);
    file.Field("Name", from.title);
    file.Field("Fdate", from.date);
    file.Field("HtmName", to.title);
    file.Field("HtmFdate", to.date);
    file.Field("Cas", static_cast<long long>(c.cas.size()));
    file.Field("Fnl", static_cast<long long>(c.fnl.size()));
    file.Field("Lar", static_cast<long long>(c.lar.size()));
    file.Field("Art", static_cast<long long>(c.art.size()));
    file.Field("His", 0LL);
    file.Field("Jin", 0LL);
    file.Field("Siy", 0LL);
    for (int g = 0; g < 5; ++g) {
      file.Field("Chl" + std::to_string(g + 1), static_cast<long long>(c.chl[g].size()));
    }
    built.link_keys.insert(std::to_string(citing) + " " + std::to_string(cited) + " " + std::to_string(article));
    ++built.citations.rows;
  }
  return built;
}

}  // namespace lawsearch::update
