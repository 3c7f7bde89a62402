#include "search/hit_summary.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "text/ascii_case.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::search {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kPassageEnd = " ";
constexpr std::string_view kFullStop = "。";

// Where a left context may start: just after the last of these in the window, tried in
// this order.
constexpr std::string_view kLeftMarks[] = {"。", "<br>", "，", "、", "　", ">"};
// Where a right context may end: just before the first of these (after a full stop,
// which is tried first and kept).
constexpr std::string_view kRightMarks[] = {"<br>", "，", "、", "　"};

// Elements a passage keeps balanced: the highlight and anchor marks.
constexpr std::string_view kBalancedTags[] = {"font", "span", "a"};

// Start of the last whole-character occurrence of `needle` in `window` (which starts on
// a character boundary); npos when there is none.
std::size_t FindLast(std::string_view window, std::string_view needle) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0, hit; (hit = text::Find(window, needle, at)) != std::string_view::npos;
       at = hit + needle.size()) {
    last = hit;
  }
  return last;
}

// The character boundary at or after `pos`, and the one at or before it, given one at
// `known` <= pos. A character is at most two bytes, so either is at most one byte away.
std::size_t BoundaryAtOrAfter(std::string_view text, std::size_t pos, std::size_t known) {
  return text::IsCharBoundary(text, pos, known) ? pos : pos + 1;
}
std::size_t BoundaryAtOrBefore(std::string_view text, std::size_t pos, std::size_t known) {
  return text::IsCharBoundary(text, pos, known) ? pos : pos - 1;
}

// The left context in `window`, the text just before a mark; the window starts and ends
// on character boundaries.
std::string_view LeftContext(std::string_view window) {
  for (std::string_view mark : kLeftMarks) {
    std::size_t at = FindLast(window, mark);
    if (at != std::string_view::npos) return window.substr(at + mark.size());
  }
  for (std::size_t i = 0; i < window.size(); i += text::CharLength(window, i)) {
    if (text::CharLength(window, i) == 2 &&
        text::IsGbkHanzi(static_cast<unsigned char>(window[i]), static_cast<unsigned char>(window[i + 1]))) {
      return window.substr(i);
    }
  }
  return {};
}

// The length of the right context in `window`, which starts with the mark and ends on a
// character boundary. Never ends inside a tag.
std::size_t RightContextLength(std::string_view window) {
  std::size_t end = text::Find(window, kFullStop);
  if (end != std::string_view::npos) {
    end += kFullStop.size();
  } else {
    end = window.size();
    for (std::string_view mark : kRightMarks) {
      std::size_t at = text::Find(window, mark);
      if (at != std::string_view::npos) {
        end = at;
        break;
      }
    }
  }
  std::string_view kept = window.substr(0, end);
  std::size_t open = kept.rfind('<');
  if (open != std::string_view::npos && kept.find('>', open) == std::string_view::npos) end = open;
  return end;
}

// The lower-case name of the tag `tag` ("<a href=...>", "</font>"), after its "/".
std::string TagName(std::string_view tag, bool closing) {
  std::size_t i = closing ? 2 : 1;
  std::size_t end = i;
  while (end < tag.size() && ((tag[end] >= 'a' && tag[end] <= 'z') || (tag[end] >= 'A' && tag[end] <= 'Z'))) ++end;
  return text::FoldCase(tag.substr(i, end - i));
}

bool IsBalancedTag(std::string_view name) {
  return std::find(std::begin(kBalancedTags), std::end(kBalancedTags), name) != std::end(kBalancedTags);
}

// Appends `passage` to `out` with every balanced element closed: a closing tag without
// its opening tag in the passage is left out, and the elements still open at the end
// are closed, innermost first.
void AppendBalanced(std::string& out, std::string_view passage) {
  std::vector<std::string> open;
  std::size_t copied = 0;
  for (std::size_t lt = passage.find('<'); lt != std::string_view::npos; lt = passage.find('<', lt + 1)) {
    std::size_t gt = passage.find('>', lt);
    if (gt == std::string_view::npos) break;
    std::string_view tag = passage.substr(lt, gt + 1 - lt);
    bool closing = tag.size() > 1 && tag[1] == '/';
    std::string name = TagName(tag, closing);
    if (!IsBalancedTag(name)) continue;
    if (!closing) {
      open.push_back(std::move(name));
      continue;
    }
    auto it = std::find(open.rbegin(), open.rend(), name);
    if (it != open.rend()) {
      open.erase(std::next(it).base());
      continue;
    }
    out.append(passage.substr(copied, lt - copied));
    copied = gt + 1;
  }
  out.append(passage.substr(copied));
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    out += "</";
    out += *it;
    out += ">";
  }
}

}  // namespace

std::string BuildHitSummary(std::string_view text, int passages, std::string_view opening_tag) {
  std::string result;
  if (passages < 1 || opening_tag.empty()) return result;
  const int wanted = std::min(passages, kMaxPassages);
  std::string passage;
  // `pos` is always a character boundary: the start, or the end of a passage.
  std::size_t pos = 0;
  for (int count = 0; count < wanted; ++count) {
    std::size_t hit = text::Find(text, opening_tag, pos);
    if (hit == std::string_view::npos) break;

    std::size_t left_start = hit > pos + kPassageWindow ? BoundaryAtOrAfter(text, hit - kPassageWindow, pos) : pos;
    std::string_view left = LeftContext(text.substr(left_start, hit - left_start));

    std::size_t right_end = BoundaryAtOrBefore(text, std::min(hit + kPassageWindow, text.size()), hit);
    std::string_view window = text.substr(hit, right_end - hit);
    std::size_t length = RightContextLength(window);

    passage.assign(left);
    passage.append(window.substr(0, length));
    result += kEllipsis;
    AppendBalanced(result, passage);
    result += kPassageEnd;
    // The next mark is looked for where this passage ends; a passage that could not take
    // its own mark whole (a window too short for the opening tag) moves past that tag.
    pos = hit + std::max(length, opening_tag.size());
  }
  return result;
}

}  // namespace lawsearch::search
