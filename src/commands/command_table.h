// The command table: every command a browser can call, with the kinds, names and
// defaults of its arguments, and the handler it runs. A row is one line of
// command_table.cc; the argument kinds come from the handler's own parameter types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::commands {

// How the parameter text reaches a handler.
enum class ArgKind { kText, kInt };

// A typed argument: its name (matched without regard to case) and its default; an
// argument without a default is required.
struct ArgDecl {
  std::string_view name;
  std::optional<std::string_view> fallback;
  ArgKind kind = ArgKind::kText;  // filled from the handler's parameter type
};

constexpr ArgDecl Arg(std::string_view name, std::string_view fallback) { return {name, fallback}; }
constexpr ArgDecl Required(std::string_view name) { return {name, std::nullopt}; }

// A converted argument: `text` for text arguments, `number` for int arguments.
struct ArgValue {
  std::string text;
  std::int32_t number = 0;
};

using Invoker = void (*)(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw,
                         const std::vector<ArgValue>& args);

struct Command {
  std::string_view name;
  bool raw = false;           // the handler takes the raw parameter text
  std::vector<ArgDecl> args;  // typed arguments, in the handler's order
  Invoker invoke = nullptr;
};

// The whole table, built once.
const std::vector<Command>& Commands();

// The row of `table` named `name` (ASCII letters without regard to case), or nullptr.
const Command* FindCommand(const std::vector<Command>& table, std::string_view name);

// ---- row builders ----

namespace detail {

template <typename T>
constexpr ArgKind KindOf() {
  using U = std::remove_cvref_t<T>;
  static_assert(std::is_same_v<U, std::string> || std::is_same_v<U, std::int32_t>,
                "typed arguments are const std::string& or std::int32_t");
  return std::is_same_v<U, std::string> ? ArgKind::kText : ArgKind::kInt;
}

template <typename T>
decltype(auto) Get(const ArgValue& v) {
  if constexpr (std::is_same_v<std::remove_cvref_t<T>, std::string>) {
    return (v.text);
  } else {
    return v.number;
  }
}

template <auto F, typename... A, std::size_t... I>
void CallTyped(frame::SearchExtension& ext, frame::Context& ctx, const std::vector<ArgValue>& args,
               std::index_sequence<I...>) {
  F(ext, ctx, Get<A>(args[I])...);
}

template <auto F, typename Sig>
struct Typed;

template <auto F, typename... A>
struct Typed<F, void (*)(frame::SearchExtension&, frame::Context&, A...)> {
  static constexpr std::size_t kArity = sizeof...(A);
  static void Invoke(frame::SearchExtension& ext, frame::Context& ctx, std::string_view,
                     const std::vector<ArgValue>& args) {
    CallTyped<F, A...>(ext, ctx, args, std::index_sequence_for<A...>{});
  }
  static std::vector<ArgDecl> Kinds(std::vector<ArgDecl> decls) {
    constexpr ArgKind kinds[] = {KindOf<A>()..., ArgKind::kText};
    for (std::size_t i = 0; i < decls.size(); ++i) decls[i].kind = kinds[i];
    return decls;
  }
};

}  // namespace detail

// A command without arguments: void F(SearchExtension&, Context&).
template <void (*F)(frame::SearchExtension&, frame::Context&)>
Command NoArgs(std::string_view name) {
  return {name, false, {},
          [](frame::SearchExtension& ext, frame::Context& ctx, std::string_view, const std::vector<ArgValue>&) {
            F(ext, ctx);
          }};
}

// A raw command: void F(SearchExtension&, Context&, std::string_view raw).
template <void (*F)(frame::SearchExtension&, frame::Context&, std::string_view)>
Command Raw(std::string_view name) {
  return {name, true, {},
          [](frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw, const std::vector<ArgValue>&) {
            F(ext, ctx, raw);
          }};
}

// A typed command: one ArgDecl per handler parameter after the context, in order.
template <auto F, typename... Decls>
Command Typed(std::string_view name, Decls... decls) {
  using T = detail::Typed<F, decltype(F)>;
  static_assert(sizeof...(Decls) == T::kArity, "one ArgDecl per typed argument");
  return {name, false, T::Kinds({decls...}), &T::Invoke};
}

}  // namespace lawsearch::commands
