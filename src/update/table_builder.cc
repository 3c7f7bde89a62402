#include "update/table_builder.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "catalogue/field_descriptor.h"
#include "update/citations.h"
#include "update/code_book.h"
#include "update/revision_history.h"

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
  std::set<std::uint32_t> his, jin, siy;  // records of revision history, guides, interpretations joined to it
};

}  // namespace

BuiltTables BuildTables(std::vector<ImportRecord> records, GidMap* gids, long* skipped,
                        const NameGroups& short_names) {
  BuiltTables built;
  *skipped = 0;
  std::sort(records.begin(), records.end(), [](const ImportRecord& a, const ImportRecord& b) {
    return std::tie(a.library, a.key) < std::tie(b.library, b.key);
  });

  // Gids, in key order so that new files are numbered the same way every time.
  std::vector<Placed> placed;
  std::map<std::pair<std::string, std::string>, std::uint32_t> gid_of;  // (library, key)
  auto place = [&](const std::vector<ImportRecord>& from) {
    for (const ImportRecord& record : from) {
      const LibraryNumbering* numbering = NumberingOf(record.library);
      std::uint32_t number = numbering ? gids->Number(numbering->number_space, record.key) : 0;
      if (number == 0) {
        ++*skipped;
        continue;
      }
      std::uint32_t gid = (numbering->prefix << 24) | number;
      if (!gid_of.emplace(std::make_pair(record.library, record.key), gid).second) {
        ++*skipped;  // the same key twice in one library
        continue;
      }
      placed.push_back({&record, gid, {}});
    }
  };
  place(records);

  // Version chains: records of one library with the same title; the newest is current.
  auto date = [](const Placed& x) { return x.record->version_date.empty() ? x.record->date : x.record->version_date; };
  std::map<std::pair<std::string, std::string>, std::vector<Placed*>> chains;
  for (Placed& p : placed) {
    if (!p.record->versioned) continue;
    p.validity = std::string(kValidAmended);
    chains[{p.record->library, TitleKey(p.record->title)}].push_back(&p);
  }
  std::vector<VersionChain> versions;
  for (auto& [key, chain] : chains) {
    std::sort(chain.begin(), chain.end(), [&](const Placed* a, const Placed* b) {
      return std::make_pair(date(*a), a->gid) < std::make_pair(date(*b), b->gid);
    });
    chain.back()->validity = std::string(kValidCurrent);
    if (chain.size() < 2) continue;
    VersionChain& records_of_chain = versions.emplace_back();
    for (const Placed* p : chain) records_of_chain.push_back(p->record);
  }
  // The revision history of the laws with earlier versions, numbered like the others.
  const std::vector<ImportRecord> history = RevisionHistory(versions);
  placed.reserve(placed.size() + history.size());
  place(history);

  // Gids of other records named by a record: a record imported now, or a number of
  // its own (given in the order the records come, so the same every time).
  auto resolve = [&](const GidRef& ref) -> std::uint32_t {
    if (ref.reserved) {
      const LibraryNumbering* numbering = NumberingOf(ref.library);
      std::uint32_t number = numbering ? gids->Number(numbering->number_space, ref.key) : 0;
      return number == 0 ? 0 : (numbering->prefix << 24) | number;
    }
    auto it = gid_of.find({ref.library, ref.key});
    return it == gid_of.end() ? 0 : it->second;
  };

  // The laws a citation can name: national laws and local regulations.
  LawTitleIndex laws;
  std::map<std::uint32_t, const Placed*> by_gid;
  for (const Placed& p : placed) {
    const ImportRecord& r = *p.record;
    if (CitingGroup(r.library) != 0) by_gid.emplace(p.gid, &p);  // fnl before fnln, which shares its Gids
    if (r.library == "chl" || r.library == "lar") {
      laws.Add(r.title, p.gid, r.version_date.empty() ? r.date : r.version_date);
    }
  }
  laws.AddShortNames(short_names);

  // Citations: (citing Gid, cited Gid, article) → number of citations.
  std::map<std::tuple<std::uint32_t, std::uint32_t, long>, long> links;
  std::map<std::pair<std::uint32_t, long>, ArticleCounts> counts;
  std::map<std::string, UnresolvedCitation> unresolved;  // by title key
  for (const Placed& p : placed) {
    const ImportRecord& r = *p.record;
    int group = CitingGroup(r.library);
    if (group == 0 || r.cite_text.empty()) continue;
    for (const Citation& c : FindCitations(r.cite_text)) {
      ++built.citations.found;
      if (group == 3) ++built.citations.in_cases;
      const LawTitleIndex::Law* law = laws.Find(c.title);
      if (law == nullptr) {
        ++built.citations.unresolved;
        // The records come in (library, key) order: the first one met is the first citing.
        auto [it, first] = unresolved.try_emplace(TitleKey(c.title));
        if (first) it->second = {c.title, 0, r.library, p.gid, r.title};
        ++it->second.count;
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

  for (auto& [key, entry] : unresolved) built.unresolved.push_back(std::move(entry));
  std::stable_sort(built.unresolved.begin(), built.unresolved.end(),
                   [](const UnresolvedCitation& a, const UnresolvedCitation& b) { return a.count > b.count; });

  // The library records.
  for (const Placed& p : placed) {
    const ImportRecord& r = *p.record;
    const LibraryNumbering& numbering = *NumberingOf(r.library);
    DataFileWriter& file = built.libraries[r.library];
    built.gids[r.library].insert(p.gid);
    built.order[r.library].push_back(p.gid);
    file.BeginRecord();
    if (numbering.id_column.empty()) {
      // no number of its own: told apart by its Gid columns (row_keys)
    } else if (numbering.text_id) {
      file.Field(numbering.id_column, std::to_string(p.gid));  // a text column in these libraries
    } else {
      file.Field(numbering.id_column, static_cast<long long>(p.gid));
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
    std::string row_key;  // of a record without a number of its own: its Gid columns
    for (const auto& [column, ref] : r.gid_fields) {
      std::uint32_t gid = resolve(ref);
      if (gid != 0) file.Field(column, static_cast<long long>(gid));
      if (numbering.id_column.empty()) row_key += (row_key.empty() ? "" : " ") + std::to_string(gid);
    }
    if (numbering.id_column.empty()) built.row_keys[r.library].insert(row_key);
    std::string joined;
    for (const ArticleJoin& join : r.joins) {
      std::uint32_t law = resolve(join.law);
      if (law == 0 || join.article <= 0) continue;
      joined += ArticleJoinText(law, join.article);
      ArticleCounts& article = counts[{law, join.article}];
      if (r.library == "his") article.his.insert(p.gid);
      if (r.library == "jin") article.jin.insert(p.gid);
      if (r.library == "syitem") article.siy.insert(p.gid);
    }
    if (!r.join_column.empty()) file.Field(r.join_column, joined);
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
    file.Field("His", static_cast<long long>(c.his.size()));
    file.Field("Jin", static_cast<long long>(c.jin.size()));
    file.Field("Siy", static_cast<long long>(c.siy.size()));
    for (int g = 0; g < 5; ++g) {
      file.Field("Chl" + std::to_string(g + 1), static_cast<long long>(c.chl[g].size()));
    }
    built.link_keys.insert(std::to_string(citing) + " " + std::to_string(cited) + " " + std::to_string(article) + " " +
                           std::to_string(CitingGroup(from.library)));
    ++built.citations.rows;
    if (CitingGroup(from.library) == 3) ++built.citations.case_rows;
  }
  return built;
}

}  // namespace lawsearch::update
