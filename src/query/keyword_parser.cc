#include "query/keyword_parser.h"

#include <array>
#include <utility>
#include <vector>

#include "text/ascii_case.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::query {
namespace {

// The words AND, OR and NOT in any case, typed as words of their own between two other
// words ("合同 AND 违约"), become the signs "*", "|" and "-", as in every search box; in
// lower case they mean the same already. A word at the start or the end stays a word.
std::string TypedOperatorsAsSigns(std::string_view text) {
  struct Word {
    std::size_t at, size;
  };
  std::vector<Word> words;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back({i, end - i});
    i = end;
  }
  std::string out(text);
  for (std::size_t w = 1; w + 1 < words.size(); ++w) {
    std::string_view word = text.substr(words[w].at, words[w].size);
    const char* sign = text::SameName(word, "and") ? "*" : text::SameName(word, "or") ? "|"
                       : text::SameName(word, "not") ? "-" : nullptr;
    if (sign == nullptr) continue;
    // The sign padded with spaces takes the word's bytes, so later offsets hold; spaces
    // go once an operator is present.
    out.replace(words[w].at, words[w].size, std::string(sign) + std::string(words[w].size - 1, ' '));
  }
  return out;
}

// The rewriting pipeline shared by both parsers: the input with every operand between
// a pair of double quotes and every operator and parenthesis outside them. Empty input
// gives empty output.
std::string QuoteOperands(std::string_view input) {
  if (input.empty()) return {};
  const std::string whole = TypedOperatorsAsSigns(text::WholeChars(input));
  input = whole;

  const std::size_t first = input.find_first_not_of(' ');
  std::string_view trimmed;
  if (first != std::string_view::npos) {
    trimmed = input.substr(first, input.find_last_not_of(' ') - first + 1);
  }

  // With operators present spaces separate nothing (合同 or 违约 = 合同or违约); without,
  // a run of spaces is one space, which becomes "and" below.
  std::string text;
  if (HasOperatorToken(trimmed)) {
    for (char c : trimmed) {
      if (c != ' ') text.push_back(c);
    }
  } else {
    for (char c : trimmed) {
      if (c != ' ' || text.empty() || text.back() != ' ') text.push_back(c);
    }
  }
  // Quotes typed by the user are dropped; one pair encloses the whole.
  std::erase(text, '"');
  text.insert(text.begin(), '"');
  text.push_back('"');

  // The order matters: signs become words, words become quoted words, and the quotes
  // around parentheses are moved inside them.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kSteps = {{
      {"&", "*"},
      {"|", "+"},
      {"!", "-"},
      {" ", "*"},
      {"*", "and"},
      {"+", "or"},
      {"-", "not"},
      {"and", "\" and \""},
      {"or", "\" or \""},
      {"not", "\" not \""},
      {"(", "(\""},
      {")", "\")"},
      {"\"(\"", "(\""},
      {"\")\"", "\")"},
  }};
  for (const auto& [from, to] : kSteps) text = text::ReplaceAll(text, from, to);
  return text;
}

// `quoted` (from QuoteOperands) with every operand that `fold` gives other forms for
// turned into the group ("operand" or "form" ...). The operand before one counts as its
// `previous` when only " and " stands between the two.
std::string FoldOperands(const std::string& quoted, const OperandFolder& fold) {
  std::string out;
  std::size_t from = 0;
  std::string_view previous;
  std::size_t previous_end = std::string::npos;
  for (;;) {
    const std::size_t open = quoted.find('"', from);
    if (open == std::string::npos) break;
    const std::size_t close = quoted.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string_view operand = std::string_view(quoted).substr(open + 1, close - open - 1);
    const bool joined = previous_end != std::string::npos &&
                        std::string_view(quoted).substr(previous_end, open - previous_end) == " and ";
    out.append(quoted, from, open - from);
    const std::vector<std::string> forms = operand.empty() ? std::vector<std::string>() : fold(operand, joined ? previous : "");
    if (forms.empty()) {
      out.append(quoted, open, close + 1 - open);
    } else {
      out.append("(\"").append(operand).append("\"");
      for (const std::string& form : forms) out.append(" or \"").append(form).append("\"");
      out.append(")");
    }
    previous = operand;
    previous_end = close + 1;
    from = close + 1;
  }
  out.append(quoted, from);
  return out;
}

std::string Quoted(std::string_view input, const OperandFolder& fold) {
  std::string quoted = QuoteOperands(input);
  return fold ? FoldOperands(quoted, fold) : quoted;
}

}  // namespace

bool HasOperatorToken(std::string_view text) {
  static constexpr std::array<std::string_view, 9> kTokens = {"and", "or", "not", "*", "+",
                                                             "-",   "!",  "&",   "|"};
  if (text.empty()) return false;
  const std::size_t second = text::CharLength(text, 0);
  for (std::string_view token : kTokens) {
    if (text::Find(text, token, second) != std::string_view::npos) return true;
  }
  return false;
}

std::string ParseKeywordExpression(std::string_view column, std::string_view input, const OperandFolder& fold) {
  const std::string quoted = Quoted(input, fold);
  std::string out;
  out.reserve(quoted.size() * 2);
  bool opening = true;
  for (char c : quoted) {
    if (c != '"') {
      out.push_back(c);
    } else if (opening) {
      out.append(column).append("=%");
      opening = false;
    } else {
      out.push_back('%');
      opening = true;
    }
  }
  return out;
}

std::string ParseTextExpression(std::string_view input, const OperandFolder& fold) {
  std::string out = Quoted(input, fold);
  std::erase(out, '"');
  return out;
}

}  // namespace lawsearch::query
