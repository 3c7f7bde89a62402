// Articles split from a law's body, and the revision history made from its versions.
#include <gtest/gtest.h>

#include <algorithm>

#include "update/law_text.h"
#include "update/revision_history.h"

namespace lawsearch::update {
namespace {

TEST(SplitArticles, ArticlesRunToTheNextArticleOrHeading) {
  auto articles = SplitArticles(
      "## 第一章 总则\n第一条 首条。\n第二条 次条：\n（一）甲；\n（二）乙。\n## 第二章 附则\n章后说明。\n"
      "第三条 末条。\n## 附件\n第一条 附件里又从第一条起。\n");
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[0], (std::pair<long, std::string>{1, "第一条 首条。"}));
  EXPECT_EQ(articles[1], (std::pair<long, std::string>{2, "第二条 次条：\n（一）甲；\n（二）乙。"}));
  EXPECT_EQ(articles[2], (std::pair<long, std::string>{3, "第三条 末条。"}));  // the heading ends it
  EXPECT_TRUE(SplitArticles("").empty());
  EXPECT_TRUE(SplitArticles("没有条文的说明。\n").empty());
}

ImportRecord Version(std::string key, std::string date, std::string body) {
  ImportRecord r;
  r.library = "chl";
  r.key = std::move(key);
  r.title = "中华人民共和国示例法";
  r.date = std::move(date);
  r.versioned = true;
  r.cite_text = std::move(body);
  return r;
}

std::string Field(const ImportRecord& r, const std::string& column) {
  for (const auto& [name, value] : r.fields) {
    if (name == column) return value;
  }
  return "(none)";
}

TEST(RevisionHistory, OneRecordPerArticleThatAnEarlierVersionHas) {
  ImportRecord old1 = Version("v1", "1999.01.01", "第一条 旧一。\n第二条 旧二<甲>。\n第三条 只在旧版。\n");
  ImportRecord old2 = Version("v2", "2005.01.01", "第一条 中一。\n第三条 中三。\n");
  ImportRecord now = Version("v3", "2020.01.01", "第一条 新一。\n续行。\n第二条 新二。\n第四条 新增。\n");
  std::vector<ImportRecord> history = RevisionHistory({{&old1, &old2, &now}});
  ASSERT_EQ(history.size(), 2u);  // article 4 is new: no history; article 3 is gone

  const ImportRecord& first = history[0];
  EXPECT_EQ(first.library, "his");
  EXPECT_EQ(first.key, "v3#1");
  EXPECT_EQ(first.join_column, "GIDTIAOJOIN");
  // The current pair first, then the earlier versions newest first.
  ASSERT_EQ(first.joins.size(), 3u);
  EXPECT_EQ(first.joins[0].law.key, "v3");
  EXPECT_EQ(first.joins[1].law.key, "v2");
  EXPECT_EQ(first.joins[2].law.key, "v1");
  for (const ArticleJoin& join : first.joins) EXPECT_EQ(join.article, 1);
  // The wording of each version, oldest first, separated by "#@"; lines as <br>.
  EXPECT_EQ(Field(first, "LINKCONTENT"),
            "【1999.01.01】第一条 旧一。#@【2005.01.01】第一条 中一。#@【2020.01.01】第一条 新一。<br>续行。");

  // Article 2: only the oldest version has it; its text is escaped as HTML.
  const ImportRecord& second = history[1];
  ASSERT_EQ(second.joins.size(), 2u);
  EXPECT_EQ(second.joins[1].law.key, "v1");
  EXPECT_EQ(Field(second, "LINKCONTENT"), "【1999.01.01】第二条 旧二&lt;甲&gt;。#@【2020.01.01】第二条 新二。");

  // A law with one version has no history.
  EXPECT_TRUE(RevisionHistory({{&now}}).empty());

  // A version whose text gives no date is labelled as such, not with empty brackets.
  ImportRecord undated = Version("v0", "", "第一条 无日期。\n");
  std::vector<ImportRecord> with_undated = RevisionHistory({{&undated, &now}});
  ASSERT_EQ(with_undated.size(), 1u);
  EXPECT_EQ(Field(with_undated[0], "LINKCONTENT"), "【日期不详】第一条 无日期。#@【2020.01.01】第一条 新一。<br>续行。");
}

TEST(RevisionHistory, StaysOneRecordPerArticleForLongChains) {
  // 1,000 articles in 12 versions: 1,000 records, each joining the newest ten versions.
  std::string body;
  for (int n = 1; n <= 1000; ++n) body += "第" + std::to_string(n) + "条 内容。\n";
  std::vector<ImportRecord> versions;
  for (int v = 0; v < 12; ++v) versions.push_back(Version("v" + std::to_string(10 + v), std::to_string(2000 + v) + ".01.01", body));
  VersionChain chain;
  for (const ImportRecord& v : versions) chain.push_back(&v);
  std::vector<ImportRecord> history = RevisionHistory({chain});
  ASSERT_EQ(history.size(), 1000u);
  for (const ImportRecord& r : history) {
    ASSERT_EQ(r.joins.size(), kMaxHistoryVersions);
    EXPECT_EQ(r.joins.back().law.key, "v12");  // the oldest joined: the third version
  }
  const std::string content = Field(history[999], "LINKCONTENT");
  std::size_t separators = 0;
  for (std::size_t pos = content.find("#@"); pos != std::string::npos; pos = content.find("#@", pos + 2)) ++separators;
  EXPECT_EQ(separators, kMaxHistoryVersions - 1);
}

}  // namespace
}  // namespace lawsearch::update
