/*
 * Turns query text into a tree of ExprNode in two passes: Tokenize cuts the whole text into words
 * and parentheses, then Parser walks them by recursive descent with one token of look-ahead.
 * Expression calls OrGroup, which calls Operand, and Operand goes through Group back to Expression
 * for what stands in parentheses. A null node means failure and is handed up unchanged, while the
 * first reason recorded stays in the error text. Operands must be read left to right, because the
 * parser remembers the last column named and gives it to values without one. EscapeValue is the
 * counterpart for callers that build such text.
 */
#include "engine/expression.h"

#include <vector>

#include "engine/schema.h"
#include "text/ascii_case.h"
#include "text/gbk.h"

namespace lawsearch::engine {
namespace {

// `text` keeps its backslashes and quotes, so position + text.size() is the byte just after the
// word; Operand relies on this to see whether a parenthesis touches it.
struct Token {
  enum class Type { kOpen, kClose, kWord, kEnd };
  Type type = Type::kEnd;
  std::string text;
  std::size_t position = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits the text into parentheses and words. A word runs to an unescaped space or
// parenthesis; inside single quotes that open a value or an alternative, spaces and
// parentheses belong to the word. *open_quote is the position of a quote that the text
// never closes (npos when every one is closed).
std::vector<Token> Tokenize(std::string_view text, std::size_t* open_quote) {
  *open_quote = std::string_view::npos;
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '(' || c == ')') {
      tokens.push_back({c == '(' ? Token::Type::kOpen : Token::Type::kClose, std::string(1, c), i});
      ++i;
      continue;
    }
    Token word{Token::Type::kWord, {}, i};
    bool quoted = false;
    std::size_t quote_at = 0;
    // 0 at the start of a word; 'x' stands for an escaped or multi-byte character, after which a
    // quote cannot open.
    char previous = 0;
    while (i < text.size()) {
      char d = text[i];
      if (!quoted && (IsSpace(d) || d == '(' || d == ')')) break;
      // The escaped character is copied with its backslash and skips the quote test below. A
      // backslash that ends the text has nothing to escape and is kept as an ordinary character.
      if (d == '\\' && i + 1 < text.size()) {
        std::size_t n = 1 + text::CharLength(text, i + 1);
        word.text.append(text.substr(i, n));
        i += n;
        previous = 'x';
        continue;
      }
      if (d == '\'') {
        if (quoted) {
          // In a='x y' the quote follows '=', so the space stays in the word. In a=x'y z it
          // follows x, opens nothing, and the word ends at the space.
          quoted = false;
        } else if (previous == 0 || previous == '=' || previous == '<' || previous == '>' || previous == ',') {
          quoted = true;
          quote_at = i;
        }
      }
      std::size_t n = text::CharLength(text, i);
      word.text.append(text.substr(i, n));
      previous = n == 1 ? d : 'x';
      i += n;
    }
    // The loop can leave a quote open only by running out of text, so this concerns the last word
    // alone.
    if (quoted) *open_quote = quote_at;
    tokens.push_back(std::move(word));
  }
  // The end token lets Peek go without a bounds check: Next is called only on a token already seen
  // to be of another type.
  tokens.push_back({Token::Type::kEnd, {}, text.size()});
  return tokens;
}

// Since the token keeps its signs, \and or a quoted 'and' is a value and not an operator.
bool IsOperatorWord(const Token& t, std::string_view word) {
  return t.type == Token::Type::kWord && text::SameName(t.text, word);
}

class Parser {
 public:
  Parser(std::string_view text, std::string* error)
      : text_(text), error_(error), tokens_(Tokenize(text, &open_quote_)) {}

  std::unique_ptr<ExprNode> Parse() {
    // A quote left open would take the rest of the text, conditions and all, into one value.
    if (open_quote_ != std::string_view::npos) return Fail(open_quote_, "缺少右引号");
    if (tokens_.size() == 1) return std::make_unique<ExprNode>();
    auto node = Expression(0);
    if (!node) return nullptr;
    if (Peek().type == Token::Type::kClose) return Fail(Peek().position, "多余的右括号");
    if (Peek().type != Token::Type::kEnd) return Fail(Peek().position, "无法识别的内容");
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  const Token& Next() { return tokens_[pos_++]; }

  // The first failure is the one nearest the cause, so later ones do not overwrite it; this needs
  // *error to be empty at the start.
  std::unique_ptr<ExprNode> Fail(std::size_t position, std::string_view reason) {
    if (error_->empty()) *error_ = ExpressionError(text_, position, reason);
    return nullptr;
  }

  static bool StartsOperand(const Token& t) {
    if (t.type == Token::Type::kOpen) return true;
    return t.type == Token::Type::kWord && !text::SameName(t.text, "and") && !text::SameName(t.text, "or") &&
           !text::SameName(t.text, "not");
  }

  std::unique_ptr<ExprNode> Binary(ExprNode::Kind kind, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r) {
    auto n = std::make_unique<ExprNode>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  // Builds a left-leaning tree: a=1 or b=2 and c=3 not d=4 becomes (((a or b) and c) not d). A
  // leading 'not' subtracts from a default node, which is kAll. It returns at a closing
  // parenthesis or the end and leaves that token to the caller.
  std::unique_ptr<ExprNode> Expression(int depth) {
    std::unique_ptr<ExprNode> left;
    if (IsOperatorWord(Peek(), "not")) {
      Next();
      auto right = OrGroup(depth);
      if (!right) return nullptr;
      left = Binary(ExprNode::Kind::kNot, std::make_unique<ExprNode>(), std::move(right));
    } else {
      left = OrGroup(depth);
      if (!left) return nullptr;
    }
    for (;;) {
      const Token& t = Peek();
      ExprNode::Kind kind;
      if (IsOperatorWord(t, "and")) {
        kind = ExprNode::Kind::kAnd;
        Next();
      } else if (IsOperatorWord(t, "not")) {
        kind = ExprNode::Kind::kNot;
        Next();
      } else if (StartsOperand(t)) {
        // No token is consumed here, as this one is already the start of the right operand.
        kind = ExprNode::Kind::kAnd;  // operands side by side
      } else {
        return left;
      }
      auto right = OrGroup(depth);
      if (!right) return nullptr;
      left = Binary(kind, std::move(left), std::move(right));
    }
  }

  std::unique_ptr<ExprNode> OrGroup(int depth) {
    auto left = Operand(depth);
    if (!left) return nullptr;
    while (IsOperatorWord(Peek(), "or")) {
      Next();
      auto right = Operand(depth);
      if (!right) return nullptr;
      left = Binary(ExprNode::Kind::kOr, std::move(left), std::move(right));
    }
    return left;
  }

  std::unique_ptr<ExprNode> Group(int depth) {
    const Token& open = Next();
    // Parentheses and 'not' operands draw on the same depth, which bounds the recursion. The
    // outermost group tests 1, so 100 nested groups pass and the next one fails.
    if (depth + 1 > kMaxExpressionDepth) return Fail(open.position, "括号嵌套超过100层");
    if (Peek().type == Token::Type::kClose) return Fail(Peek().position, "括号内缺少检索条件");
    auto inner = Expression(depth + 1);
    if (!inner) return nullptr;
    if (Peek().type != Token::Type::kClose) return Fail(Peek().position, "缺少右括号");
    Next();
    return inner;
  }

  std::unique_ptr<ExprNode> Operand(int depth) {
    const Token& t = Peek();
    if (depth > kMaxExpressionDepth) return Fail(t.position, "表达式嵌套超过100层");
    if (t.type == Token::Type::kOpen) return Group(depth);
    if (t.type == Token::Type::kClose) return Fail(t.position, "缺少检索条件");
    if (t.type == Token::Type::kEnd) return Fail(t.position, "表达式不完整，缺少检索条件");
    // This 'not' takes a single operand: a=1 and not b=2 or c=3 reads as a and ((not b) or c).
    // Without the 'and', Expression handles it and the result is a and not (b or c).
    if (IsOperatorWord(t, "not")) {
      // "and not B", "or not B": every record except B.
      Next();
      auto inner = Operand(depth + 1);
      if (!inner) return nullptr;
      return Binary(ExprNode::Kind::kNot, std::make_unique<ExprNode>(), std::move(inner));
    }
    if (!StartsOperand(t)) return Fail(t.position, "运算符 " + t.text + " 前后缺少检索条件");
    Token word = Next();
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprNode::Kind::kCondition;
    node->position = word.position;
    std::size_t op_at = FindOperator(word.text);
    if (op_at == std::string::npos) {
      // A bare value is compared with '=' whatever operator came before: x!=a b means x!=a and
      // x=b.
      if (last_column_.empty()) return Fail(word.position, "检索词 " + word.text + " 前缺少列名");
      node->column = last_column_;
      node->op = CompareOp::kEq;
      node->value = word.text;
      return node;
    }
    if (op_at == 0) return Fail(word.position, "缺少列名");
    node->column = word.text.substr(0, op_at);
    std::size_t op_len = 1;
    char c = word.text[op_at];
    char d = op_at + 1 < word.text.size() ? word.text[op_at + 1] : 0;
    // FindOperator reports '!' only when '=' follows, so the length of 2 needs no check.
    if (c == '!') {
      node->op = CompareOp::kNe;
      op_len = 2;
    } else if (c == '=') {
      node->op = CompareOp::kEq;
    } else if (c == '<') {
      node->op = d == '=' ? CompareOp::kLe : CompareOp::kLt;
      op_len = d == '=' ? 2 : 1;
    } else {
      node->op = d == '=' ? CompareOp::kGe : CompareOp::kGt;
      op_len = d == '=' ? 2 : 1;
    }
    node->value = word.text.substr(op_at + op_len);
    // Set before the group below is parsed, so that its bare values find the column. A column
    // named inside the group replaces it for what follows: in a=(b c=d) e, the e belongs to c.
    last_column_ = node->column;
    // The parenthesis must touch the operator. In "a= (b)" the condition on a has an empty value,
    // and the group is a separate operand joined by 'and'.
    if (node->value.empty() && Peek().type == Token::Type::kOpen && Peek().position == word.position + word.text.size()) {
      // column op (expression): the values inside belong to the column.
      std::size_t position = Peek().position;
      if (node->op != CompareOp::kEq && node->op != CompareOp::kNe) {
        return Fail(position, "比较运算符后不能跟括号表达式");
      }
      // The node built so far is dropped; only its column lives on. Thus a!=(b or c) becomes every
      // record except (a=b or a=c).
      bool negate = node->op == CompareOp::kNe;
      auto inner = Group(depth);
      if (!inner) return nullptr;
      if (negate) return Binary(ExprNode::Kind::kNot, std::make_unique<ExprNode>(), std::move(inner));
      return inner;
    }
    return node;
  }

  // The first unescaped comparison operator of a word, npos when there is none.
  static std::size_t FindOperator(const std::string& w) {
    for (std::size_t i = 0; i < w.size();) {
      char c = w[i];
      if (c == '\\') {
        i += 1 + (i + 1 < w.size() ? text::CharLength(w, i + 1) : 0);
        continue;
      }
      // A quote before any operator makes the whole word a value, so 'a=b' in quotes names no
      // column.
      if (c == '\'') return std::string::npos;
      if (c == '=' || c == '<' || c == '>') return i;
      if (c == '!' && i + 1 < w.size() && w[i + 1] == '=') return i;
      i += text::CharLength(w, i);
    }
    return std::string::npos;
  }

  std::string_view text_;
  std::string* error_;
  // Must stay declared before tokens_: members are initialized in this order, and Tokenize writes
  // here while tokens_ is being built. The other way round, the default would overwrite its
  // result.
  std::size_t open_quote_ = std::string_view::npos;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::string last_column_;
};

}  // namespace

// Positions are bytes, but the message counts characters: with a two-byte character and a space in
// front, byte 3 is reported as character 3.
std::string ExpressionError(std::string_view text, std::size_t byte_position, std::string_view reason) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < byte_position && i < text.size(); i += text::CharLength(text, i)) ++chars;
  return "检索表达式第" + std::to_string(chars + 1) + "个字符处有误：" + std::string(reason);
}

std::string EscapeValue(std::string_view value, std::string_view keep) {
  static constexpr std::string_view kSigns = " \t\r\n()\\'%,=<>";
  const std::string whole = text::WholeChars(value);
  std::string out;
  out.reserve(whole.size() + whole.size() / 4);
  for (std::size_t i = 0; i < whole.size();) {
    const std::size_t n = text::CharLength(whole, i);
    const char c = whole[i];
    if (n == 1 && kSigns.find(c) != std::string_view::npos && keep.find(c) == std::string_view::npos) {
      out.push_back('\\');
    }
    out.append(whole, i, n);
    i += n;
  }
  return out;
}

// The limit is in bytes and is tested before any token is built. Clearing *error first is what
// lets Fail keep the first reason.
std::unique_ptr<ExprNode> ParseExpression(std::string_view text, std::string* error) {
  error->clear();
  if (text.size() > kMaxExpressionBytes) {
    *error = "检索表达式过长（超过64KB）";
    return nullptr;
  }
  Parser parser(text, error);
  return parser.Parse();
}

}  // namespace lawsearch::engine
