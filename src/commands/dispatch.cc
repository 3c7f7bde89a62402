/*
 * Turns a request into a command call and its response. SplitCommand separates the command name
 * from the parameter text, FindCommand picks the row, and ConvertArgs builds the values a typed
 * handler needs; a raw handler gets the text as it came. The handler writes into a Context made
 * for this request, whose response is returned at the end. An unknown name, a missing argument or
 * a malformed number ends in an error page before the handler runs.
 */
#include "commands/dispatch.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "commands/command_table.h"
#include "commands/error_page.h"
#include "frame/html_escape.h"
#include "frame/query_params.h"
#include "text/ascii_case.h"

namespace lawsearch::commands {

namespace {

constexpr std::string_view kCommandParam = "MfcISAPICommand";
constexpr std::string_view kDefaultCommand = "Default";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
// Names echoed in an error page are cut to this many bytes.
constexpr std::size_t kEchoLimit = 200;

// The result has at least one item: empty text gives one empty item, and "a&&b" gives "a", "" and
// "b". The items are views into the caller's text and end with it.
std::vector<std::string_view> SplitItems(std::string_view text) {
  std::vector<std::string_view> items;
  while (true) {
    std::size_t amp = text.find('&');
    items.push_back(text.substr(0, amp));
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return items;
}

// Without a "=", find returns npos and the whole item is the name; ItemValue then gives an empty
// value.
std::string_view ItemName(std::string_view item) { return item.substr(0, item.find('=')); }

std::string_view ItemValue(std::string_view item) {
  std::size_t eq = item.find('=');
  return eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
}

// A form value: "+" is a space, then %XX and %uXXXX escapes.
std::string DecodeText(std::string_view text) {
  // Plus signs are replaced before the escapes are decoded; the other way round, a real plus sent
  // as %2B would turn into a space.
  std::string plus(text);
  for (char& c : plus) {
    if (c == '+') c = ' ';
  }
  return frame::PercentDecode(plus);
}

// Finds the "MfcISAPICommand" item of `text`; on success stores its value and removes
// the item from `text`.
bool TakeCommandItem(std::string* text, std::string* name) {
  std::vector<std::string_view> items = SplitItems(*text);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!text::SameName(ItemName(items[i]), kCommandParam)) continue;
    *name = DecodeText(ItemValue(items[i]));
    // The items are views into `*text`, so the remainder is built in a separate string and moved
    // over it last. "gid=5&MfcISAPICommand=ShowRecordText&x=1" leaves "gid=5&x=1".
    std::string rest;
    bool first = true;
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (j == i) continue;
      // A flag, not `rest.empty()`, decides on the separator, so an empty first item keeps its
      // "&".
      if (!first) rest += '&';
      rest.append(items[j]);
      first = false;
    }
    *text = std::move(rest);
    return true;
  }
  return false;
}

// Takes the first item of `text` as the command when it is one (no "=").
bool TakeFirstItem(std::string* text, std::string* name) {
  // "ShowRecordText&gid=5" gives the command ShowRecordText and leaves "gid=5". Text that starts
  // with "gid=5" is left untouched.
  std::string_view first = std::string_view(*text).substr(0, text->find('&'));
  if (first.empty() || first.find('=') != std::string_view::npos) return false;
  *name = DecodeText(first);
  *text = first.size() < text->size() ? text->substr(first.size() + 1) : std::string();
  return true;
}

bool IsFormPost(const frame::Request& request) {
  // The type is compared as a prefix, so a suffix such as "; charset=GBK" still counts as a form.
  return text::SameName(request.method, "POST") && text::StartsWithName(request.content_type, kFormType);
}

// Decimal with an optional sign, fitting 32 bits; nothing else.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Ten digits are enough for any 32-bit number and keep the 64-bit sum from overflowing. Leading
  // zeros count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The sign is applied before the range check, so -2147483648 is accepted while 2147483648 is
  // not.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The text is cut before it is escaped, so the cut cannot fall inside an HTML entity; the result
// may be longer than the limit.
std::string Echo(std::string_view text) { return frame::EscapeHtml(text.substr(0, kEchoLimit)); }

// Where the error page sends a reader: the search form, or the library list while the
// table has no search form.
std::string_view HomeCommand(const std::vector<Command>& table) {
  return FindCommand(table, "ShowSearchForm") != nullptr ? "ShowSearchForm" : "ShowLibInfo";
}

// Converts the typed arguments of `command` from the parameter text; on failure
// returns the error page.
std::optional<frame::Response> ConvertArgs(const Command& command, std::string_view params,
                                    std::vector<ArgValue>* values, std::string_view home) {
  // SplitItems would turn empty text into one nameless item, so empty parameters are given no
  // items at all.
  std::vector<std::string_view> items = params.empty() ? std::vector<std::string_view>() : SplitItems(params);
  for (const ArgDecl& arg : command.args) {
    std::optional<std::string> text;
    for (std::string_view item : items) {
      // The first item with a matching name wins and later duplicates are ignored.
      if (text::SameName(DecodeText(ItemName(item)), arg.name)) {
        text = DecodeText(ItemValue(item));
        break;
      }
    }
    // Only an absent argument is missing or takes its default; "lib=" counts as given, with an
    // empty value.
    if (!text && !arg.fallback) {
      return ErrorPage(400, "命令 " + Echo(command.name) + " 缺少参数: " + Echo(arg.name), home);
    }
    ArgValue value;
    if (!text) text = std::string(*arg.fallback);
    if (arg.kind == ArgKind::kInt) {
      std::optional<std::int32_t> number = ParseInt(*text);
      if (!number) {
        return ErrorPage(400, "命令 " + Echo(command.name) + " 的参数 " + Echo(arg.name) + " 不是整数", home);
      }
      value.number = *number;
    } else {
      value.text = std::move(*text);
    }
    values->push_back(std::move(value));
  }
  return std::nullopt;
}

}  // namespace

// For a form post the parameters come from the body alone, and what is left of the query is
// dropped. For other requests they are the query without its command item.
CommandCall SplitCommand(const frame::Request& request) {
  CommandCall call;
  if (IsFormPost(request)) {
    std::string query = request.query;
    call.params = request.body;
    // The body's own command item never counts as a parameter.
    std::string body_name;
    bool body_named = TakeCommandItem(&call.params, &body_name);
    // The order sets the priority: a named item in the query, then a bare first item, then the
    // name from the body. Each Take call changes `query` only when it succeeds.
    if (!TakeCommandItem(&query, &call.name) && !TakeFirstItem(&query, &call.name) && body_named) {
      call.name = std::move(body_name);
    }
    return call;
  }
  call.params = request.query;
  if (!TakeCommandItem(&call.params, &call.name)) TakeFirstItem(&call.params, &call.name);
  return call;
}

frame::Response Dispatch(frame::SearchExtension& ext, const frame::Request& request) { return Dispatch(ext, request, Commands()); }

frame::Response Dispatch(frame::SearchExtension& ext, const frame::Request& request, const std::vector<Command>& table) {
  CommandCall call = SplitCommand(request);
  // `name` may point into `call`, and a raw handler is given a view of `call.params`, so `call`
  // has to live until the handler has returned.
  std::string_view name = call.name.empty() ? kDefaultCommand : std::string_view(call.name);
  const Command* command = FindCommand(table, name);
  std::string_view home = HomeCommand(table);
  if (command == nullptr) return ErrorPage(400, "未知的命令: " + Echo(name), home);
  std::vector<ArgValue> args;
  // A raw command declares no arguments, so ConvertArgs passes it through without looking at any
  // item.
  if (std::optional<frame::Response> error = ConvertArgs(*command, call.params, &args, home)) return *error;
  frame::Context ctx(request);
  // When a handler throws a std::exception, whatever it had written to `ctx` is discarded and the
  // reader gets a complete 500 page.
  try {
    command->invoke(ext, ctx, command->raw ? std::string_view(call.params) : std::string_view(), args);
  } catch (const std::exception&) {
    return ErrorPage(500, "命令 " + Echo(command->name) + " 执行出错", home);
  }
  return ctx.TakeResponse();
}

}  // namespace lawsearch::commands
