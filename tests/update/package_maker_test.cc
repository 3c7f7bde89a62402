// Making an update package for an installation that imported a small corpus: which
// records and ids each table's files hold, the Gids of changed and new laws, citations
// of installed laws, and that a refused package leaves nothing behind.
#include "update/package_maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/engine_admin.h"
#include "update/corpus_import.h"
#include "update/data_file_records.h"
#include "update/gid_map.h"
#include "update/package_format.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

namespace fs = std::filesystem;
using testing::Row;
using testing::Utf8;

constexpr const char* kAccess = "Abcdefgh2345";

// Missing parent folders are made first, because an ofstream does not create them. The temporary
// stream closes at the end of its statement, so the file is complete on return.
void WriteUtf8(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// These relative paths serve twice: as file locations under a corpus folder and as the keys under
// which the Gid map holds each law. Both uses must keep the same spelling.
const std::string kCriminal = Utf8(u8"刑法/刑法.md");
const std::string kCompany = Utf8(u8"民法商法/公司法(2023-12-29).md");
const std::string kBeijing = Utf8(u8"DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md");
const std::string kNewLaw = Utf8(u8"民法商法/新法(2026-01-01).md");

std::string LawText(const char8_t* title, const char8_t* body) {
  return Utf8(u8"# ") + Utf8(title) + Utf8(u8"\n\n2020年1月1日 通过\n\n<!-- INFO END -->\n\n") + Utf8(body) + "\n";
}

// Each test gets its own installation with an imported corpus, plus a folder of changed and new
// laws to make a package from. Tests replace the contents of from_ or the withdrawn list when they
// need another package.
class PackageMaker : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/package_maker_XXXXXX";
    // mkdtemp fills in the XXXXXX inside the string itself, so pattern holds the real folder name
    // afterwards.
    root_ = mkdtemp(pattern.data()) != nullptr ? pattern : pattern + "_failed";
    setup_ = root_ / "setup";
    fs::create_directories(setup_);
    std::string error;
    ASSERT_TRUE(engine::CreateEngineDirectory((setup_ / "lawfile").string(), kAccess, &error)) << error;
    fs::create_directories(setup_ / "weblaw");
    const fs::path corpus = root_ / "corpus";
    WriteUtf8(corpus / kCriminal, LawText(u8"中华人民共和国刑法", u8"第一条 为了惩罚犯罪，制定本法。"));
    // Two files of one law, told apart by the date in their names, give the import a revision
    // history, which the history tests rely on.
    WriteUtf8(corpus / Utf8(u8"民法商法/公司法(2018-10-26).md"), LawText(u8"中华人民共和国公司法", u8"第一条 旧版。"));
    WriteUtf8(corpus / kCompany, LawText(u8"中华人民共和国公司法", u8"第一条 新版。"));
    // This citation gives the regulation a link row, so withdrawing it must also reach the alf
    // table.
    WriteUtf8(corpus / kBeijing, LawText(u8"北京市条例", u8"第一条 根据《中华人民共和国刑法》第一条。"));
    ImportTarget target;
    target.setup_dir = setup_.string();
    target.access = kAccess;
    ImportSummary summary;
    ASSERT_TRUE(ImportCorpus(corpus.string(), target, &summary, &error)) << error;
    // This copy is read before any package is made and is never reloaded, so it keeps the numbers
    // as the import left them even after MakePackage changes the map file.
    ASSERT_TRUE(installed_.Load(GidMapPath(setup_.string()), &error)) << error;

    // The package: the criminal law changed (now citing the installed company law), a new
    // law, the Beijing regulation withdrawn.
    from_ = root_ / "from";
    WriteUtf8(from_ / kCriminal,
              LawText(u8"中华人民共和国刑法", u8"第一条 为了惩罚犯罪，依照《公司法》第一条，制定本法。修改甲乙。"));
    WriteUtf8(from_ / kNewLaw, LawText(u8"中华人民共和国新法", u8"第一条 新法。"));
  }
  void TearDown() override { fs::remove_all(root_); }

  PackageRequest Request(long long number) const {
    PackageRequest request;
    request.setup_dir = setup_.string();
    request.access = kAccess;
    request.number = number;
    request.from_dir = from_.string();
    // The second path was never imported. It is reported in the summary and does not make the
    // package fail; tests that withdraw nothing clear this list.
    request.withdrawn = {kBeijing, Utf8(u8"刑法/从未导入.md")};
    request.out_dir = (root_ / "out").string();
    return request;
  }

  // The records of one package file, unscrambled; none when the file is absent.
  std::vector<Row> PackageFile(long long number, const std::string& name) {
    fs::path source = root_ / "out" / std::to_string(number) / "LawFile" / name;
    if (!fs::exists(source)) return {};
    std::string error;
    fs::path plain = root_ / "plain.trs";
    EXPECT_TRUE(PermuteFile(source.string(), plain.string(), Scramble::kUnscramble, &error)) << error;
    std::string text = Slurp(plain);
    std::vector<Row> rows;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      // On a last line without a line feed, end is npos; substr then stops at the end of the text,
      // and the next line sets pos to the size so that the loop ends.
      std::string line = text.substr(pos, end - pos);
      pos = end == std::string::npos ? text.size() : end + 1;
      if (line == "<REC>") {
        rows.emplace_back();
      } else if (line.size() > 1 && line[0] == '<' && !rows.empty() && line.find(">=") != std::string::npos) {
        // For "<Gid>=123" the ">=" is at 4, so the name is the 3 characters from 1 and the value
        // starts at 6. Lines without this form are skipped, so only the first line of a longer
        // value is kept.
        rows.back()[line.substr(1, line.find(">=") - 1)] = line.substr(line.find(">=") + 2);
      }
    }
    return rows;
  }

  // The map holds plain numbers, while ids in lar records also carry the bit 0x01000000: number 5
  // becomes 16777221. Find gives 0 for an unknown key, which for lar would no longer show as 0
  // here.
  std::uint32_t InstalledGid(const std::string& library, const std::string& key) const {
    return installed_.Find(library, key) | (library == "lar" ? 0x01000000u : 0u);
  }

  fs::path root_, setup_, from_;
  GidMap installed_;
};

// A set ignores the order of the rows and merges equal values, so it does not show how many rows
// there are. A row without the column appears as "(none)" and makes the comparison fail.
std::set<std::string> Column(const std::vector<Row>& rows, const std::string& column) {
  std::set<std::string> values;
  for (const Row& row : rows) {
    auto it = row.find(column);
    values.insert(it == row.end() ? "(none)" : it->second);
  }
  return values;
}

TEST_F(PackageMaker, WritesTheChangedNewAndWithdrawnLawsPerTable) {
  PackageSummary summary;
  std::string error;
  ASSERT_TRUE(MakePackage(Request(1), &summary, &error)) << error;
  EXPECT_EQ(summary.changed_laws, 1);
  EXPECT_EQ(summary.new_laws, 1);
  EXPECT_EQ(summary.withdrawn_laws, 1);
  // Two paths were withdrawn but only one was installed, so the count above is 1 and the other
  // path is listed here.
  EXPECT_EQ(summary.unknown_withdrawn, std::vector<std::string>{Utf8(u8"刑法/从未导入.md")});

  const std::string criminal = std::to_string(InstalledGid("chl", kCriminal));
  const std::string company = std::to_string(InstalledGid("chl", kCompany));
  const std::string beijing = std::to_string(InstalledGid("lar", kBeijing));
  GidMap after;
  ASSERT_TRUE(after.Load(GidMapPath(setup_.string()), &error)) << error;
  // InstalledGid looks in the map from before the package, so the new law has to be looked up in
  // the reloaded one.
  const std::uint32_t new_number = after.Find("chl", kNewLaw);
  ASSERT_NE(new_number, 0u) << "the new law's number is kept in the installation's Gid map";
  EXPECT_EQ(installed_.Find("chl", kNewLaw), 0u);
  for (const auto& [entry, number] : installed_.entries()) {
    // A number already in use within chl would give two laws the same id.
    if (entry.first == "chl") EXPECT_NE(number, new_number) << entry.second;
  }

  // chl: both laws, the changed one under its old Gid; only the changed one is removed first.
  std::vector<Row> chl = PackageFile(1, "chlu.trsj");
  EXPECT_EQ(Column(chl, "唯一标志"), (std::set<std::string>{criminal, std::to_string(new_number)}));
  for (const Row& row : chl) {
    EXPECT_EQ(row.at("时效性"), "01");
    if (row.at("唯一标志") == criminal) EXPECT_EQ(row.at("法规标题"), "中华人民共和国刑法");
  }
  // The id lists name their column Gid for every table checked here, although the records call the
  // id 唯一标志 in chl and ID in his.
  EXPECT_EQ(Column(PackageFile(1, "chlUpGidList.trsj"), "Gid"), std::set<std::string>{criminal});
  // lar: the withdrawn regulation removed, nothing added.
  EXPECT_EQ(Column(PackageFile(1, "larUpGidList.trsj"), "Gid"), std::set<std::string>{beijing});
  // PackageFile returns no rows for an absent file and for an empty one alike, so absence is
  // checked on the disk.
  EXPECT_FALSE(fs::exists(root_ / "out" / "1" / "LawFile" / "laru.trsj"));
  // alf: the link rows of both replaced laws go; the changed law's citation of the installed
  // company law (by its current version) comes in.
  EXPECT_EQ(Column(PackageFile(1, "alfUpGidList.trsj"), "Gid"), (std::set<std::string>{criminal, beijing}));
  std::vector<Row> alf = PackageFile(1, "alfu.trsj");
  ASSERT_EQ(alf.size(), 1u);
  EXPECT_EQ(alf[0].at("Gid"), criminal);
  // The company law is not in the package, so its id can only come from the installation. The text
  // cites it by the short title 公司法, and the row carries the full one.
  EXPECT_EQ(alf[0].at("HtmGid"), company);
  EXPECT_EQ(alf[0].at("Tiao"), "1");
  EXPECT_EQ(alf[0].at("HtmName"), "中华人民共和国公司法");
  EXPECT_EQ(Slurp(root_ / "out" / "1" / kPackageNameFile), "package1\n");

  std::string text = FormatPackageSummary(summary);
  EXPECT_NE(text.find("1 changed, 1 new, 1 withdrawn"), std::string::npos) << text;
  EXPECT_NE(text.find("chl"), std::string::npos) << text;
}

TEST_F(PackageMaker, HistoryOfAReplacedVersionedLawIsReplaced) {
  // Both versions of the company law in the package: its revision history is built anew.
  fs::remove_all(from_);
  WriteUtf8(from_ / Utf8(u8"民法商法/公司法(2018-10-26).md"), LawText(u8"中华人民共和国公司法", u8"第一条 旧版。"));
  WriteUtf8(from_ / kCompany, LawText(u8"中华人民共和国公司法", u8"第一条 新版，改。"));
  PackageRequest request = Request(1);
  request.withdrawn.clear();
  PackageSummary summary;
  std::string error;
  ASSERT_TRUE(MakePackage(request, &summary, &error)) << error;
  std::set<std::string> old_history;
  for (const auto& [entry, number] : installed_.entries()) {
    // History keys start with the path of the law and a "#"; rfind with position 0 is a test for
    // that prefix.
    if (entry.first == "his" && entry.second.rfind(kCompany + "#", 0) == 0) old_history.insert(std::to_string(number));
  }
  // With no history imported, the comparison below would hold between two empty sets and prove
  // nothing.
  ASSERT_FALSE(old_history.empty());
  EXPECT_EQ(Column(PackageFile(1, "hisUpGidList.trsj"), "Gid"), old_history);
  std::vector<Row> his = PackageFile(1, "hisu.trsj");
  ASSERT_FALSE(his.empty());
  EXPECT_EQ(Column(his, "ID"), old_history) << "the same articles keep their ids";
  std::vector<Row> chl = PackageFile(1, "chlu.trsj");
  EXPECT_EQ(Column(chl, "时效性"), (std::set<std::string>{"01", "02"}));
}

TEST_F(PackageMaker, HistoryStaysWhenTheOtherVersionsAreNotInThePackage) {
  // Only the current version of the company law: the installed history is not thrown away
  // for one that the package alone cannot rebuild.
  fs::remove_all(from_);
  WriteUtf8(from_ / kCompany, LawText(u8"中华人民共和国公司法", u8"第一条 新版，改。"));
  PackageRequest request = Request(1);
  request.withdrawn.clear();
  PackageSummary summary;
  std::string error;
  ASSERT_TRUE(MakePackage(request, &summary, &error)) << error;
  EXPECT_EQ(summary.kept_history, 1);
  // Both files must be absent: an id list without records would delete the installed history and
  // put nothing in its place.
  EXPECT_FALSE(fs::exists(root_ / "out" / "1" / "LawFile" / "hisUpGidList.trsj"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "1" / "LawFile" / "hisu.trsj"));
  EXPECT_EQ(Column(PackageFile(1, "chlu.trsj"), "时效性"), (std::set<std::string>{"01"}));
  EXPECT_NE(FormatPackageSummary(summary).find("revision history kept"), std::string::npos);
}

TEST_F(PackageMaker, ARefusedPackageWritesNothing) {
  // Every request below includes the new law, which needs a number. Comparing the map byte for
  // byte shows that a refused package does not use one up.
  const std::string map_before = Slurp(GidMapPath(setup_.string()));
  struct Case {
    long long number;
    std::vector<std::string> withdrawn;
    const char* why;
  };
  fs::create_directories(root_ / "out" / "7");
  // 2147483648 is one more than a signed 32-bit number can hold. Number 7 meets the folder made
  // above, and the new law cannot be withdrawn while it is among the files to add.
  const Case cases[] = {
      {0, {}, "1 to"},
      {2147483648LL, {}, "1 to"},
      {7, {}, "already exists"},
      {3, {kNewLaw}, "also among the changed"},
      {3, {Utf8(u8"其他文件/说明.txt")}, "no law file"},
  };
  for (const Case& c : cases) {
    PackageRequest request = Request(c.number);
    request.withdrawn = c.withdrawn;
    PackageSummary summary;
    std::string error;
    EXPECT_FALSE(MakePackage(request, &summary, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(Slurp(GidMapPath(setup_.string())), map_before) << c.why;
  }
  // Nothing but the folder made above.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_ / "out")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"7"});
  // The folder that was already there must not have been filled before the refusal.
  EXPECT_TRUE(fs::is_empty(root_ / "out" / "7"));
}

}  // namespace
}  // namespace lawsearch::update
