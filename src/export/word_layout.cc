#include "export/word_layout.h"

#include <algorithm>
#include <utility>

#include "export/word_analysis.h"
#include "export/word_text.h"
#include "text/find.h"

namespace lawsearch::exporting {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Blocks nested deeper than this (unclosed divisions, in practice) are read as plain
// paragraphs, so nesting costs neither stack nor time beyond this many passes.
constexpr int kMaxBlockDepth = 16;

// A paragraph indented by this many bytes or more is centred or right-aligned.
constexpr std::size_t kAlignedIndent = 12;

// Full-width spaces that open the lines of an enacting block, so that the paragraph
// renderer centres them or sets them right.
constexpr std::size_t kBlockSpaces = 12;
constexpr std::size_t kSignerSpaces = 30;

// The next occurrence of a pattern at or after a position that only grows: a long line
// holding many blocks is searched once, not once per block.
class NextMatch {
 public:
  NextMatch(std::string_view text, std::string_view pattern) : text_(text), pattern_(pattern) {}
  std::size_t From(std::size_t pos) {
    if (!searched_ || (at_ != npos && at_ < pos)) {
      at_ = text_.find(pattern_, pos);
      searched_ = true;
    }
    return at_;
  }

 private:
  std::string_view text_;
  std::string_view pattern_;
  std::size_t at_ = npos;
  bool searched_ = false;
};

void EmitParagraph(std::string_view line, std::string_view inherited, WordSink& sink) {
  std::string text = Without(text::ReplaceAll(line, " ", kWideSpace), {"\n", "</div>", "</p>"});
  const std::size_t length = text.size();
  const std::size_t indent = LeadingIndent(text);
  std::string_view kept;
  std::string_view own;
  if (indent < kAlignedIndent) {
    kept = TrimLeftWide(text);
  } else {
    kept = TrimWideBoth(text);
    own = (indent + length) / 2 > 45 ? "right" : "center";
  }
  sink.Paragraph(kept, LowerAscii(inherited), own);
}

// The alignment value of the block whose opening tag runs from `tag` to `tag_end` (its
// ">"): after "align=" inside the tag, up to a full-width space within 6 bytes, else up
// to the tag's end.
std::string BlockAlignment(std::string_view text, std::size_t tag, std::size_t tag_end, const WordSink& sink) {
  std::size_t a = text::Find(text.substr(0, tag_end), "align=", tag);
  if (a == npos) return {};
  const std::size_t start = a + 6;
  std::size_t stop = text::Find(text.substr(0, std::min(tag_end, start + 8)), kWideSpace, start);
  if (stop == npos || stop - start > 6) stop = tag_end;
  std::string_view value = text.substr(start, stop - start);
  return sink.ReadsParagraphBlocks() ? AlignmentWord(value) : std::string(value);
}

void RenderParagraphs(std::string_view text, std::string_view inherited, WordSink& sink, int depth) {
  if (text.empty()) return;
  std::string single;
  if (inherited.empty()) {
    single = SingleLineFeeds(text);
    text = single;
  }
  NextMatch line_feed(text, "\n"), division(text, "<div"), paragraph(text, "<p");
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(line_feed.From(pos + 1), text.size());
    std::string_view line = text.substr(pos, end - pos);
    std::size_t tag = npos;
    std::string_view close;
    if (depth < kMaxBlockDepth) {
      tag = division.From(pos);
      close = "</div>";
      if (tag >= end && sink.ReadsParagraphBlocks()) {
        tag = paragraph.From(pos);
        close = "</p>";
      }
      tag = tag < end ? tag - pos : npos;
    }
    std::size_t tag_end = tag == npos ? npos : text.find('>', pos + tag);
    if (tag_end == npos) {
      EmitParagraph(line, inherited, sink);
      pos = end;
      continue;
    }
    // Text before the tag on the same line is a paragraph of its own.
    if (!IsEmptyLine(line.substr(0, tag))) EmitParagraph(line.substr(0, tag), inherited, sink);
    std::string alignment = BlockAlignment(text, pos + tag, tag_end, sink);
    std::size_t close_at = text.find(close, tag_end + 1);
    std::size_t block_end = close_at == npos ? text.size() : close_at;
    std::string block = "\n";
    block.append(text.substr(tag_end + 1, block_end - (tag_end + 1)));
    RenderParagraphs(block, alignment, sink, depth + 1);
    if (close_at == npos) return;
    pos = close_at + close.size();
  }
}

// The title renderer, for the title area and for the note.
void RenderTitle(std::string_view area, WordSink& sink) {
  std::string text = SingleWideSpaces(
      Without(text::ReplaceAll(Without(area, {"\n"}), " ", kWideSpace), {"</div>", "</p>"}));
  std::string_view t = TrimLeftWide(text);
  if (t.empty()) return;
  std::string_view main = t, first, second;
  std::size_t a = text::Find(t, "（");
  std::size_t b = text::Find(t, "）");
  if (a != npos && a >= 1) {
    main = t.substr(0, a);
    if (b == npos || b <= a) {
      first = TrimRightWide(t.substr(a));
    } else {
      first = t.substr(a, b + 2 - a);
      second = TrimWideBoth(t.substr(b + 2));
    }
  }
  sink.MainTitle(Without(main, {kWideSpace}));
  sink.PieceBreak();
  if (!first.empty()) sink.SubTitle(first, true);
  sink.PieceBreak();
  if (!second.empty()) sink.SubTitle(second, false);
  sink.PieceBreak();
  sink.TitleEnd();
  sink.PieceBreak();
}

// Builds the text of an enacting block (order, signature and date lines placed by
// indent) for the paragraph renderer.
class HeadBuilder {
 public:
  HeadBuilder(std::string_view head, std::string_view signers, const WordSink& sink)
      : head_(head), signers_(signers), marks_(sink.MarksEnactingBlock()) {}

  std::string Build() {
    for (std::size_t pos = 0; pos < head_.size();) pos = Line(pos);
    if (marks_) out_ += "\n";
    return std::move(out_);
  }

 private:
  // Handles the line at `pos`; returns where the walk goes on.
  std::size_t Line(std::size_t pos) {
    const std::size_t end = LineEnd(head_, pos);
    std::string_view line = head_.substr(pos, end - pos);
    if (text::Find(line, kSixWideSpaces) != npos) return IndentedBlock(pos, end);
    std::size_t tag = line.find("<div　align=right>");
    if (tag != npos) return RightDivision(pos, pos + tag);
    tag = line.find("<p");
    if (tag != npos) return RightParagraphs(pos, end, pos + tag);
    if (line != "\n") out_.append(line);
    return end;
  }

  void BlockStart() {
    out_ += "\n";
    if (marks_ && !marked_) {
      out_ += kEnactingGapMarker;
      out_ += "\n";
    }
    marked_ = true;
  }

  // Text before a block's tag on its line stays, as a line of its own.
  void KeepBefore(std::size_t pos, std::size_t tag) {
    std::string_view before = head_.substr(pos, tag - pos);
    if (!IsEmptyLine(before)) out_.append(before);
  }

  // Where the walk goes on after a block that ends at `after`: at the next line when
  // only blanks follow on the block's line, else right there.
  std::size_t ResumeAfter(std::size_t after) const {
    std::size_t next = head_.find('\n', after);
    if (next == npos) next = head_.size();
    return IsEmptyLine(head_.substr(after, next - after)) ? next : after;
  }

  std::size_t IndentedBlock(std::size_t pos, std::size_t end) {
    std::string_view line = head_.substr(pos, end - pos);
    BlockStart();
    std::string block = WideSpaces(kBlockSpaces) + Without(line, {"\n"});
    if (IsDateLine(line)) block += "\n";
    pos = end;
    while (pos < head_.size()) {
      const std::size_t next = LineEnd(head_, pos);
      std::string_view following = head_.substr(pos, next - pos);
      if (text::Find(following, kSixWideSpaces) == npos && !IsEmptyLine(following)) break;
      std::string bare = Without(following, {"\n"});
      std::string_view kept = TrimWideBoth(bare);
      if (IsSignerLine(kept, signers_)) {
        block += "\n" + WideSpaces(kSignerSpaces);
        block.append(kept);
      } else if (IsDateLine(kept)) {
        block += "\n" + WideSpaces(kSignerSpaces);
        block.append(kept);
        block += "\n";
      } else {
        block.append(kept);
      }
      pos = next;
    }
    out_ += block;
    return pos;
  }

  std::size_t RightDivision(std::size_t pos, std::size_t tag) {
    KeepBefore(pos, tag);
    BlockStart();
    std::string block = "<div　align=right>";
    std::size_t open_end = head_.find('>', tag) + 1;
    std::size_t close = head_.find("</div>", open_end);
    std::string_view inner = head_.substr(open_end, (close == npos ? head_.size() : close) - open_end);
    for (std::size_t at = 0; at < inner.size();) {
      const std::size_t next = LineEnd(inner, at);
      std::string line = Without(inner.substr(at, next - at), {"\n"});
      if (IsSignerLine(line, signers_)) {
        block += "\n" + line;
      } else if (IsDateLine(line)) {
        block += "\n" + line + "\n";
      } else {
        block += line;
      }
      at = next;
    }
    block += "</div>";
    out_ += block;
    return close == npos ? head_.size() : ResumeAfter(close + 6);
  }

  std::size_t RightParagraphs(std::size_t pos, std::size_t end, std::size_t tag) {
    std::size_t open_end = head_.find('>', tag);
    if (open_end == npos) {
      BlockStart();
      out_ += Without(head_.substr(pos, end - pos), {"\n"});
      out_ += "</p>";
      return end;
    }
    KeepBefore(pos, tag);
    BlockStart();
    std::string block = "<p　align=right>";
    std::size_t after = tag;
    // Paragraph elements that follow each other with only blanks between them.
    for (std::size_t q = tag; q != npos;) {
      open_end = head_.find('>', q);
      if (open_end == npos) break;
      std::size_t close = head_.find("</p>", open_end + 1);
      std::string_view inner = head_.substr(open_end + 1, (close == npos ? head_.size() : close) - (open_end + 1));
      if (IsDateLine(inner)) {
        block += "\n";
        block.append(inner);
        block += "\n";
      } else {
        block.append(inner);
      }
      if (close == npos) {
        after = head_.size();
        break;
      }
      after = close + 4;
      q = head_.find("<p", after);
      if (q != npos && !IsEmptyLine(head_.substr(after, q - after))) break;
    }
    block += "</p>";
    out_ += block;
    return after >= head_.size() ? head_.size() : ResumeAfter(after);
  }

  std::string_view head_;
  std::string_view signers_;
  bool marks_;
  bool marked_ = false;
  std::string out_;
};

}  // namespace

std::string AlignmentWord(std::string_view value) {
  std::string lower = LowerAscii(value);
  for (std::string_view word : {"right", "left", "center"}) {
    if (text::Find(lower, word) != npos) return std::string(word);
  }
  if (text::Find(lower, "justify") != npos) return "both";
  return std::string(value);
}

RenderedWordText RenderWordText(std::string_view text, const std::string& filter_path, std::string_view signers,
                                WordSink& sink) {
  RenderedWordText rendered;
  std::string prepared = PrepareWordText(text);
  WordParts parts = AnalyseWordText(prepared, filter_path);
  if (!parts.has_title) {
    RenderParagraphs(parts.body, "", sink, 0);
    rendered.body = std::exchange(sink.out, {});
    return rendered;
  }
  RenderTitle(parts.title, sink);
  rendered.title = std::exchange(sink.out, {});
  RenderParagraphs(HeadBuilder(parts.head, signers, sink).Build(), "", sink, 0);
  rendered.head = std::exchange(sink.out, {});
  RenderTitle(parts.note, sink);
  rendered.note = std::exchange(sink.out, {});
  RenderParagraphs(parts.body, "", sink, 0);
  rendered.body = std::exchange(sink.out, {});
  return rendered;
}

}  // namespace lawsearch::exporting
