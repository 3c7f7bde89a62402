#include "engine/evaluator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/char_positions.h"
#include "engine/date_terms.h"
#include "engine/date_value.h"
#include "engine/terms.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {

// One keyword's records among those a text condition examined, with its occurrences.
struct KeywordHits {
  DocList docs;
  std::vector<std::uint32_t> counts;
};

struct CompiledNode {
  enum class Mode { kAnd, kOr, kNot, kAll, kNothing, kText, kChar, kCharCompare, kNumberEq, kNumberCompare,
                    kDateRange, kDateCompare, kStoredPattern, kEmpty };
  Mode mode = Mode::kAll;
  std::vector<std::unique_ptr<CompiledNode>> children;  // kAnd, kOr; kNot: [left, right]
  int column = -1;
  std::string column_name;
  CompareOp op = CompareOp::kEq;
  bool negate = false;     // '!=': the records not matching
  bool positive = false;   // counts towards totalkey
  std::vector<Pattern> patterns;
  std::vector<std::string> numbers;  // kNumberEq: canonical numbers
  double bound = 0;                  // kNumberCompare
  std::string literal;               // kCharCompare (folded)
  std::vector<DateRange> dates;      // kDateRange; kDateCompare: the one value compared
  // Dates: the condition as ranges of yyyymmdd (a comparison as one open range), and,
  // when the index holds the date terms, the terms covering them and their records.
  std::vector<DateRange> spans;
  bool by_terms = false;
  std::vector<DateTermPart> date_terms;
  double selects = 0;
  // Filled by evaluation: the records matching the condition itself (before negation)
  // among those examined, with keyword counts for text conditions.
  DocList matched;
  std::vector<std::uint32_t> counts;
  bool evaluated = false;
  // kText under no 'not': weighs in relevance. When scoring, evaluation keeps each
  // pattern's hits and which records it examined (all, or `examined`).
  bool scored = false;
  std::vector<KeywordHits> hits;
  std::vector<std::size_t> frequencies;  // per pattern: records of the table holding it, when known
  bool examined_all = false;
  DocList examined;
};

namespace {

DocList Subtract(const DocList& a, const DocList& b) {
  DocList out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Union of `a` and `b`, adding the counts of records in both.
void Merge(DocList* docs, std::vector<std::uint32_t>* counts, const DocList& b, const std::vector<std::uint32_t>& bc) {
  DocList out;
  std::vector<std::uint32_t> oc;
  out.reserve(docs->size() + b.size());
  oc.reserve(docs->size() + b.size());
  std::size_t i = 0, j = 0;
  while (i < docs->size() || j < b.size()) {
    if (j == b.size() || (i < docs->size() && (*docs)[i] < b[j])) {
      out.push_back((*docs)[i]);
      oc.push_back((*counts)[i]);
      ++i;
    } else if (i == docs->size() || b[j] < (*docs)[i]) {
      out.push_back(b[j]);
      oc.push_back(bc[j]);
      ++j;
    } else {
      out.push_back(b[j]);
      oc.push_back((*counts)[i] + bc[j]);
      ++i;
      ++j;
    }
  }
  docs->swap(out);
  counts->swap(oc);
}

std::string Unescaped(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
    out.push_back(raw[i]);
  }
  if (out.size() >= 2 && out.front() == '\'' && out.back() == '\'') out = out.substr(1, out.size() - 2);
  return out;
}

bool HasWildcard(const std::vector<Pattern>& patterns) {
  for (const Pattern& p : patterns) {
    if (p.wildcard) return true;
  }
  return false;
}

// The one index term that decides a long-text pattern by itself (one piece of one or
// two characters), or empty.
std::string DecidingTerm(int column, const Pattern& pattern) {
  if (pattern.pieces.size() != 1) return {};
  std::vector<std::string_view> chars = SplitChars(pattern.pieces[0]);
  if (chars.size() == 1) return CharTerm(column, chars[0]);
  if (chars.size() == 2) return PairTerm(column, chars[0], chars[1]);
  return {};
}

constexpr std::size_t kUnknownFrequency = ~std::size_t{0};

constexpr std::uint32_t kLastDate = 99991231;

// The dates a comparison with `date` accepts, as one range (empty when first > last).
DateRange ComparedSpan(CompareOp op, const DateRange& date) {
  switch (op) {
    case CompareOp::kLt: return {1, date.first - 1};
    case CompareOp::kLe: return {1, date.last};
    case CompareOp::kGt: return {date.last + 1, kLastDate};
    default: return {date.first, kLastDate};
  }
}

bool InSpans(std::uint32_t value, const std::vector<DateRange>& spans) {
  if (!value) return false;
  for (const DateRange& r : spans) {
    if (value >= r.first && value <= r.last) return true;
  }
  return false;
}

// Joins the date comparisons of one column under an 'and' into one range: the records
// between two bounds are then read as one range, not as two halves of the table.
void JoinDateComparisons(CompiledNode& node) {
  using Mode = CompiledNode::Mode;
  for (auto& c : node.children) JoinDateComparisons(*c);
  if (node.mode != Mode::kAnd) return;
  std::vector<std::unique_ptr<CompiledNode>> kept;
  for (auto& c : node.children) {
    if (c->mode == Mode::kDateCompare && !c->negate) {
      auto same = std::find_if(kept.begin(), kept.end(), [&](const std::unique_ptr<CompiledNode>& k) {
        return k->mode == Mode::kDateCompare && !k->negate && k->column == c->column;
      });
      if (same != kept.end()) {
        DateRange& span = (*same)->spans[0];
        span.first = std::max(span.first, c->spans[0].first);
        span.last = std::min(span.last, c->spans[0].last);
        continue;
      }
    }
    kept.push_back(std::move(c));
  }
  node.children = std::move(kept);
}

// Names a long-text keyword of `column` for the snapshot's record counts.
std::string FrequencyKey(int column, const Pattern& pattern) {
  std::string key(1, static_cast<char>(column));
  for (const std::string& piece : pattern.pieces) {
    key += '\0';
    key += piece;
  }
  return key;
}

// Marks the long-text conditions that weigh in relevance: those under no 'not'.
void MarkScored(CompiledNode& node, bool under_not) {
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    MarkScored(*node.children[i], under_not || (node.mode == CompiledNode::Mode::kNot && i == 1));
  }
  node.scored = !under_not && node.mode == CompiledNode::Mode::kText && node.positive;
}

void CollectScored(const CompiledNode& node, std::vector<const CompiledNode*>* out) {
  for (const auto& c : node.children) CollectScored(*c, out);
  if (node.scored) out->push_back(&node);
}

}  // namespace

Evaluator::Evaluator(const TableSnapshot& snapshot, Xapian::Database& db, const SynonymMap* synonyms, bool count_keys,
                     bool score)
    : snapshot_(snapshot), db_(db), synonyms_(synonyms), count_keys_(count_keys), score_(score) {}
Evaluator::~Evaluator() = default;

Xapian::doccount Evaluator::TermFreq(const std::string& term) const {
  auto it = term_freqs_.find(term);
  if (it == term_freqs_.end()) it = term_freqs_.emplace(term, db_.get_termfreq(term)).first;
  return it->second;
}

bool Evaluator::Compile(const ExprNode& root, std::string_view text, std::string* error, std::string* missing) {
  error->clear();
  missing->clear();
  root_ = CompileNode(root, true, text, error, missing);
  if (root_) {
    MarkScored(*root_, false);
    JoinDateComparisons(*root_);
    PlanDates(*root_);
  }
  return root_ != nullptr || !missing->empty();
}

std::unique_ptr<CompiledNode> Evaluator::CompileNode(const ExprNode& node, bool positive, std::string_view text,
                                                     std::string* error, std::string* missing) {
  using Mode = CompiledNode::Mode;
  auto out = std::make_unique<CompiledNode>();
  switch (node.kind) {
    case ExprNode::Kind::kAll:
      out->mode = Mode::kAll;
      return out;
    case ExprNode::Kind::kAnd:
    case ExprNode::Kind::kOr:
    case ExprNode::Kind::kNot: {
      out->mode = node.kind == ExprNode::Kind::kAnd ? Mode::kAnd : node.kind == ExprNode::Kind::kOr ? Mode::kOr : Mode::kNot;
      auto left = CompileNode(*node.left, positive, text, error, missing);
      if (!left) return nullptr;
      auto right = CompileNode(*node.right, node.kind == ExprNode::Kind::kNot ? !positive : positive, text, error, missing);
      if (!right) return nullptr;
      // Flatten chains of the same operator.
      for (auto* part : {&left, &right}) {
        if (out->mode != Mode::kNot && (*part)->mode == out->mode) {
          for (auto& c : (*part)->children) out->children.push_back(std::move(c));
        } else {
          out->children.push_back(std::move(*part));
        }
      }
      return out;
    }
    case ExprNode::Kind::kCondition:
      break;
  }
  const Schema& schema = snapshot_.schema;
  int column = schema.Find(node.column);
  if (column < 0) {
    // Left to the caller: a view searches tables that may lack the column.
    if (missing->empty()) *missing = node.column;
    out->mode = Mode::kNothing;
    out->negate = node.op == CompareOp::kNe;
    return out;
  }
  out->column = column;
  out->column_name = schema.columns[column].name;
  out->op = node.op;
  out->negate = node.op == CompareOp::kNe;
  out->positive = positive && !out->negate;
  const std::string& raw = node.value;
  ColumnType type = schema.columns[column].type;
  bool compare = node.op != CompareOp::kEq && node.op != CompareOp::kNe;
  auto fail = [&](std::string_view reason) -> std::unique_ptr<CompiledNode> {
    *error = ExpressionError(text, node.position, reason);
    return nullptr;
  };
  if (type == ColumnType::kText) {
    if (compare) return fail("长文本列 " + out->column_name + " 不能用比较运算符");
    out->mode = Mode::kText;
    out->patterns = ParsePatterns(raw, true);
    // '%' at either end of a keyword changes nothing.
    for (Pattern& p : out->patterns) {
      p.open_start = p.open_end = true;
      if (!p.wildcard) p.wildcard = true;
    }
    if (synonyms_) {
      std::vector<Pattern> extra;
      for (const Pattern& p : out->patterns) {
        if (p.pieces.size() != 1) continue;
        auto it = synonyms_->find(p.pieces[0]);
        if (it == synonyms_->end()) continue;
        for (const std::string& w : it->second) {
          Pattern s;
          s.pieces.push_back(w);
          s.open_start = s.open_end = s.wildcard = true;
          extra.push_back(std::move(s));
        }
      }
      for (Pattern& p : extra) out->patterns.push_back(std::move(p));
    }
    return out;
  }
  if (raw.empty()) {
    if (compare) return fail("比较运算符后缺少值");
    out->mode = Mode::kEmpty;
    out->positive = false;
    return out;
  }
  if (type == ColumnType::kChar) {
    if (compare) {
      out->mode = Mode::kCharCompare;
      out->literal = text::FoldCase(Unescaped(raw));
      out->positive = false;
      return out;
    }
    out->mode = Mode::kChar;
    out->patterns = ParsePatterns(raw, true);
    return out;
  }
  // Numbers and dates: a value with '%' is a pattern over the stored text.
  std::vector<Pattern> patterns = ParsePatterns(raw, false);
  out->positive = false;
  if (HasWildcard(patterns)) {
    if (compare) return fail("比较运算符的值不能含有%");
    out->mode = Mode::kStoredPattern;
    out->patterns = std::move(patterns);
    return out;
  }
  if (compare && patterns.size() != 1) return fail("比较运算符只能有一个值");
  if (type == ColumnType::kNumber) {
    for (const Pattern& p : patterns) {
      double v;
      if (!ParseNumberValue(p.literal, &v)) return fail("列 " + out->column_name + " 的值不是数字: " + p.literal);
      if (compare) out->bound = v;
      out->numbers.push_back(CanonicalNumber(p.literal));
    }
    out->mode = compare ? Mode::kNumberCompare : Mode::kNumberEq;
    return out;
  }
  for (const Pattern& p : patterns) {
    DateRange r;
    if (!ParseDate(p.literal, &r)) return fail("列 " + out->column_name + " 的值不是日期: " + p.literal);
    out->dates.push_back(r);
  }
  out->mode = compare ? Mode::kDateCompare : Mode::kDateRange;
  out->spans = compare ? std::vector<DateRange>{ComparedSpan(out->op, out->dates[0])} : out->dates;
  return out;
}

DocList Evaluator::Run() {
  if (!root_) return {};
  return Eval(*root_, nullptr);
}

DocList Evaluator::Scan(const DocList* within, const std::function<bool(Xapian::docid)>& keep) const {
  DocList out;
  const DocList& docs = within ? *within : snapshot_.docids;
  for (Xapian::docid d : docs) {
    if (keep(d)) out.push_back(d);
  }
  return out;
}

DocList Evaluator::TermDocs(const std::string& term, const DocList* within, std::vector<std::uint32_t>* wdf) const {
  DocList out;
  if (within && within->empty()) return out;
  Xapian::PostingIterator it = db_.postlist_begin(term), end = db_.postlist_end(term);
  const auto& offsets = snapshot_.offset_by_docid;
  auto accept = [&](Xapian::docid d) { return d < offsets.size() && offsets[d] != kNoRecord; };
  if (within && within->size() * 8 < TermFreq(term)) {
    for (Xapian::docid d : *within) {
      it.skip_to(d);
      if (it == end) break;
      if (*it == d) {
        out.push_back(d);
        if (wdf) wdf->push_back(it.get_wdf());
      }
    }
    return out;
  }
  std::size_t k = 0;
  for (; it != end; ++it) {
    Xapian::docid d = *it;
    if (within) {
      while (k < within->size() && (*within)[k] < d) ++k;
      if (k == within->size()) break;
      if ((*within)[k] != d) continue;
    } else if (!accept(d)) {
      continue;
    }
    out.push_back(d);
    if (wdf) wdf->push_back(it.get_wdf());
  }
  return out;
}

// Relative costs of confirming one record against its text, of reading one posting in
// sequence and of skipping to one record's posting.
constexpr double kConfirmCost = 50, kPostingCost = 1, kSkipCost = 5;
// Records a date scan examines in the time of reading one posting of a date term.
constexpr std::size_t kScanStepsPerPosting = 4;

// The records that may hold the pattern, for confirmation against their text: those
// holding its character pairs (or single characters), rarest first, but for pairs held by
// so many records that they would spare little. *exact_term is set when the one term
// decides the match by itself.
DocList Evaluator::Candidates(int column, const Pattern& pattern, const DocList* within, bool* exact_term,
                              std::string* exact) const {
  std::vector<std::string> terms;
  for (const std::string& piece : pattern.pieces) {
    std::vector<std::string_view> chars = SplitChars(piece);
    if (chars.size() == 1) {
      terms.push_back(CharTerm(column, chars[0]));
    } else {
      for (std::size_t i = 0; i + 1 < chars.size(); ++i) terms.push_back(PairTerm(column, chars[i], chars[i + 1]));
    }
  }
  std::sort(terms.begin(), terms.end());
  terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
  *exact = DecidingTerm(column, pattern);
  *exact_term = !exact->empty();
  if (terms.empty()) return within ? *within : snapshot_.docids;
  std::vector<std::pair<Xapian::doccount, std::string>> ordered;
  for (const std::string& t : terms) ordered.emplace_back(TermFreq(t), t);
  std::sort(ordered.begin(), ordered.end());
  if (ordered[0].first == 0) return {};
  DocList docs = TermDocs(ordered[0].second, within, nullptr);
  // Every candidate is confirmed against the text, so a term held by nearly every record
  // is left out when reading its postings would cost more than the confirmations it
  // could spare (counted as if the terms were independent).
  const double records = static_cast<double>(snapshot_.size()) + 1;
  for (std::size_t i = 1; i < ordered.size() && !docs.empty(); ++i) {
    double share = std::min(1.0, ordered[i].first / records);
    double spared = static_cast<double>(docs.size()) * (1 - share) * kConfirmCost;
    double reading = std::min(static_cast<double>(ordered[i].first) * kPostingCost,
                              static_cast<double>(docs.size()) * kSkipCost);
    if (spared < reading) continue;
    std::size_t before = docs.size();
    docs = TermDocs(ordered[i].second, &docs, nullptr);
    // A term that spared almost nothing says the pairs go together (as those of one word
    // do): the commoner ones left would spare no more.
    if (docs.size() * 100 > before * 99) break;
  }
  return docs;
}

// The byte in `keyword` of its character with the fewest occurrences in the column.
std::size_t Evaluator::RarestChar(int column, std::string_view keyword) const {
  std::size_t best_at = 0, at = 0;
  Xapian::termcount best = std::numeric_limits<Xapian::termcount>::max();
  for (std::string_view ch : SplitChars(keyword)) {
    Xapian::termcount occurrences = db_.get_collection_freq(CharTerm(column, ch));
    if (occurrences < best) {
      best = occurrences;
      best_at = at;
    }
    at += ch.size();
  }
  return best_at;
}

std::size_t Evaluator::CountInText(int column, const Pattern& pattern, Xapian::docid docid, std::size_t limit) const {
  // How the pattern is counted, worked out once for the run of records it is counted in.
  if (probe_.pattern != &pattern || probe_.column != column) {
    probe_.pattern = &pattern;
    probe_.column = column;
    probe_.by_positions = pattern.pieces.size() == 1 && PositionsCanCount(pattern.pieces[0]);
    probe_.walk = probe_.by_positions ? RarestChar(column, pattern.pieces[0]) : 0;
  }
  RecordView record = snapshot_.Record(docid);
  std::string_view text = record.Field(column);
  std::string_view positions = probe_.by_positions ? snapshot_.Positions(record, column) : std::string_view();
  if (positions.empty()) return CountOccurrences(pattern, text, true, limit);
  return CountWithPositions(text, positions, pattern.pieces[0], limit, probe_.walk);
}

DocList Evaluator::EvalText(CompiledNode& node, const DocList* within) {
  DocList docs;
  std::vector<std::uint32_t> counts;
  bool keep = score_ && node.scored;
  node.hits.clear();
  node.frequencies.clear();
  if (keep) {
    node.examined_all = within == nullptr;
    node.examined = within ? *within : DocList();
  }
  std::size_t limit = count_keys_ && node.positive ? std::numeric_limits<std::size_t>::max() : 1;
  for (const Pattern& p : node.patterns) {
    DocList found;
    std::vector<std::uint32_t> found_counts;
    std::size_t frequency = kUnknownFrequency;
    std::string term = DecidingTerm(node.column, p);
    if (p.pieces.empty()) {
      // An empty keyword matches every record.
      found = within ? *within : snapshot_.docids;
      found_counts.assign(found.size(), 0);
    } else if (!term.empty()) {
      found = TermDocs(term, within, &found_counts);
    } else {
      // Relevance needs the records of the whole table holding the keyword: unless the
      // snapshot knows them, the whole table's candidates are confirmed in this pass,
      // those outside `within` only for whether they hold it.
      std::string key = keep ? FrequencyKey(node.column, p) : std::string();
      bool whole = keep && within && !snapshot_.KnownFrequency(key, &frequency);
      bool exact_term = false;
      std::string unused;
      DocList candidates = Candidates(node.column, p, whole ? nullptr : within, &exact_term, &unused);
      std::size_t outside = 0, w = 0;
      for (Xapian::docid d : candidates) {
        if (whole) {
          while (w < within->size() && (*within)[w] < d) ++w;
          if (w == within->size() || (*within)[w] != d) {
            outside += CountInText(node.column, p, d, 1) > 0;
            continue;
          }
        }
        std::size_t n = CountInText(node.column, p, d, limit);
        if (n) {
          found.push_back(d);
          found_counts.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(n, 0xFFFFFFFFu)));
        }
      }
      if (keep && (whole || !within)) {
        frequency = found.size() + outside;
        snapshot_.RememberFrequency(key, frequency);
      }
    }
    if (keep) {
      node.hits.push_back({found, found_counts});
      node.frequencies.push_back(frequency);
    }
    if (docs.empty()) {
      docs.swap(found);
      counts.swap(found_counts);
    } else {
      Merge(&docs, &counts, found, found_counts);
    }
  }
  node.matched = docs;
  node.counts = std::move(counts);
  node.evaluated = true;
  return docs;
}

void Evaluator::PlanDates(CompiledNode& node) {
  using Mode = CompiledNode::Mode;
  for (auto& c : node.children) PlanDates(*c);
  if (node.mode != Mode::kDateRange && node.mode != Mode::kDateCompare) return;
  if (date_terms_ < 0) date_terms_ = DateTermsCover(db_) ? 1 : 0;
  if (!date_terms_) return;
  node.by_terms = true;
  node.date_terms = DateRangeTerms(db_, node.column, node.spans);
  node.selects = 0;
  for (const DateTermPart& part : node.date_terms) node.selects += part.records;
}

// The records of a date condition read from its year, quarter and month terms; those of a term
// the condition covers only in part are checked against their date.
DocList Evaluator::DateTermDocs(const CompiledNode& node, const DocList* within) const {
  // Each record holds one term of each period: the parts never share a record, and
  // their lists (each ascending) are merged pairwise.
  std::vector<DocList> lists;
  for (const DateTermPart& part : node.date_terms) {
    DocList found = TermDocs(part.term, within, nullptr);
    if (!part.whole) {
      std::size_t kept = 0;
      for (Xapian::docid d : found) {
        DateRange r;
        if (ParseDate(snapshot_.Field(d, node.column), &r) && InSpans(r.first, node.spans)) found[kept++] = d;
      }
      found.resize(kept);
    }
    if (!found.empty()) lists.push_back(std::move(found));
  }
  while (lists.size() > 1) {
    std::vector<DocList> merged;
    for (std::size_t i = 0; i + 1 < lists.size(); i += 2) {
      DocList both(lists[i].size() + lists[i + 1].size());
      std::merge(lists[i].begin(), lists[i].end(), lists[i + 1].begin(), lists[i + 1].end(), both.begin());
      merged.push_back(std::move(both));
    }
    if (lists.size() % 2) merged.push_back(std::move(lists.back()));
    lists.swap(merged);
  }
  return lists.empty() ? DocList() : std::move(lists[0]);
}

DocList Evaluator::EvalChar(CompiledNode& node, const DocList* within) {
  DocList docs;
  for (const Pattern& p : node.patterns) {
    DocList found;
    if (!p.wildcard && p.literal.empty()) {
      found = Scan(within, [&](Xapian::docid d) { return snapshot_.Field(d, node.column).empty(); });
    } else if (!p.wildcard && p.literal.size() <= kMaxExactBytes) {
      found = TermDocs(ExactTerm(node.column, p.literal), within, nullptr);
    } else {
      bool exact_term;
      std::string term;
      DocList candidates = Candidates(node.column, p, within, &exact_term, &term);
      for (Xapian::docid d : candidates) {
        if (MatchWhole(p, text::FoldCase(snapshot_.Field(d, node.column)))) found.push_back(d);
      }
    }
    DocList merged;
    std::set_union(docs.begin(), docs.end(), found.begin(), found.end(), std::back_inserter(merged));
    docs.swap(merged);
  }
  return docs;
}

DocList Evaluator::EvalCondition(CompiledNode& node, const DocList* within) {
  using Mode = CompiledNode::Mode;
  int c = node.column;
  switch (node.mode) {
    case Mode::kText:
      return EvalText(node, within);
    case Mode::kChar:
      return EvalChar(node, within);
    case Mode::kEmpty:
      return Scan(within, [&](Xapian::docid d) { return snapshot_.Field(d, c).empty(); });
    case Mode::kCharCompare:
      return Scan(within, [&](Xapian::docid d) {
        std::string_view v = snapshot_.Field(d, c);
        if (v.empty()) return false;
        int cmp = text::FoldCase(v).compare(node.literal);
        switch (node.op) {
          case CompareOp::kLt: return cmp < 0;
          case CompareOp::kLe: return cmp <= 0;
          case CompareOp::kGt: return cmp > 0;
          default: return cmp >= 0;
        }
      });
    case Mode::kNumberEq: {
      DocList docs;
      for (const std::string& n : node.numbers) {
        DocList found = TermDocs(ExactTerm(c, n), within, nullptr), merged;
        std::set_union(docs.begin(), docs.end(), found.begin(), found.end(), std::back_inserter(merged));
        docs.swap(merged);
      }
      return docs;
    }
    case Mode::kNumberCompare: {
      const auto& values = snapshot_.Numbers(c);
      double b = node.bound;
      return Scan(within, [&](Xapian::docid d) {
        double v = values[d];
        if (std::isnan(v)) return false;
        switch (node.op) {
          case CompareOp::kLt: return v < b;
          case CompareOp::kLe: return v <= b;
          case CompareOp::kGt: return v > b;
          default: return v >= b;
        }
      });
    }
    case Mode::kDateRange:
    case Mode::kDateCompare: {
      // From the index unless the records examined are not many more than those the range
      // holds: a step of the scan costs a fraction of reading a posting.
      if (node.by_terms && (!within || within->size() > kScanStepsPerPosting * node.selects)) {
        return DateTermDocs(node, within);
      }
      const auto& values = snapshot_.Dates(c);
      return Scan(within, [&](Xapian::docid d) { return InSpans(values[d], node.spans); });
    }
    case Mode::kStoredPattern:
      return Scan(within, [&](Xapian::docid d) {
        std::string_view v = snapshot_.Field(d, c);
        for (const Pattern& p : node.patterns) {
          if (MatchWhole(p, v)) return true;
        }
        return false;
      });
    default:
      return {};
  }
}

double Evaluator::Estimate(const CompiledNode& node) const {
  using Mode = CompiledNode::Mode;
  double n = static_cast<double>(snapshot_.size()) + 1;
  switch (node.mode) {
    case Mode::kAnd: {
      double best = n * 10;
      for (const auto& c : node.children) best = std::min(best, Estimate(*c));
      return best;
    }
    case Mode::kOr:
    case Mode::kNot: {
      double sum = 0;
      for (const auto& c : node.children) sum += Estimate(*c);
      return node.mode == Mode::kNot ? Estimate(*node.children[0]) + 1 : sum;
    }
    case Mode::kAll:
      return n * 2;
    case Mode::kNothing:
      return node.negate ? n * 2 : 0;
    case Mode::kText:
    case Mode::kChar: {
      if (node.negate) return n * 3;
      double sum = 0;
      for (const Pattern& p : node.patterns) {
        double best = n;
        bool confirm = p.pieces.size() != 1 || SplitChars(p.pieces[0]).size() > 2 || node.mode == Mode::kChar;
        for (const std::string& piece : p.pieces) {
          std::vector<std::string_view> chars = SplitChars(piece);
          if (chars.size() == 1) {
            best = std::min(best, double(TermFreq(CharTerm(node.column, chars[0]))));
          } else {
            for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
              best = std::min(best, double(TermFreq(PairTerm(node.column, chars[i], chars[i + 1]))));
            }
          }
        }
        if (node.mode == Mode::kChar && !p.wildcard) confirm = false;
        sum += confirm ? best * 20 : best;
      }
      return sum;
    }
    case Mode::kNumberEq:
      return node.negate ? n * 3 : 1;
    case Mode::kDateRange:
    case Mode::kDateCompare:
      return node.negate || !node.by_terms ? n * 5 : node.selects + 1;
    default:
      return n * 5;
  }
}

DocList Evaluator::Eval(CompiledNode& node, const DocList* within) {
  using Mode = CompiledNode::Mode;
  switch (node.mode) {
    case Mode::kAll:
      return within ? *within : snapshot_.docids;
    case Mode::kAnd: {
      std::vector<std::pair<double, CompiledNode*>> order;
      for (auto& c : node.children) order.emplace_back(Estimate(*c), c.get());
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      DocList result = Eval(*order[0].second, within);
      for (std::size_t i = 1; i < order.size() && !result.empty(); ++i) result = Eval(*order[i].second, &result);
      return result;
    }
    case Mode::kOr: {
      DocList result;
      for (auto& c : node.children) {
        DocList part = Eval(*c, within), merged;
        std::set_union(result.begin(), result.end(), part.begin(), part.end(), std::back_inserter(merged));
        result.swap(merged);
      }
      return result;
    }
    case Mode::kNot: {
      DocList left = Eval(*node.children[0], within);
      if (left.empty()) return left;
      DocList right = Eval(*node.children[1], &left);
      return Subtract(left, right);
    }
    case Mode::kNothing:
      return node.negate ? (within ? *within : snapshot_.docids) : DocList();
    default:
      break;
  }
  if (!node.negate) {
    DocList docs = EvalCondition(node, within);
    if (node.mode != Mode::kText) {
      node.matched = docs;
      node.evaluated = true;
    }
    return docs;
  }
  DocList matching = EvalCondition(node, within);
  return Subtract(within ? *within : snapshot_.docids, matching);
}

void Evaluator::Collect(const CompiledNode& node, std::vector<const CompiledNode*>* out) const {
  for (const auto& c : node.children) Collect(*c, out);
  if (node.positive && node.evaluated &&
      (node.mode == CompiledNode::Mode::kText || node.mode == CompiledNode::Mode::kChar)) {
    out->push_back(&node);
  }
}

std::uint64_t Evaluator::CountKeys(const DocList& docs) const {
  if (!root_) return 0;
  std::vector<const CompiledNode*> leaves;
  Collect(*root_, &leaves);
  std::uint64_t total = 0;
  for (const CompiledNode* leaf : leaves) {
    std::size_t i = 0;
    for (Xapian::docid d : docs) {
      while (i < leaf->matched.size() && leaf->matched[i] < d) ++i;
      if (i == leaf->matched.size()) break;
      if (leaf->matched[i] == d) total += leaf->mode == CompiledNode::Mode::kText ? leaf->counts[i] : 1;
    }
  }
  return total;
}

// Occurrences of the leaf's k-th keyword in each of `docs`: from its evaluation where that
// examined the record, counted now elsewhere (a record found by another branch of an 'or').
std::vector<std::uint32_t> Evaluator::KeywordCounts(const CompiledNode& leaf, std::size_t k,
                                                    const DocList& docs) const {
  std::vector<std::uint32_t> tf(docs.size(), 0);
  DocList unknown;
  std::vector<std::size_t> unknown_at;
  const KeywordHits* hits = k < leaf.hits.size() ? &leaf.hits[k] : nullptr;
  std::size_t h = 0, e = 0;
  for (std::size_t i = 0; i < docs.size(); ++i) {
    Xapian::docid d = docs[i];
    if (hits) {
      while (h < hits->docs.size() && hits->docs[h] < d) ++h;
      if (h < hits->docs.size() && hits->docs[h] == d) {
        tf[i] = hits->counts[h];
        continue;
      }
      if (leaf.examined_all) continue;
      while (e < leaf.examined.size() && leaf.examined[e] < d) ++e;
      if (e < leaf.examined.size() && leaf.examined[e] == d) continue;
    }
    unknown.push_back(d);
    unknown_at.push_back(i);
  }
  if (unknown.empty()) return tf;
  const Pattern& p = leaf.patterns[k];
  std::string term = DecidingTerm(leaf.column, p);
  if (!term.empty()) {
    std::vector<std::uint32_t> wdf;
    DocList found = TermDocs(term, &unknown, &wdf);
    for (std::size_t u = 0, j = 0; u < unknown.size() && j < found.size(); ++u) {
      if (unknown[u] == found[j]) tf[unknown_at[u]] = wdf[j++];
    }
  } else {
    for (std::size_t u = 0; u < unknown.size(); ++u) {
      std::size_t n = CountInText(leaf.column, p, unknown[u], std::numeric_limits<std::size_t>::max());
      tf[unknown_at[u]] = static_cast<std::uint32_t>(std::min<std::size_t>(n, 0xFFFFFFFFu));
    }
  }
  return tf;
}

// The records of the whole table whose field holds the leaf's k-th keyword: the term's
// frequency, or as the evaluation or the snapshot found it, or every candidate of the
// index confirmed against the text.
std::size_t Evaluator::KeywordFrequency(const CompiledNode& leaf, std::size_t k) const {
  const Pattern& p = leaf.patterns[k];
  std::string term = DecidingTerm(leaf.column, p);
  if (!term.empty()) return TermFreq(term);
  if (k < leaf.frequencies.size() && leaf.frequencies[k] != kUnknownFrequency) return leaf.frequencies[k];
  std::string key = FrequencyKey(leaf.column, p);
  std::size_t df = 0;
  if (snapshot_.KnownFrequency(key, &df)) return df;
  bool exact_term = false;
  std::string unused;
  for (Xapian::docid d : Candidates(leaf.column, p, nullptr, &exact_term, &unused)) {
    df += CountInText(leaf.column, p, d, 1) > 0;
  }
  snapshot_.RememberFrequency(key, df);
  return df;
}

std::vector<double> Evaluator::Scores(const DocList& docs) const {
  std::vector<double> scores(docs.size(), 0.0);
  if (!root_ || docs.empty()) return scores;
  std::vector<const CompiledNode*> leaves;
  CollectScored(*root_, &leaves);
  const double k1 = 1.2, b = 0.75;
  const double n = static_cast<double>(snapshot_.size());
  for (const CompiledNode* leaf : leaves) {
    const TableSnapshot::TextLengths& lengths = snapshot_.Lengths(leaf->column);
    for (std::size_t k = 0; k < leaf->patterns.size(); ++k) {
      if (leaf->patterns[k].pieces.empty()) continue;  // the empty keyword occurs nowhere
      std::vector<std::uint32_t> tf = KeywordCounts(*leaf, k, docs);
      double df = static_cast<double>(KeywordFrequency(*leaf, k));
      double idf = std::log(1 + (n - df + 0.5) / (df + 0.5));
      for (std::size_t i = 0; i < docs.size(); ++i) {
        if (!tf[i]) continue;
        double relative = lengths.average > 0 ? lengths.by_docid[docs[i]] / lengths.average : 1;
        scores[i] += idf * tf[i] * (k1 + 1) / (tf[i] + k1 * (1 - b + b * relative));
      }
    }
  }
  return scores;
}

std::vector<HitKeyword> Evaluator::Keywords() const {
  std::vector<HitKeyword> out;
  if (!root_) return out;
  std::function<void(const CompiledNode&)> walk = [&](const CompiledNode& node) {
    for (const auto& c : node.children) walk(*c);
    if (node.positive && (node.mode == CompiledNode::Mode::kText || node.mode == CompiledNode::Mode::kChar)) {
      out.push_back(HitKeyword{node.column_name, node.mode == CompiledNode::Mode::kText, node.patterns});
    }
  };
  walk(*root_);
  return out;
}

std::uint32_t CountHits(const std::vector<HitKeyword>& keywords, std::string_view column, std::string_view value) {
  std::uint32_t hits = 0;
  std::string folded;
  for (const HitKeyword& k : keywords) {
    if (!text::SameName(k.column, column)) continue;
    if (k.text) {
      for (const Pattern& p : k.patterns) {
        hits += static_cast<std::uint32_t>(CountOccurrences(p, value, true, std::numeric_limits<std::size_t>::max()));
      }
    } else {
      if (folded.empty()) folded = text::FoldCase(value);
      for (const Pattern& p : k.patterns) {
        if (MatchWhole(p, folded)) {
          ++hits;
          break;
        }
      }
    }
  }
  return hits;
}

}  // namespace lawsearch::engine
