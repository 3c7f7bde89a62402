// Folding of keywords: the forms of a typed keyword that law texts may use instead.
// Article numbers are written in Chinese numerals (第五百七十七条) and typed in digits
// (第577条); document numbers put the year in 〔〕 and are typed with [] or （）; some
// texts write digits and letters in full width. A folded search looks for every form,
// each as a keyword of its own, so the engine and its counts stay exact per form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::query {

// At most this many forms of one keyword are searched, the typed one included.
inline constexpr std::size_t kMaxKeywordForms = 12;

// The forms of the GBK `keyword` besides itself, in this order, without repeats:
// - article numbers 第N条, 第N款, 第N项, 第N章, 第N节, 第N编, 第N部分 with N in the other
//   numerals (第577条 -> 第五百七十七条, 第一百零五条 -> 第105条; a keyword with numbers
//   in both writes each of them once all in Chinese, once all in digits), and N条 in
//   digits right after a law's name (a keyword ending in 法, 典, 例, 定, 则, 释 or 》,
//   within this keyword or as `previous`): 民法典577条 -> 民法典第五百七十七条;
// - full-width digits and letters in half width (第５７７条 -> 第577条), and a keyword
//   with half-width Latin letters also in full width (WTO -> ＷＴＯ); digits alone are
//   never widened, since texts write numbers in ASCII and a bare number (a year, a
//   telephone number) stays as typed;
// - a year in brackets, as document numbers write it (国发[2001]12号), with each of
//   〔〕 [] ［］ () （）.
// `previous` is the keyword before this one when "and" joins the two, else empty.
// Nothing else folds: 2001, 13812345678 and 第三人 have no other form.
std::vector<std::string> KeywordForms(std::string_view keyword, std::string_view previous = {});

// A typed keyword and the forms a folded search looked for besides it.
struct FoldedKeyword {
  std::string typed;
  std::vector<std::string> forms;
};

// Whether and how the keyword parsers fold: `enabled` turns folding on; the keywords
// that had other forms are added to `*searched` when it is given.
struct KeywordFolding {
  bool enabled = false;
  std::vector<FoldedKeyword>* searched = nullptr;
};

// Whether the decoded `query` asks for folding: its parameter fold is 1. Absent or any
// other value: the keywords are searched as typed.
bool FoldRequested(std::string_view query);

}  // namespace lawsearch::query
