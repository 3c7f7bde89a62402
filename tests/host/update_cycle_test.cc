// The whole update cycle from the command line: a demo installation of a small corpus,
// packages 1 and 2 made from changed, new and withdrawn laws, `lawsearch update`
// against the running server, then searches: exactly the new texts are found, the
// withdrawn laws are gone, every other record is as it was; a second run has nothing to
// do, and a damaged package 3 is refused with the server's text and changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "host/http_get.h"
#include "host/server_process.h"

namespace lawsearch::testing {
namespace {

namespace fs = std::filesystem;
using host::HttpAddress;
using host::HttpGet;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Law(const std::string& title, const std::string& body) {
  return "# " + title + "\n\n2020年1月1日 通过\n\n<!-- INFO END -->\n\n" + body + "\n";
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the lawsearch binary with `args` (shell-quoted here); its stdout, and its exit code in *code.
std::string RunTool(const std::vector<std::string>& args, int* code) {
  std::string command = Quoted(LAWSEARCH_BINARY);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>/dev/null";
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *code = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = ::pclose(pipe);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

const std::string kA = "民法商法/甲法.md";
const std::string kB = "民法商法/乙法.md";
const std::string kC = "行政法/丙法.md";
const std::string kD = "经济法/丁法.md";
const std::string kKept = "刑法/戊法.md";
const std::string kNew = "社会法/己法.md";
const std::string kLocal = "DLC/北京地方法规/地方性法规/北京/北京市条例(2020-03-27).md";
const std::string kCase = "案例/劳动人事/加班费案.md";

void WriteCorpus(const fs::path& dir) {
  WriteText(dir / kA, Law("中华人民共和国甲法", "第一条 甲法原文青青青。\n\n第二条 其他。"));
  WriteText(dir / kB, Law("中华人民共和国乙法", "第一条 依照《中华人民共和国甲法》第一条，制定本法。"));
  WriteText(dir / kC, Law("中华人民共和国丙法", "第一条 丙法原文丙丙丙。"));
  WriteText(dir / kD, Law("中华人民共和国丁法", "第一条 丁法原文丁丁丁。"));
  WriteText(dir / kKept, Law("中华人民共和国戊法", "第一条 戊法原文戊戊戊，依照《中华人民共和国甲法》第二条。"));
  WriteText(dir / kLocal, Law("北京市条例", "第一条 根据《中华人民共和国甲法》第一条，北北北。"));
  WriteText(dir / kCase, "# 加班费案\n\n<!-- INFO END -->\n\n## 案例分析\n\n《中华人民共和国甲法》第一条规定，案案案。\n");
}

class UpdateCycle : public ::testing::Test {
 protected:
  // The records of `table` matching `expression`, as the search tool lists them.
  std::string Search(const std::string& table, const std::string& expression) {
    int code = 0;
    std::string out = RunTool({"search", "--settings", settings_, "--table", table, expression}, &code);
    EXPECT_EQ(code, 0) << table << " " << expression;
    return out;
  }
  std::string Update(const fs::path& packages, int* code) {
    return RunTool({"update", "--settings", settings_, "--url", url_, "--packages", packages.string()}, code);
  }

  std::string settings_, url_;
};

// The titles a search lists (one record a line after the count: "gid TAB title").
std::set<std::string> Titles(const std::string& listing) {
  std::set<std::string> titles;
  std::size_t pos = listing.find('\n');
  while (pos != std::string::npos && pos + 1 < listing.size()) {
    std::size_t end = listing.find('\n', pos + 1);
    std::string line = listing.substr(pos + 1, end - pos - 1);
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos) titles.insert(line.substr(tab + 1));
    pos = end;
  }
  return titles;
}

// Title → Gid of the records a search lists.
std::map<std::string, std::string> Gids(const std::string& listing) {
  std::map<std::string, std::string> gids;
  std::size_t pos = listing.find('\n');
  while (pos != std::string::npos && pos + 1 < listing.size()) {
    std::size_t end = listing.find('\n', pos + 1);
    std::string line = listing.substr(pos + 1, end - pos - 1);
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos) gids[line.substr(tab + 1)] = line.substr(0, tab);
    pos = end;
  }
  return gids;
}

TEST_F(UpdateCycle, PackagesMadeLoadedAndSearched) {
  const fs::path root = fs::temp_directory_path() / ("update_cycle_" + std::to_string(::getpid()));
  fs::remove_all(root);
  WriteCorpus(root / "corpus");
  // Package 1: 甲 changed, 己 new, 丙 withdrawn. Package 2: 甲 changed again, 乙 changed, 丁 withdrawn.
  WriteText(root / "p1" / kA, Law("中华人民共和国甲法", "第一条 甲法新文红红红。\n\n第二条 其他。"));
  WriteText(root / "p1" / kNew, Law("中华人民共和国己法", "第一条 己法原文己己己，依照《中华人民共和国甲法》第一条。"));
  WriteText(root / "w1.txt", kC + "\n");
  WriteText(root / "p2" / kA, Law("中华人民共和国甲法", "第一条 甲法二版金金金。\n\n第二条 其他。"));
  WriteText(root / "p2" / kB, Law("中华人民共和国乙法", "第一条 依照《中华人民共和国甲法》第一条，乙法新文火火火。"));
  WriteText(root / "w2.txt", "# withdrawn in package 2\n" + kD + "\r\n");
  const fs::path packages = root / "packages";

  std::map<std::string, std::string> before;  // table → its listing before the update
  ServerSetup setup;
  setup.corpus_dir = (root / "corpus").string();
  setup.prepare = [&](const std::string& dir) {
    settings_ = dir + "/settings.ini";
    for (const char* table : {"chl", "lar", "cas"}) before[table] = Search(table, "");
    before["kept"] = Search("chl", "全文=戊戊戊");
    int code = 0;
    std::string made = RunTool({"make-package", "--settings", settings_, "--number", "1", "--from", (root / "p1").string(),
                            "--withdrawn", (root / "w1.txt").string(), "--name", "更新包一.rar", packages.string()},
                           &code);
    EXPECT_EQ(code, 0) << made;
    EXPECT_NE(made.find("1 changed, 1 new, 1 withdrawn"), std::string::npos) << made;
    made = RunTool({"make-package", "--settings", settings_, "--number", "2", "--from", (root / "p2").string(),
                "--withdrawn", (root / "w2.txt").string(), packages.string()},
               &code);
    EXPECT_EQ(code, 0) << made;
    EXPECT_NE(made.find("2 changed, 0 new, 1 withdrawn"), std::string::npos) << made;
    return code == 0;
  };
  ServerProcess server(setup);
  ASSERT_TRUE(server.started()) << server.output();
  url_ = "http://127.0.0.1:" + std::to_string(server.port()) + "/weblaw/lexora.dll";

  int code = 0;
  std::string out = Update(packages, &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("loaded 2 package(s): 1 2"), std::string::npos) << out;

  // Exactly the new texts are found; the withdrawn laws and the replaced texts are gone.
  const std::map<std::string, std::set<std::string>> found = {
      {"全文=金金金", {"中华人民共和国甲法"}}, {"全文=火火火", {"中华人民共和国乙法"}},
      {"全文=己己己", {"中华人民共和国己法"}}, {"全文=红红红", {}},
      {"全文=青青青", {}},                     {"全文=丙丙丙", {}},
      {"全文=丁丁丁", {}},
  };
  for (const auto& [expression, titles] : found) EXPECT_EQ(Titles(Search("chl", expression)), titles) << expression;
  EXPECT_EQ(Titles(Search("chl", "")), (std::set<std::string>{"中华人民共和国甲法", "中华人民共和国乙法",
                                                              "中华人民共和国戊法", "中华人民共和国己法"}));
  // The changed laws kept their Gids; the new one has a Gid no record had.
  std::map<std::string, std::string> gids_before = Gids(before["chl"]);
  std::map<std::string, std::string> gids_after = Gids(Search("chl", ""));
  for (const std::string& title : {"中华人民共和国甲法", "中华人民共和国乙法", "中华人民共和国戊法"}) {
    EXPECT_EQ(gids_after[title], gids_before[title]) << title;
  }
  for (const auto& [title, gid] : gids_before) EXPECT_NE(gids_after["中华人民共和国己法"], gid) << title;
  // One link row of 乙 citing 甲, not one per load.
  EXPECT_EQ(Search("alf", "Gid=" + gids_after["中华人民共和国乙法"]).substr(0, 11), "totalrec=1 ");
  // Everything else is as it was.
  EXPECT_EQ(Search("lar", ""), before["lar"]);
  EXPECT_EQ(Search("cas", ""), before["cas"]);
  EXPECT_EQ(Search("chl", "全文=戊戊戊"), before["kept"]);

  // The server itself searches the new texts: one hit, 甲法, for its new word; none for the old one.
  HttpAddress address{"127.0.0.1", std::to_string(server.port()), "/weblaw/lexora.dll"};
  auto server_search = [&](const std::string& gbk_keyword_escaped) {
    int status = 0;
    std::string body, error;
    EXPECT_TRUE(HttpGet(address, address.path + "?ShowSearchResult&Db=chl&fulltext=" + gbk_keyword_escaped, 10000,
                        1 << 22, &status, &body, &error))
        << error;
    EXPECT_EQ(status, 200);
    return body;
  };
  std::string page = server_search("%BD%F0%BD%F0%BD%F0");  // 金金金
  EXPECT_NE(page.find("totalrec: 1,"), std::string::npos);
  EXPECT_NE(page.find("\"\xD6\xD0\xBB\xAA\xC8\xCB\xC3\xF1\xB9\xB2\xBA\xCD\xB9\xFA\xBC\xD7\xB7\xA8\""), std::string::npos)
      << "中华人民共和国甲法 (GBK) is the hit";
  EXPECT_NE(server_search("%C7%E0%C7%E0%C7%E0").find("totalrec: 0,"), std::string::npos);  // 青青青

  int status = 0;
  std::string body, error;
  ASSERT_TRUE(HttpGet(address, address.path + "?GetLocalPackList", 10000, 1 << 20, &status, &body, &error)) << error;
  EXPECT_EQ(body, "<MaxId>=2\r\n<PackList>= 0, 1, 2,\r\n");

  // A second run has nothing to do.
  out = Update(packages, &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("nothing to do"), std::string::npos) << out;

  // Package 3 with a cut-off records file: refused with the server's text, nothing changes.
  WriteText(root / "p3" / kB, Law("中华人民共和国乙法", "第一条 乙法三版木木木。"));
  out = RunTool({"make-package", "--settings", settings_, "--number", "3", "--from", (root / "p3").string(),
             packages.string()},
            &code);
  ASSERT_EQ(code, 0) << out;
  const fs::path records = packages / "3" / "LawFile" / "chlu.trsj";
  fs::resize_file(records, fs::file_size(records) / 2 + 7);
  const std::string chl_before = Search("chl", "");
  out = Update(packages, &code);
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("package 3 refused: "), std::string::npos) << out;
  EXPECT_EQ(Search("chl", ""), chl_before);
  EXPECT_EQ(Titles(Search("chl", "全文=火火火")), std::set<std::string>{"中华人民共和国乙法"});
  ASSERT_TRUE(HttpGet(address, address.path + "?GetLocalPackList", 10000, 1 << 20, &status, &body, &error)) << error;
  EXPECT_EQ(body, "<MaxId>=2\r\n<PackList>= 0, 1, 2,\r\n");

  fs::remove_all(root);
}

}  // namespace
}  // namespace lawsearch::testing
