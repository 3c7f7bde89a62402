// The line tests and small text routines of the Word conversion. Every pattern is GBK
// text matched by whole characters; positions and lengths count bytes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lawsearch::exporting {

inline constexpr std::string_view kWideSpace = "　";
inline constexpr std::string_view kSixWideSpaces = "　　　　　　";

// `text` with every occurrence of each pattern removed, pattern by pattern in order.
std::string Without(std::string_view text, std::initializer_list<std::string_view> patterns);

// The end of the line that starts at `pos`: the next line feed after `pos`, or the end.
// Every line but the first begins with its line feed.
std::size_t LineEnd(std::string_view text, std::size_t pos);

// Nothing left after removing full-width spaces, spaces and line feeds.
bool IsEmptyLine(std::string_view line);

// Without line feeds, spaces, full-width spaces, "</div>" and "</p>": shorter than 27
// bytes and holding "年", "月" and "日" each after its first byte.
bool IsDateLine(std::string_view line);

// Without line feeds, spaces, full-width spaces and commas: not empty and part of
// `signers`, the comma-separated phrases of signature lines.
bool IsSignerLine(std::string_view line, std::string_view signers);

// A chapter or article heading: "第" followed within 10 bytes by "章" (or else by "条");
// without "第", holding "目录".
bool IsHeading(std::string_view text);

// Equal to "目录", or holding "第" with a "章" after it: a chapter heading or the table
// of contents, which ends an enacting note.
bool NamesChapter(std::string_view text);

// The bytes of full-width spaces at the start, spaces counted as full-width ones.
std::size_t LeadingIndent(std::string_view text);

// Without ASCII white space and full-width spaces at the start (or the end).
std::string_view TrimLeftWide(std::string_view text);
std::string_view TrimRightWide(std::string_view text);
inline std::string_view TrimWideBoth(std::string_view text) { return TrimRightWide(TrimLeftWide(text)); }

// Runs of full-width spaces reduced to one.
std::string SingleWideSpaces(std::string_view text);

// Runs of line feeds reduced to one.
std::string SingleLineFeeds(std::string_view text);

// `text` with its single-byte letters in lower case.
std::string LowerAscii(std::string_view text);

// `times` copies of the full-width space.
std::string WideSpaces(std::size_t times);

}  // namespace lawsearch::exporting
