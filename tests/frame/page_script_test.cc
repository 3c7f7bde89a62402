#include "frame/page_script.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/query_params.h"

namespace lawsearch::frame {
namespace {

TEST(EscapeScriptString, Table) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\"b", "a\\\"b"},
      {"a\\b", "a\\\\b"},
      {"l1\r\nl2", "l1\\r\\nl2"},
      {"</script>", "<\\/script>"},
      {"a<b", "a<b"},
      {"<", "<"},
      {"<!--<script>", "<\\!--<script>"},
      {"a<!--", "a<\\!--"},
      {"<<!--</", "<<\\!--<\\/"},
      {"<!-", "<!-"},
      {"<!-x--", "<!-x--"},
      {"<!>", "<!>"},
      {"中文", "中文"},
      // A GBK pair whose trail byte is "\" is copied whole, then the quote is escaped.
      {"\x95\x5C\"", "\x95\x5C\\\""},
      {"\x81\x40", "\x81\x40"},
      {"\xFE\xFE", "\xFE\xFE"},
      // A lead byte without a trail byte is no character: written as "?".
      {"\xD6\"", "?\\\""},
      {"\xD6<\\/", "?<\\\\/"},
      {"\xD6</", "?<\\/"},
      {"\xD6<!--", "?<\\!--"},
      {"x\xD6", "x?"},
      {"\xD6\x7F", "?\x7F"},
      {"\xD6\xFF", "?\xFF"},
      {"\xD6\xD6\xD6\"", "\xD6\xD6?\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeScriptString(c.input), c.expected) << c.input;
}

// What arrives as %D6%22 or %D6%3C/ must stay inside the string literal.
TEST(EscapeScriptString, DecodedInjectionsStayInsideTheString) {
  for (const char* query : {"?lib=%D6%22;alert(1);//", "?lib=%D6%3C/script><script>alert(1)//",
                            "?lib=%D6%3C!--%3Cscript%3E"}) {
    std::string value = GetQueryParam("lib", DecodeQuery(query));
    std::string escaped = EscapeScriptString(value);
    // Every quote is escaped, and no "</" or "<!--" survives.
    for (std::size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] == '"') {
        ASSERT_GT(i, 0u) << query;
        EXPECT_EQ(escaped[i - 1], '\\') << query;
      }
    }
    EXPECT_EQ(escaped.find("</"), std::string::npos) << query;
    EXPECT_EQ(escaped.find("<!--"), std::string::npos) << query;
    EXPECT_EQ(escaped[0], '?') << query;
  }
}

}  // namespace
}  // namespace lawsearch::frame
