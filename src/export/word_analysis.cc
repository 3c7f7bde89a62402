#include "export/word_analysis.h"

#include "export/word_text.h"
#include "record/filter_file.h"
#include "text/find.h"

namespace lawsearch::exporting {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kTitleTag = "<p　align='center'>";
constexpr std::string_view kCentredParagraphTag = "<p　class='juzhong'　align=center>";
constexpr std::string_view kCentredDivisionTag = "<div　align=center>";

// Searches of the enacting block stay within the head of the document.
constexpr std::size_t kDateLineStartLimit = 500;
constexpr std::size_t kNoteOpenLimit = 700;
constexpr std::size_t kNoteCloseLimit = 900;
constexpr std::size_t kNoteEndLimit = 1200;
constexpr std::size_t kStrayTagLimit = 100;

// The end of the title area: after the title's "</p>", the empty lines and one line
// in full-width parentheses (a revision note) still belong to the title.
std::size_t TitleAreaEnd(std::string_view text, std::size_t pos, const std::string& filter_path) {
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos + 1);
    if (end == npos) break;
    // Filtering only removes text, so an empty line stays empty: no need to read the filter.
    if (IsEmptyLine(text.substr(pos, end - pos))) {
      pos = end;
      continue;
    }
    std::string line = Without(record::ApplyFilterFile(text.substr(pos, end - pos), filter_path),
                               {"</div>", "</p>", kWideSpace, "\n"});
    if (line.empty()) {
      pos = end;
      continue;
    }
    if (line.starts_with("（") && line.ends_with("）")) pos = end;
    break;
  }
  return pos;
}

// The line feed ending the date line of an enacting order; npos when there is none.
std::size_t DateLineEnd(std::string_view rest) {
  for (std::size_t pos = 0; pos < rest.size() && pos < kDateLineStartLimit;) {
    std::size_t end = LineEnd(rest, pos);
    std::string clean = Without(rest.substr(pos, end - pos), {" ", kWideSpace, "\n"});
    std::size_t y = text::Find(clean, "年"), m = text::Find(clean, "月"), d = text::Find(clean, "日");
    if (clean.size() < 27 && y != npos && y > 0 && m != npos && m > 0 && d != npos && d > 0) {
      return end < rest.size() ? end : npos;
    }
    pos = end;
  }
  return npos;
}

// The text of an element between `open_end` and `close`, without full-width spaces and
// line feeds.
std::string InnerText(std::string_view rest, std::size_t open_end, std::size_t close) {
  return Without(rest.substr(open_end, close - open_end), {kWideSpace, "\n"});
}

// The end of a note in full-width parentheses after the date line at `d`, when it is
// no heading and closes within the head of the document; npos otherwise.
std::size_t ParenthesisedNoteEnd(std::string_view rest, std::size_t d) {
  std::size_t a = text::Find(rest, "（", d);
  if (a == npos || a == 0 || a >= kNoteOpenLimit) return npos;
  std::size_t b = text::Find(rest, "）", a);
  if (b == npos) return npos;
  std::size_t e = b + 2;
  if (e <= a || e >= kNoteCloseLimit || IsHeading(rest.substr(d, e - d))) return npos;
  return e;
}

// What a case of the note makes of the text: a note; nothing, so the next case is
// tried; or a refusal (its element is there but is no note), which ends the search.
enum class NoteCase { kFound, kAbsent, kRefused };

struct NoteEnd {
  NoteCase result = NoteCase::kAbsent;
  std::size_t end = 0;
};

// Centred paragraphs after the date line; the note takes them up to a chapter heading
// or the table of contents, and only those that end within the head of the document.
NoteEnd CentredParagraphsEnd(std::string_view rest, std::size_t d) {
  std::size_t q = rest.find(kCentredParagraphTag, d);
  if (q == npos || q < 1 || q > kNoteCloseLimit - 1) return {};
  std::size_t close = rest.find("</p>", q + kCentredParagraphTag.size());
  if (close == npos) return {NoteCase::kRefused, 0};
  if (close > kNoteEndLimit) return {};
  std::size_t end = close + 4;
  while (true) {
    std::size_t next = rest.find(kCentredParagraphTag, end);
    if (next == npos) break;
    std::size_t open_end = next + kCentredParagraphTag.size();
    std::size_t next_close = rest.find("</p>", open_end);
    if (next_close == npos || next_close > kNoteEndLimit) break;
    if (NamesChapter(InnerText(rest, open_end, next_close))) break;
    end = next_close + 4;
  }
  return {NoteCase::kFound, end};
}

// A centred division after the date line that is no chapter heading.
NoteEnd CentredDivisionEnd(std::string_view rest, std::size_t d) {
  std::size_t q = rest.find(kCentredDivisionTag, d);
  if (q == npos || q < 1 || q > kNoteOpenLimit - 1) return {};
  std::size_t open_end = q + kCentredDivisionTag.size();
  std::size_t close = rest.find("</div>", open_end);
  if (close == npos) return {};
  if (NamesChapter(InnerText(rest, open_end, close))) return {NoteCase::kRefused, 0};
  return {NoteCase::kFound, close + 6};
}

// Lines indented by six full-width spaces after the date line, up to a chapter heading
// or the table of contents, ending within the head of the document.
std::size_t IndentedLinesEnd(std::string_view rest, std::size_t d) {
  std::size_t run = text::Find(rest, kSixWideSpaces, d);
  if (run == npos || run == 0) return npos;
  std::size_t line_end = rest.find('\n', run);
  if (line_end == npos || line_end > kNoteEndLimit) return npos;
  std::size_t end = line_end + 1;
  while (true) {
    std::size_t next = text::Find(rest, kSixWideSpaces, end);
    if (next == npos || next > kNoteEndLimit) break;
    std::size_t next_end = rest.find('\n', next);
    if (next_end == npos || next_end > kNoteEndLimit) break;
    std::size_t after_run = next + kSixWideSpaces.size();
    if (NamesChapter(Without(rest.substr(after_run, next_end - after_run), {kWideSpace, "\n"}))) break;
    end = next_end + 1;
  }
  return end;
}

// Split of the text after the title into head, note and body.
void SplitEnactingBlock(std::string_view rest, const std::string& filter_path, WordParts* parts) {
  std::size_t d = DateLineEnd(rest);
  std::size_t e = npos;
  if (d != npos && d > 0) {
    e = ParenthesisedNoteEnd(rest, d);
    if (e == npos) {
      NoteEnd b = CentredParagraphsEnd(rest, d);
      if (b.result == NoteCase::kFound) e = b.end;
      if (b.result == NoteCase::kAbsent) {
        NoteEnd c = CentredDivisionEnd(rest, d);
        if (c.result == NoteCase::kFound) e = c.end;
        if (c.result == NoteCase::kAbsent) e = IndentedLinesEnd(rest, d);
      }
    }
  }
  if (e == npos) {
    parts->body = std::string(rest);
    return;
  }
  parts->head = std::string(rest.substr(0, d + 1));
  parts->note = record::ApplyFilterFile(rest.substr(d + 1, e - (d + 1)), filter_path);
  parts->body = std::string(rest.substr(e));
}

// The body without a stray closing tag left over at its start.
void DropStrayClosingTag(std::string* body) {
  for (std::size_t pos = 0; pos < body->size() && pos < kStrayTagLimit;) {
    std::size_t end = LineEnd(*body, pos);
    std::string clean = Without(std::string_view(*body).substr(pos, end - pos), {" ", kWideSpace, "\n"});
    if (clean.empty()) {
      pos = end;
      continue;
    }
    if (clean == "</p>" || clean == "</div>") body->erase(0, end);
    return;
  }
}

}  // namespace

std::string PrepareWordText(std::string_view text) {
  // Parentheses, carriage returns and spaces stand alone in GBK, so a byte scan finds them.
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t pos = 0;
  for (std::size_t at = text.find_first_of("() \r"); at != std::string_view::npos;
       at = text.find_first_of("() \r", pos)) {
    out.append(text.substr(pos, at - pos));
    switch (text[at]) {
      case '(': out += "（"; break;
      case ')': out += "）"; break;
      case ' ': out += kWideSpace; break;
      default: break;  // carriage return
    }
    pos = at + 1;
  }
  out.append(text.substr(pos));
  return out;
}

WordParts AnalyseWordText(std::string_view prepared, const std::string& filter_path) {
  WordParts parts;
  std::size_t p = prepared.find(kTitleTag);
  if (p == npos) {
    parts.body = std::string(prepared);
    return parts;
  }
  parts.has_title = true;
  const std::size_t start = p + kTitleTag.size();
  std::size_t e = prepared.find("</p>", start);
  std::string_view rest = prepared;
  if (e != npos && e > start) {
    std::size_t end = TitleAreaEnd(prepared, e + 4, filter_path);
    parts.title = std::string(prepared.substr(start, end - start));
    rest = prepared.substr(end);
  }
  SplitEnactingBlock(rest, filter_path, &parts);
  DropStrayClosingTag(&parts.body);
  return parts;
}

}  // namespace lawsearch::exporting
