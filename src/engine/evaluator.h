// Evaluates a parsed expression over one table snapshot: the records that match, the
// occurrences of the positive keywords in them, and relevance scores.
//
// Keywords of one or two characters are decided by the index alone (the pair or
// character term; its within-record frequency is the count). Longer keywords, keywords
// with '%' inside and short-text patterns take their candidates from the index (every
// record holding all the keyword's pairs) and are confirmed against the stored text.
// Numbers are compared on values read once per snapshot; dates too, or read from the
// index's year, quarter and month terms where it holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <xapian.h>

#include "engine/expression.h"
#include "engine/pattern.h"
#include "engine/table.h"

namespace lawsearch::engine {

using DocList = std::vector<Xapian::docid>;  // ascending
using SynonymMap = std::map<std::string, std::vector<std::string>>;

// A positive condition whose hits are counted (GetHitInfo, totalkey).
struct HitKeyword {
  std::string column;  // as the schema names it
  bool text = false;   // long text: occurrences; short text: 1 per matching value
  std::vector<Pattern> patterns;
};

struct CompiledNode;

class Evaluator {
 public:
  // `count_keys`: count every occurrence of the positive keywords (not only the first);
  // `score`: keep what relevance scores need while evaluating.
  Evaluator(const TableSnapshot& snapshot, Xapian::Database& db, const SynonymMap* synonyms, bool count_keys,
            bool score = false);
  ~Evaluator();

  // Resolves columns and values against the snapshot's schema. *missing_column is set
  // (and true returned) when a column is not in this table, so that a view can decide.
  bool Compile(const ExprNode& root, std::string_view text, std::string* error, std::string* missing_column);

  // The matching records, ascending.
  DocList Run();
  // Occurrences of the positive keywords in `docs` (a subset of Run's result).
  std::uint64_t CountKeys(const DocList& docs) const;
  // BM25 relevance of each of `docs` (a subset of Run's result) over the long-text
  // keywords under no 'not': keyword frequencies from the whole table, lengths of the
  // searched field.
  std::vector<double> Scores(const DocList& docs) const;
  // The positive keywords, for hit counts of single records.
  std::vector<HitKeyword> Keywords() const;

 private:
  std::unique_ptr<CompiledNode> CompileNode(const ExprNode& node, bool positive, std::string_view text,
                                            std::string* error, std::string* missing);
  DocList Eval(CompiledNode& node, const DocList* within);
  DocList EvalCondition(CompiledNode& node, const DocList* within);
  DocList EvalText(CompiledNode& node, const DocList* within);
  DocList EvalChar(CompiledNode& node, const DocList* within);
  // Date conditions: whether the index's terms can answer them, and which.
  void PlanDates(CompiledNode& node);
  DocList DateTermDocs(const CompiledNode& node, const DocList* within) const;
  DocList Scan(const DocList* within, const std::function<bool(Xapian::docid)>& keep) const;
  DocList TermDocs(const std::string& term, const DocList* within, std::vector<std::uint32_t>* wdf) const;
  DocList Candidates(int column, const Pattern& pattern, const DocList* within, bool* exact_term,
                     std::string* exact) const;
  std::size_t RarestChar(int column, std::string_view keyword) const;
  std::size_t CountInText(int column, const Pattern& pattern, Xapian::docid docid, std::size_t limit) const;
  std::vector<std::uint32_t> KeywordCounts(const CompiledNode& leaf, std::size_t k, const DocList& docs) const;
  std::size_t KeywordFrequency(const CompiledNode& leaf, std::size_t k) const;
  // The index's record count of `term`, looked up once per evaluation.
  Xapian::doccount TermFreq(const std::string& term) const;
  double Estimate(const CompiledNode& node) const;
  void Collect(const CompiledNode& node, std::vector<const CompiledNode*>* out) const;

  const TableSnapshot& snapshot_;
  Xapian::Database& db_;
  const SynonymMap* synonyms_;
  bool count_keys_;
  bool score_;
  std::unique_ptr<CompiledNode> root_;
  mutable std::map<std::string, Xapian::doccount> term_freqs_;
  int date_terms_ = -1;  // the index holds every record's date terms: 1, 0, or not yet asked
  // The pattern CountInText counted last: by the positions of which character.
  struct TextProbe {
    const Pattern* pattern = nullptr;
    int column = -1;
    bool by_positions = false;
    std::size_t walk = 0;
  };
  mutable TextProbe probe_;
};

// Keyword hits of `keywords` in one field value (`column` of the record).
std::uint32_t CountHits(const std::vector<HitKeyword>& keywords, std::string_view column, std::string_view value);

}  // namespace lawsearch::engine
