/*
 * Builds a fixed list of queries on the first call and returns the same list by reference on later
 * calls. One scratch Query is filled, copied into the list and reset before the next entry. The
 * keywords run from one to five characters, so the SQLite engine sends some to its trigram index
 * and others to LIKE.
 */
#include "query_mix.h"

#include "charset.h"

namespace lawsearch::bench {

const std::vector<Query>& QueryMix() {
  static const std::vector<Query> kMix = [] {
    std::vector<Query> mix;
    Query q;
    q = {};
    q.name = "Q1";
    q.what = U8(u8"title 合同, count");
    q.title_all = {U8(u8"合同")};
    mix.push_back(q);
    q = {};
    q.name = "Q2";
    q.what = U8(u8"title 刑法 and 修正案, count");
    q.title_all = {U8(u8"刑法"), U8(u8"修正案")};
    mix.push_back(q);
    q = {};
    q.name = "Q3c";
    q.what = U8(u8"text 人民检察院, count");
    q.text_all = {U8(u8"人民检察院")};
    mix.push_back(q);
    // No reset here: Q3 keeps the keyword of Q3c and differs only in also counting occurrences.
    q.name = "Q3";
    q.what = U8(u8"text 人民检察院, count + occurrences");
    q.work = Work::kCountOccurrences;
    mix.push_back(q);
    q = {};
    q.name = "Q4";
    q.what = U8(u8"text 合同, count + first 20 by date desc");
    q.text_all = {U8(u8"合同")};
    q.work = Work::kTopByDate;
    mix.push_back(q);
    q = {};
    q.name = "Q5";
    q.what = U8(u8"text 违约 and 赔偿 not 刑事, count");
    q.text_all = {U8(u8"违约"), U8(u8"赔偿")};
    q.text_none = {U8(u8"刑事")};
    mix.push_back(q);
    q = {};
    q.name = "Q6";
    q.what = U8(u8"text 罚, count");
    q.text_all = {U8(u8"罚")};
    mix.push_back(q);
    q = {};
    q.name = "Q7";
    q.what = U8(u8"level 行政法规, 2000-2010, text 许可, first 20 by date");
    q.level = U8(u8"行政法规");
    q.date_from = "2000.01.01";
    q.date_to = "2010.12.31";
    q.text_all = {U8(u8"许可")};
    q.work = Work::kTopByDate;
    mix.push_back(q);
    q = {};
    q.name = "Q8";
    q.what = U8(u8"text 劳动合同 and 解除, first 20 by relevance");
    // The first keyword has four characters and the second two, so SQLite ranks by a MATCH and
    // filters by a LIKE.
    q.text_all = {U8(u8"劳动合同"), U8(u8"解除")};
    q.work = Work::kTopByRelevance;
    mix.push_back(q);
    return mix;
  }();
  return kMix;
}

}  // namespace lawsearch::bench
