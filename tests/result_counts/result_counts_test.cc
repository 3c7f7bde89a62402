// End-to-end: `lawsearch serve` on an installation made from the fixture (and from the
// law corpus when it is there); the counts of the result page (ShowSearchResult) and of
// the count page (LibInfoInMultiResult) against the records that truly match, worked
// out by scanning the records without the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/server_process.h"
#include "result_counts/fixture.h"
#include "result_counts/search_page.h"
#include "result_counts/truth.h"
#include "text/convert.h"

namespace lawsearch::testing {
namespace {

namespace fs = std::filesystem;

// A form search of one library and what it must find.
struct Case {
  const char* what;
  // Sent as Db in the request and also used to pick the truth records, so one value steers both
  // sides of the comparison.
  std::string library;
  Params params;
  // States in terms of the stored record what `params` asks for. The two are written by hand, so a
  // change to one needs the same change to the other.
  Truth::Match match;
};

// The parameters as UTF-8, for failure messages.
std::string Describe(const Params& params) {
  // Values appear as typed, without percent-encoding, and the joined GBK bytes are converted in
  // one go. An empty list gives an empty string.
  std::string text;
  for (const auto& [name, value] : params) text += "&" + name + "=" + value;
  return text::GbkToUtf8(text).text;
}

// Takes the list by value, so the caller's own list stays without a Db and can be used again, as
// ExpectMultiCounts does for its two commands. With("chl", {{"name", "x"}}) gives Db=chl, then
// name=x.
Params With(std::string db, Params params) {
  params.insert(params.begin(), {"Db", std::move(db)});
  return params;
}

// The five categories of the classified chl list, by level of authority.
const std::vector<Truth::Match>& ChlCategories() {
  // The position in this list is the category number k that ExpectCategories looks up on the page,
  // so the order must be that of the page's categories.
  static const std::vector<Truth::Match> categories = {
      [](const TruthRecord& r) { return HasCode(r.level, "XA01"); },
      [](const TruthRecord& r) { return HasCode(r.level, "XC02"); },
      [](const TruthRecord& r) { return HasCode(r.level, "XG04"); },
      [](const TruthRecord& r) { return HasCode(r.level, "XE03"); },
      [](const TruthRecord& r) {
        // The last category gathers five level codes. Returning at the first hit counts a record
        // once even if it carries several of them.
        for (const char* level : {"XI05", "XK06", "XQ09", "XS10", "XT11"}) {
          if (HasCode(r.level, level)) return true;
        }
        return false;
      },
  };
  return categories;
}

// An installation served for a whole suite, with the truth of its records.
struct Served {
  // Stays null, like `truth` in that case, when Serve sets `skip` and returns early; SetUp
  // therefore looks at `skip` first.
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<Truth> truth;
  std::string skip;  // why the suite cannot run
};

// Compares pages fetched from one served installation with the scans of its Truth. The checks are
// void methods so that ASSERT_* can be used in them; a failed ASSERT leaves just that method, and
// a test looping over cases goes on with the next one.
class CountsOverHttp {
 public:
  CountsOverHttp(int port, const Truth& truth) : port_(port), truth_(truth) {}

  // The result page and the count page of one library both count what truly matches.
  void ExpectCounts(const Case& c, bool nonempty = true) const {
    SCOPED_TRACE(std::string(c.what) + ": " + Describe(c.params));
    long expected = truth_.Count(c.library, c.match);
    // If both sides were zero the comparison would pass without proving that the condition was
    // applied, so a case must match something unless the caller expects zero.
    if (nonempty) {
      EXPECT_GT(expected, 0) << "the case finds nothing: it shows nothing";
    }
    // The same list goes to both commands, so a difference between the two pages cannot come from
    // the request.
    Params params = With(c.library, c.params);
    PageCounts result = FetchPage(port_, "ShowSearchResult", params);
    ASSERT_EQ(result.status, 200);
    EXPECT_EQ(result.error_info, "");
    // Checked before the index operator below, which on a std::map inserts 0 for an absent key: a
    // page without a count would otherwise look like a count of zero.
    ASSERT_EQ(result.libraries.count(0), 1u) << result.body.substr(0, 2000);
    EXPECT_EQ(result.libraries[0], expected);
    PageCounts counts = FetchPage(port_, "LibInfoInMultiResult", params);
    ASSERT_EQ(counts.status, 200);
    ASSERT_EQ(counts.libraries.count(0), 1u) << counts.body.substr(0, 2000);
    EXPECT_EQ(counts.libraries[0], expected);
  }

  // Several libraries on one page: each library's count, on the result and count pages.
  void ExpectMultiCounts(const std::vector<std::string>& libraries, const Params& params,
                         const Truth::Match& match) const {
    std::string db;
    // Joins the names with semicolons: chl, lar and cas become "chl;lar;cas". The position in this
    // string is the library index expected on the page.
    for (const std::string& library : libraries) db += (db.empty() ? "" : ";") + library;
    SCOPED_TRACE(db + Describe(params));
    for (const char* command : {"ShowSearchResult", "LibInfoInMultiResult"}) {
      PageCounts page = FetchPage(port_, command, With(db, params));
      ASSERT_EQ(page.status, 200);
      // The number of entries is asserted before the loop, which reads by index and would take a
      // missing entry as 0.
      ASSERT_EQ(page.libraries.size(), libraries.size()) << command << "\n" << page.body.substr(0, 2000);
      for (std::size_t i = 0; i < libraries.size(); ++i) {
        EXPECT_EQ(page.libraries[static_cast<int>(i)], truth_.Count(libraries[i], match))
            << command << " " << libraries[i];
      }
    }
  }

  // The classified chl list: each category counts its level's records, and together
  // they count the records that carry one of the levels.
  void ExpectCategories(const Params& params, const Truth::Match& match) const {
    SCOPED_TRACE("classified" + Describe(params));
    Params classified = With("chl", params);
    // Turns the plain search into the classified one; the conditions themselves stay as the caller
    // gave them.
    classified.push_back({"orderby", "1"});
    PageCounts page = FetchPage(port_, "ShowSearchResult", classified);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.error_info, "");
    const auto& categories = ChlCategories();
    long sum = 0;
    for (std::size_t k = 0; k < categories.size(); ++k) {
      // The category's condition is added to that of the search, so a record of the right level
      // that the search does not match is left out.
      long expected = truth_.Count("chl", [&](const TruthRecord& r) { return match(r) && categories[k](r); });
      // The key is library 0, the sole library of this request, and category k. A missing category
      // stops the check here, before the iterator is dereferenced.
      auto it = page.categories.find({0, static_cast<int>(k)});
      ASSERT_NE(it, page.categories.end()) << "category " << k << "\n" << page.body.substr(0, 3000);
      EXPECT_EQ(it->second, expected) << "category " << k;
      // Adds up what the page says, not the expected values, so the comparison after the loop
      // tests the page's own figures.
      sum += it->second;
    }
    // Counts a record once however many categories it fits, while the sum counts it in every
    // category it fits. A matching record with "#XA01#XC02#" would add 2 to the sum and 1 here, so
    // equality also requires that no matching record falls into two categories.
    long carrying = truth_.Count("chl", [&](const TruthRecord& r) {
      for (const auto& category : categories) {
        if (match(r) && category(r)) return true;
      }
      return false;
    });
    EXPECT_EQ(sum, carrying);
    // The library's total also includes matching records whose level is empty or in none of the
    // categories, so it may be larger than the sum.
    EXPECT_EQ(page.libraries[0], truth_.Count("chl", match));
  }

  // Three steps of searching within the result: each step sends the select id and the
  // expression of the page before it; each count is that of all conditions so far.
  // Then the last set paged again by its select id alone.
  void ExpectRefinement(const std::vector<std::pair<Params, Truth::Match>>& steps) const {
    // These two carry the state from one page to the next request. At least one step is needed,
    // since the paging request after the loop uses what the last step left here.
    long select_id = 0;
    std::string pre_where;
    std::vector<Truth::Match> so_far;
    // Declared outside the loop because the last step's page is compared with the paged one
    // afterwards.
    PageCounts page;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1) + Describe(steps[i].first));
      // Conditions pile up: at the third step a record must satisfy the first, second and third
      // matches, although the request itself sends just the third condition and the link to the
      // page before.
      so_far.push_back(steps[i].second);
      Params params = With("chl", steps[i].first);
      // The first step starts a fresh search, so it has no earlier page to refer to.
      if (i > 0) {
        params.push_back({"PreSelectId", std::to_string(select_id)});
        params.push_back({"PreSearchWhere", pre_where});
      }
      page = FetchPage(port_, "ShowSearchResult", params);
      ASSERT_EQ(page.status, 200);
      EXPECT_EQ(page.error_info, "");
      long expected = truth_.Count("chl", [&](const TruthRecord& r) {
        for (const auto& match : so_far) {
          if (!match(r)) return false;
        }
        return true;
      });
      EXPECT_GT(expected, 0);
      ASSERT_EQ(page.libraries.count(0), 1u) << page.body.substr(0, 2000);
      EXPECT_EQ(page.libraries[0], expected);
      // A page without the variable leaves -1 here, so this also catches a missing id before it is
      // sent on with the next step.
      ASSERT_GT(page.select_id, 0);
      EXPECT_NE(page.pre_where, "");
      select_id = page.select_id;
      pre_where = page.pre_where;
    }
    // Sends no condition and no expression, so the server has to find the set by the id alone. The
    // same count and the same expression show that it is the refined set and not the whole
    // library.
    PageCounts again = FetchPage(port_, "ShowSearchResult",
                                 {{"Db", "chl"}, {"PreSelectId", std::to_string(select_id)}, {"Page", "1"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.error_info, "");
    EXPECT_EQ(again.libraries[0], page.libraries[0]);
    EXPECT_EQ(again.pre_where, pre_where);
  }

 private:
  int port_;
  // Not owned: the Truth must outlive this object. The suite's Served holds it until the last test
  // is over.
  const Truth& truth_;
};

// This and the makers below that take arguments capture them by value, because the returned
// function outlives the call. Several words must all be present, in any order; an empty list would
// match every record.
Truth::Match Title(std::vector<std::string> words) {
  return [words](const TruthRecord& r) { return HasAll(r.title, words); };
}
Truth::Match Text(std::vector<std::string> words) {
  return [words](const TruthRecord& r) { return HasAll(r.text, words); };
}
Truth::Match DocNumber(std::vector<std::string> words) {
  return [words](const TruthRecord& r) { return HasAll(r.doc_number, words); };
}
// Matches by prefix through HasCode, so a full code such as XC02 is needed to pick a single level.
Truth::Match Level(std::string code) {
  return [code](const TruthRecord& r) { return HasCode(r.level, code); };
}
// A record may list several issuing bodies; one fitting code is enough, wherever it stands in the
// list.
Truth::Match Body(std::string code) {
  return [code](const TruthRecord& r) { return HasCode(r.bodies, code); };
}
// Both bounds are inclusive. Records without a date match no range, even one with both bounds
// empty, which is why Every() is used for a search without conditions.
Truth::Match Dates(std::string from, std::string to) {
  return [from, to](const TruthRecord& r) { return InRange(r.date, from, to); };
}
Truth::Match Every() {
  return [](const TruthRecord&) { return true; };
}

// ---- the fixture ----

// A suite over one served installation: `Suite::Serve(served)` makes it once for all
// the suite's tests, or says in `skip` why it cannot.
template <typename Suite>
class ServedSuite : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. Serve is called through the template argument, so it
  // must be a public static method of the derived class.
  static void SetUpTestSuite() {
    served_ = new Served;
    Suite::Serve(served_);
  }
  static void TearDownTestSuite() {
    delete served_;
    served_ = nullptr;
  }
  // Runs before each test. A skip or a failed assertion here keeps the test body from running, so
  // the tests may use `checks_` and `served_` without looking at them again.
  void SetUp() override {
    if (!served_->skip.empty()) GTEST_SKIP() << served_->skip;
    ASSERT_TRUE(served_->server->started()) << served_->server->output();
    // Made anew for each test and destroyed with it, hence before TearDownTestSuite deletes the
    // Truth it refers to.
    checks_ = std::make_unique<CountsOverHttp>(served_->server->port(), *served_->truth);
  }
  // Static in a template: each suite class gives its own instantiation and so has its own
  // installation, not one shared by both suites.
  static inline Served* served_ = nullptr;
  std::unique_ptr<CountsOverHttp> checks_;
};

class FixtureCounts : public ServedSuite<FixtureCounts> {
 public:
  static void Serve(Served* served) {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    fs::path dir = fs::temp_directory_path() / ("lawsearch_counts_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that no stale law text
    // is loaded beside the fixture's.
    fs::remove_all(dir);
    std::string corpus = (dir / "laws").string(), data = (dir / "chl.dat").string();
    WriteFixture(corpus, data);
    ServerSetup setup;
    setup.corpus_dir = corpus;
    // Loads the data file into chl, beside what comes from the corpus directory. The path is
    // captured by copy, and an exit code other than 0 is reported as false.
    setup.prepare = [data](const std::string& install) {
      return RunLawsearch({"load", "--settings", install + "/settings.ini", "--table", "chl", data}) == 0;
    };
    served->server = std::make_unique<ServerProcess>(setup);
    // The sources are removed as soon as the server object exists, so its constructor must have
    // finished both the import and the `prepare` step by then.
    fs::remove_all(dir);
    // Comes from the fixture's declaration and not from the installation, so a record lost or
    // altered while loading shows up as a wrong count.
    served->truth = std::make_unique<Truth>(FixtureRecords());
  }
};

TEST_F(FixtureCounts, FormFieldsCountWhatMatches) {
  const std::vector<Case> cases = {
      {"title word", "chl", {{"name", "合同"}}, Title({"合同"})},
      {"title words", "chl", {{"name", "合同 条例"}}, Title({"合同", "条例"})},
      {"title word, local", "lar", {{"name", "合同"}}, Title({"合同"})},
      {"title word, cases", "cas", {{"name", "合同"}}, Title({"合同"})},
      {"full-text word", "chl", {{"fulltext", "违约"}}, Text({"违约"})},
      {"full-text words", "chl", {{"fulltext", "违约 赔偿"}}, Text({"违约", "赔偿"})},
      {"full-text word, local", "lar", {{"fulltext", "违约"}}, Text({"违约"})},
      // 国发〔2012〕3号 is searched as its words 国, 2012 and 3.
      {"document number", "chl", {{"fwzh", "国发〔2012〕3号"}}, DocNumber({"国", "2012", "3"})},
      {"document number, other issuer", "chl", {{"fwzh", "法释〔2021〕11号"}}, DocNumber({"法释", "2021", "11"})},
      {"level code", "chl", {{"xiaoli_id", "XC02"}}, Level("XC02")},
      // A code finds the codes it begins: 10 is 101 and 102.
      {"body code prefix", "chl", {{"fdep_id", "10"}}, Body("10")},
      {"body code among several", "chl", {{"fdep_id", "302"}}, Body("302")},
      {"date range", "chl", {{"bfdate", "2005.01.01"}, {"efdate", "2012.12.31"}}, Dates("2005.01.01", "2012.12.31")},
      {"date from", "chl", {{"bfdate", "2012.01.06"}}, Dates("2012.01.06", "")},
      {"date to", "chl", {{"efdate", "2004.12.31"}}, Dates("", "2004.12.31")},
      {"title word and date range", "chl", {{"name", "合同"}, {"bfdate", "2005.01.01"}, {"efdate", "2012.12.31"}},
       [](const TruthRecord& r) { return HasAll(r.title, {"合同"}) && InRange(r.date, "2005.01.01", "2012.12.31"); }},
      {"no condition", "chl", {}, Every()},
  };
  // Every case costs two requests, one for the result page and one for the count page.
  for (const Case& c : cases) checks_->ExpectCounts(c);
}

TEST_F(FixtureCounts, NothingFoundCountsZero) {
  // Passing false lifts the demand for a match: the expected count is 0, and both pages must still
  // give an entry for the library.
  checks_->ExpectCounts({"absent word", "chl", {{"fulltext", "不存在的词语"}}, Text({"不存在的词语"})}, false);
}

TEST_F(FixtureCounts, FailedSearchCountsNothingAndSaysWhy) {
  // The opening parenthesis is never closed, so the expression cannot be parsed.
  PageCounts page = FetchPage(served_->server->port(), "ShowSearchResult", {{"Db", "chl"}, {"fulltext", "(违约"}});
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.error_info, "");
  // A failed search has no entry at all, which sets it apart from a search that found nothing and
  // reports 0.
  EXPECT_EQ(page.libraries.count(0), 0u);
}

TEST_F(FixtureCounts, SeveralLibrariesCountEach) {
  checks_->ExpectMultiCounts({"chl", "lar", "cas"}, {{"fulltext", "违约"}}, Text({"违约"}));
  checks_->ExpectMultiCounts({"chl", "lar", "cas"}, {{"name", "合同"}}, Title({"合同"}));
}

TEST_F(FixtureCounts, ClassifiedCategoriesAddUpToTheLevels) {
  // Without conditions the categories are checked over the whole library; the second call checks
  // that they follow a search.
  checks_->ExpectCategories({}, Every());
  checks_->ExpectCategories({{"fulltext", "合同"}}, Text({"合同"}));
}

TEST_F(FixtureCounts, RefinementInThreeSteps) {
  // The steps use different fields (title, full text, date), so each must be combined with the
  // others and cannot merely replace them.
  checks_->ExpectRefinement({{{{"name", "合同"}}, Title({"合同"})},
                             {{{"fulltext", "违约"}}, Text({"违约"})},
                             {{{"bfdate", "2005.01.01"}}, Dates("2005.01.01", "")}});
}

TEST_F(FixtureCounts, CountPageNarrowsByThePreviousSearch) {
  // The count page beside a refined result: the previous simple search comes as SearchExp.
  PageCounts page = FetchPage(served_->server->port(), "LibInfoInMultiResult",
                              {{"Db", "chl"}, {"fulltext", "违约"}, {"SearchExp", "name=合同"}});
  ASSERT_EQ(page.status, 200);
  // The expected number needs both conditions, the title from SearchExp and the text from this
  // request.
  long expected = served_->truth->Count(
      "chl", [](const TruthRecord& r) { return HasAll(r.title, {"合同"}) && HasAll(r.text, {"违约"}); });
  EXPECT_GT(expected, 0);
  EXPECT_EQ(page.libraries[0], expected);
}

// ---- the law corpus ----

class CorpusCounts : public ServedSuite<CorpusCounts> {
 public:
  static void Serve(Served* served) {
    // getenv returns null for an unset variable, which must not be used to build a std::string; it
    // is treated like an empty path.
    const char* env = std::getenv("LAWSEARCH_CORPUS");
    std::string corpus = env != nullptr ? env : "";
    // Returns with a reason instead of failing, so the suite can run on machines without the
    // corpus. Neither the server nor the truth is made then.
    if (corpus.empty() || !fs::is_directory(corpus)) {
      served->skip = "the law corpus is absent (LAWSEARCH_CORPUS=" + corpus + ")";
      return;
    }
    std::vector<TruthRecord> records;
    std::string error;
    // Read before the server is started, so an unreadable corpus does not cost an installation.
    if (!ReadCorpusTruth(corpus, &records, &error)) {
      served->skip = "the law corpus cannot be read: " + error;
      return;
    }
    served->truth = std::make_unique<Truth>(std::move(records));
    ServerSetup setup;
    // No `prepare` step here: the truth covers the corpus alone, so records loaded from elsewhere
    // would make the counts differ.
    setup.corpus_dir = corpus;
    served->server = std::make_unique<ServerProcess>(setup);
  }
};

TEST_F(CorpusCounts, FormFieldsCountWhatMatches) {
  const std::vector<Case> cases = {
      {"title word", "chl", {{"name", "合同"}}, Title({"合同"})},
      {"title words", "chl", {{"name", "劳动 合同"}}, Title({"劳动", "合同"})},
      {"title word, local", "lar", {{"name", "条例"}}, Title({"条例"})},
      {"full-text word", "chl", {{"fulltext", "违约"}}, Text({"违约"})},
      {"full-text words", "chl", {{"fulltext", "违约 赔偿"}}, Text({"违约", "赔偿"})},
      {"full-text word, cases", "cas", {{"fulltext", "违约"}}, Text({"违约"})},
      {"document number", "chl", {{"fwzh", "国务院令第"}}, DocNumber({"国务院令"})},
      {"level code", "chl", {{"xiaoli_id", "XG04"}}, Level("XG04")},
      {"body code", "chl", {{"fdep_id", "301"}}, Body("301")},
      {"local body code", "lar", {{"fdep_id", "504"}}, Body("504")},
      {"date range", "chl", {{"bfdate", "2010.01.01"}, {"efdate", "2015.12.31"}}, Dates("2010.01.01", "2015.12.31")},
      {"date range, local", "lar", {{"bfdate", "2020.01.01"}}, Dates("2020.01.01", "")},
  };
  for (const Case& c : cases) checks_->ExpectCounts(c);
}

TEST_F(CorpusCounts, SeveralLibrariesCountEach) {
  checks_->ExpectMultiCounts({"chl", "lar", "cas"}, {{"fulltext", "合同"}}, Text({"合同"}));
}

TEST_F(CorpusCounts, ClassifiedCategoriesAddUpToTheLevels) {
  checks_->ExpectCategories({}, Every());
  checks_->ExpectCategories({{"fulltext", "合同"}}, Text({"合同"}));
}

TEST_F(CorpusCounts, RefinementInThreeSteps) {
  checks_->ExpectRefinement({{{{"name", "合同"}}, Title({"合同"})},
                             {{{"fulltext", "违约"}}, Text({"违约"})},
                             {{{"bfdate", "2000.01.01"}}, Dates("2000.01.01", "")}});
}

// Folded keywords: the typed forms find the records that hold any of their forms, the
// page names the forms, and fold=0 finds the typed form alone.
TEST_F(CorpusCounts, FoldedKeywordsFindEveryForm) {
  // Builds an "or" over written forms. HasAll is asked about one form at a time, since a list of
  // them would require all the forms in the same text.
  auto any_of = [](std::vector<std::string> forms) {
    return [forms](const TruthRecord& r) {
      for (const std::string& form : forms) {
        if (HasAll(r.text, {form})) return true;
      }
      return false;
    };
  };
  // The same article number in digits and in Chinese numerals: 577 is 五百七十七.
  const auto article = any_of({"第577条", "第五百七十七条"});
  // One document number in five bracket styles: 〔〕, [], full-width ［］, () and full-width （）. The
  // search types the second and must find all five.
  const auto document = any_of({"法释〔2001〕13号", "法释[2001]13号", "法释［2001］13号", "法释(2001)13号", "法释（2001）13号"});
  const std::vector<Case> cases = {
      {"article number typed in digits", "chl", {{"fold", "1"}, {"fulltext", "民法典 第577条"}},
       [article](const TruthRecord& r) { return HasAll(r.text, {"民法典"}) && article(r); }},
      {"document number typed with []", "chl", {{"fold", "1"}, {"fulltext", "法释[2001]13号"}}, document},
  };
  for (const Case& c : cases) checks_->ExpectCounts(c);

  // Leaves out `fold`, so that the loop at the end can compare this default with an explicit
  // fold=0.
  const Params typed = {{"Db", "chl"}, {"fulltext", "民法典 第577条"}};
  Params folded = typed;
  folded.push_back({"fold", "1"});
  PageCounts page = FetchPage(served_->server->port(), "ShowSearchResult", folded);
  // The forms stand in one inner array, the typed one first. The word 民法典 has no other form and is
  // not listed.
  EXPECT_NE(page.body.find("var m_FoldInfo=new Array(new Array(\"第577条\",\"第五百七十七条\"));"), std::string::npos);
  // Folding replaces the typed word by a bracketed "or" group and leaves the "and" between the
  // words as it was.
  EXPECT_EQ(page.pre_where, "全文=民法典 and (第577条 or 第五百七十七条)");

  const long as_typed = served_->truth->Count("chl", Text({"民法典", "第577条"}));
  // Strictly less: with equal counts, folding would have added no record and the checks above
  // could pass without it.
  EXPECT_LT(as_typed, page.libraries[0]) << "the corpus writes article numbers mostly in Chinese numerals";
  // Leaving out `fold` and sending 0 must give the same result: the typed form alone, with no list
  // of forms on the page.
  for (Params params : {typed, With("chl", {{"fold", "0"}, {"fulltext", "民法典 第577条"}})}) {
    page = FetchPage(served_->server->port(), "ShowSearchResult", params);
    EXPECT_EQ(page.libraries[0], as_typed);
    EXPECT_EQ(page.body.find("m_FoldInfo"), std::string::npos);
  }
}

}  // namespace
}  // namespace lawsearch::testing
