#include "engine/evaluator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/char_positions.h"
#include "engine/date_value.h"
#include "engine/terms.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {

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
  std::vector<DateRange> dates;      // kDateRange
  DateRange date;                    // kDateCompare
  // Filled by evaluation: the records matching the condition itself (before negation)
  // among those examined, with keyword counts for text conditions.
  DocList matched;
  std::vector<std::uint32_t> counts;
  bool evaluated = false;
};

namespace {

DocList Intersect(const DocList& a, const DocList& b) {
  DocList out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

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

}  // namespace

Evaluator::Evaluator(const TableSnapshot& snapshot, Xapian::Database& db, const SynonymMap* synonyms, bool count_keys)
    : snapshot_(snapshot), db_(db), synonyms_(synonyms), count_keys_(count_keys) {}
Evaluator::~Evaluator() = default;

bool Evaluator::Compile(const ExprNode& root, std::string_view text, std::string* error, std::string* missing) {
  error->clear();
  missing->clear();
  root_ = CompileNode(root, true, text, error, missing);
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
    out->date = r;
  }
  out->mode = compare ? Mode::kDateCompare : Mode::kDateRange;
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
  if (within && within->size() * 8 < db_.get_termfreq(term)) {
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

// The records holding every character pair (or single character) of the pattern's
// pieces. *exact_term is set when the one term decides the match by itself.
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
  *exact_term = pattern.pieces.size() == 1 && SplitChars(pattern.pieces[0]).size() <= 2;
  if (*exact_term) *exact = terms[0];
  if (terms.empty()) return within ? *within : snapshot_.docids;
  std::vector<std::pair<Xapian::doccount, std::string>> ordered;
  for (const std::string& t : terms) ordered.emplace_back(db_.get_termfreq(t), t);
  std::sort(ordered.begin(), ordered.end());
  if (ordered[0].first == 0) return {};
  DocList docs = TermDocs(ordered[0].second, within, nullptr);
  for (std::size_t i = 1; i < ordered.size() && !docs.empty(); ++i) docs = TermDocs(ordered[i].second, &docs, nullptr);
  return docs;
}

DocList Evaluator::EvalText(CompiledNode& node, const DocList* within) {
  DocList docs;
  std::vector<std::uint32_t> counts;
  for (const Pattern& p : node.patterns) {
    DocList found;
    std::vector<std::uint32_t> found_counts;
    if (p.pieces.empty()) {
      // An empty keyword matches every record.
      found = within ? *within : snapshot_.docids;
      found_counts.assign(found.size(), 0);
    } else {
      bool exact_term = false;
      std::string term;
      DocList candidates = Candidates(node.column, p, within, &exact_term, &term);
      if (exact_term) {
        found = TermDocs(term, within, &found_counts);
      } else {
        std::size_t limit = count_keys_ && node.positive ? std::numeric_limits<std::size_t>::max() : 1;
        bool by_positions = p.pieces.size() == 1 && PositionsCanCount(p.pieces[0]);
        for (Xapian::docid d : candidates) {
          std::string_view text = snapshot_.Field(d, node.column);
          std::string_view positions = by_positions ? snapshot_.Positions(d, node.column) : std::string_view();
          std::size_t n = positions.empty() ? CountOccurrences(p, text, true, limit)
                                            : CountWithPositions(text, positions, p.pieces[0], limit);
          if (n) {
            found.push_back(d);
            found_counts.push_back(static_cast<std::uint32_t>(n));
          }
        }
      }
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
      const std::vector<double>& values = snapshot_.Numbers(c);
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
    case Mode::kDateRange: {
      const std::vector<std::uint32_t>& values = snapshot_.Dates(c);
      return Scan(within, [&](Xapian::docid d) {
        std::uint32_t v = values[d];
        if (!v) return false;
        for (const DateRange& r : node.dates) {
          if (v >= r.first && v <= r.last) return true;
        }
        return false;
      });
    }
    case Mode::kDateCompare: {
      const std::vector<std::uint32_t>& values = snapshot_.Dates(c);
      DateRange r = node.date;
      return Scan(within, [&](Xapian::docid d) {
        std::uint32_t v = values[d];
        if (!v) return false;
        switch (node.op) {
          case CompareOp::kLt: return v < r.first;
          case CompareOp::kLe: return v <= r.last;
          case CompareOp::kGt: return v > r.last;
          default: return v >= r.first;
        }
      });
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
            best = std::min(best, double(db_.get_termfreq(CharTerm(node.column, chars[0]))));
          } else {
            for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
              best = std::min(best, double(db_.get_termfreq(PairTerm(node.column, chars[i], chars[i + 1]))));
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

std::vector<double> Evaluator::Scores(const DocList& docs) const {
  std::vector<double> scores(docs.size(), 0.0);
  if (!root_) return scores;
  std::vector<const CompiledNode*> leaves;
  Collect(*root_, &leaves);
  const double k1 = 1.2, b = 0.75;
  double n = static_cast<double>(snapshot_.size());
  for (const CompiledNode* leaf : leaves) {
    if (leaf->mode != CompiledNode::Mode::kText) continue;
    double df = static_cast<double>(leaf->matched.size());
    double idf = std::log(1 + (n - df + 0.5) / (df + 0.5));
    std::size_t i = 0;
    for (std::size_t k = 0; k < docs.size(); ++k) {
      Xapian::docid d = docs[k];
      while (i < leaf->matched.size() && leaf->matched[i] < d) ++i;
      if (i == leaf->matched.size()) break;
      if (leaf->matched[i] != d) continue;
      double tf = leaf->counts[i];
      double len = static_cast<double>(snapshot_.Record(d).size()) / snapshot_.average_length;
      scores[k] += idf * tf * (k1 + 1) / (tf + k1 * (1 - b + b * len));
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
