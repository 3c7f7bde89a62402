// Laws of the real corpus (LAWSEARCH_CORPUS), as the import stores them, in every Word
// form: a well-formed document with the title, the first and the last article in order.
#include <expat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "export/word_conversion.h"
#include "text/convert.h"
#include "text/gbk.h"
#include "update/corpus_reader.h"
#include "update/law_text.h"
#include "word/zip_reader.h"

namespace lawsearch::exporting {
namespace {

std::string Gbk(std::string_view utf8) { return text::Utf8ToGbk(utf8).text; }

struct StoredLaw {
  std::string title;  // GBK
  std::string text;   // the stored full text, GBK
  std::string first_article, last_article;  // the start of each, GBK
};

// The law at `relative` (UTF-8 path inside the corpus) as the import stores it; empty
// title when the corpus is not there.
StoredLaw ReadStoredLaw(const char8_t* path) {
  const std::string relative(reinterpret_cast<const char*>(path));
  const char* dir = std::getenv("LAWSEARCH_CORPUS");
  StoredLaw law;
  if (dir == nullptr) return law;
  std::ifstream in(std::filesystem::path(dir) / std::filesystem::path(path), std::ios::binary);
  if (!in) return law;
  std::stringstream utf8;
  utf8 << in.rdbuf();
  update::CorpusFile file;
  if (!update::ClassifyCorpusPath(relative, &file)) return law;
  update::CorpusRecord record = update::ReadCorpusText(file, utf8.str());
  for (const auto& [name, value] : record.record.fields) {
    if (name == "全文") law.text = value;
  }
  law.title = record.record.title;
  update::LawText parsed = update::ParseLawText(Gbk(utf8.str()));
  std::string body;
  for (const std::string& line : parsed.body_lines) body += line + "\n";
  auto articles = update::SplitArticles(body);
  if (!articles.empty()) {
    law.first_article = articles.front().second;
    law.last_article = articles.back().second;
  }
  return law;
}

bool WellFormedUtf8(const std::string& xml) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return ok;
}

// The document.xml of a .docx package.
std::string DocxBody(const std::string& package) { return Unzip(package)["word/document.xml"]; }

// Positions of each piece in `text`, in order; false when one is missing or out of order.
::testing::AssertionResult InOrder(const std::string& text, std::initializer_list<std::string> pieces) {
  std::size_t from = 0;
  for (const std::string& piece : pieces) {
    std::size_t at = text.find(piece, from);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "missing after " << from << ": " << piece;
    from = at + piece.size();
  }
  return ::testing::AssertionSuccess();
}

// The first characters of an article as the conversion writes them: spaces full-width.
std::string Start(const std::string& article) {
  std::string out;
  for (char c : article) out += c == ' ' ? std::string("　") : std::string(1, c);
  return std::string(text::CutToChars(out, 16));
}

// A long law, a judicial interpretation and a local regulation.
const char8_t* const kLaws[] = {
    u8"宪法相关法/立法法(2023-03-13).md",
    u8"司法解释/人民检察院刑事诉讼规则(2019-12-02).md",
    u8"DLC/北京地方法规/地方性法规/北京/北京市数字经济促进条例(2022-11-25).md",
};

class CorpusLaws : public ::testing::TestWithParam<int> {};

TEST_P(CorpusLaws, EveryFormHoldsTitleAndArticlesInOrder) {
  StoredLaw law = ReadStoredLaw(kLaws[GetParam()]);
  if (law.title.empty()) GTEST_SKIP() << "LAWSEARCH_CORPUS does not hold the law; skipping";
  ASSERT_FALSE(law.first_article.empty());
  const std::string first = Start(law.first_article), last = Start(law.last_article);

  std::string xml = WordXmlDocument(law.text, "");
  const std::string declared = "encoding=\"GBK\"";
  ASSERT_EQ(xml.find(declared), 20u);
  std::string xml_utf8 = xml;
  xml_utf8.replace(20, declared.size(), "encoding=\"UTF-8\"");
  text::Converted converted = text::GbkToUtf8(xml_utf8);
  EXPECT_EQ(converted.replaced, 0);
  EXPECT_TRUE(WellFormedUtf8(converted.text));
  EXPECT_TRUE(InOrder(xml, {law.title, first, last}));

  std::string html = WordHtmlDocument(law.text, "");
  EXPECT_TRUE(InOrder(html, {"<title>" + law.title + "</title>", "<p class=\"title\">" + law.title + "</p>", first, last}));

  std::string error;
  std::string docx = DocxDocument(law.text, "", &error);
  ASSERT_FALSE(docx.empty()) << error;
  std::string document = DocxBody(docx);
  EXPECT_TRUE(WellFormedUtf8(document));
  EXPECT_TRUE(InOrder(document, {text::GbkToUtf8(law.title).text, text::GbkToUtf8(first).text,
                                 text::GbkToUtf8(last).text}));
}

INSTANTIATE_TEST_SUITE_P(Word, CorpusLaws, ::testing::Range(0, 3));

}  // namespace
}  // namespace lawsearch::exporting
