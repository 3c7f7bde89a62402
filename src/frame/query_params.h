// Request parameters: the decoded query of a raw command and its named values.
// Values arrive encoded the way the browser function escape() writes them: "%uXXXX"
// for characters above U+00FF, "%XX" for single bytes (GBK pairs as two such groups).
// Every routine is pure and works on GBK bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::frame {

// The text after the first "?" up to the next "#", with "+" read as a space and then
// percent-decoded. Empty when `url` has no "?". "+" is replaced before decoding, so
// "%2B" stays a plus sign; an encoded "&" or "=" becomes a separator.
std::string DecodeQuery(std::string_view url);

// The decoded query of a raw command: "?" + `raw` through DecodeQuery, or the empty
// text when `raw` is empty.
std::string DecodeRawQuery(std::string_view raw);

// Decodes "%uXXXX" (one UTF-16 unit, converted to GBK; unmappable units become "?",
// the code page's default character) and "%XX" (one byte, dropped when 0). A short or
// malformed escape still consumes its 4 or 2 characters; other bytes pass unchanged.
std::string PercentDecode(std::string_view text);

// The value of the first `n` characters of `text` read as hex digits, where any
// character that is not a hex digit counts 0. 0 when `n` is not 2 or 4 or `text` is
// shorter than `n`.
std::uint16_t HexValue(std::string_view text, int n);

// The value after the first "<name>=" in `query`, up to the next "&". The match is
// case-sensitive and may sit inside a longer name ("Db" matches in "SubDb=").
// Empty when absent, when the value is empty, or when `name` or `query` is empty.
std::string GetQueryParam(std::string_view name, std::string_view query);

// As GetQueryParam, but `name` matches only as a whole parameter name: at the start of
// `query` or right after an "&" ("Id" does not match in "PreSelectId=", "Gid" not in
// "CGid="). The first such match counts.
std::string GetWholeQueryParam(std::string_view name, std::string_view query);

}  // namespace lawsearch::frame
