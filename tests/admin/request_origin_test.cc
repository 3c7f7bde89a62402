/*
 * Checks how a request is judged to come from the site itself or from another one. SiteOf reduces
 * an http or https URL to its lower-case host and any port that is not the scheme's default, and
 * gives an empty string for anything else. IsCrossSite looks at Origin, then Sec-Fetch-Site, then
 * Referer, and the first one present decides; Origin and Referer are compared with the Host
 * header.
 */
#include "admin/request_origin.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lawsearch::admin {
namespace {

// User name, path and query are cut off, while the brackets of an IPv6 address stay, since they
// keep its colons apart from the port's.
TEST(SiteOf, Table) {
  struct Case {
    const char* url;
    const char* site;
  } cases[] = {
      {"http://law.example", "law.example"},
      {"HTTPS://Law.Example/weblaw/lexora.dll?AdminLink", "law.example"},
      {"http://law.example:80/x", "law.example"},        // the default port is dropped
      {"https://law.example:443", "law.example"},
      {"http://law.example:443", "law.example:443"},     // not the scheme's default
      {"http://law.example:8080?x", "law.example:8080"},
      {"http://user:pw@law.example/x", "law.example"},
      {"http://[::1]:8080/x", "[::1]:8080"},
      {"http://[::1]", "[::1]"},
      {"http://[::1]:80", "[::1]"},
      {"null", ""},
      {"file:///etc/passwd", ""},
      {"ftp://law.example", ""},
      {"http://", ""},
      {"law.example", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SiteOf(c.url), c.site) << c.url;
}

// Requests to the site law.example:8080, with the given headers as server variables.
bool CrossSite(std::map<std::string, std::string> headers, const std::string& host = "law.example:8080") {
  frame::Request request;
  // An empty host leaves the variable unset, as in a request without a Host header.
  if (!host.empty()) request.server_variables["HTTP_HOST"] = host;
  for (auto& [name, value] : headers) request.server_variables[name] = value;
  frame::Context ctx(request);
  return IsCrossSite(ctx);
}

// The scheme may differ but host and port must match as a whole, so law.example.evil.example does
// not pass as law.example. A Referer counts by its host, not by what its path contains.
// Sec-Fetch-Site passes only as same-origin or none; an unknown value is refused.
TEST(IsCrossSite, OriginThenFetchSiteThenReferer) {
  struct Case {
    std::map<std::string, std::string> headers;
    bool cross;
  } cases[] = {
      {{}, false},  // a command-line client
      {{{"HTTP_ORIGIN", "http://law.example:8080"}}, false},
      {{{"HTTP_ORIGIN", "https://LAW.example:8080"}}, false},  // behind a TLS proxy
      {{{"HTTP_ORIGIN", "http://evil.example"}}, true},
      {{{"HTTP_ORIGIN", "http://law.example"}}, true},  // another port is another origin
      {{{"HTTP_ORIGIN", "http://law.example.evil.example:8080"}}, true},
      {{{"HTTP_ORIGIN", "null"}}, true},
      {{{"HTTP_ORIGIN", "http://law.example:8080, http://evil.example"}}, true},  // two Origin headers
      {{{"HTTP_SEC_FETCH_SITE", "same-origin"}}, false},
      {{{"HTTP_SEC_FETCH_SITE", "none"}}, false},
      {{{"HTTP_SEC_FETCH_SITE", "same-site"}}, true},
      {{{"HTTP_SEC_FETCH_SITE", "cross-site"}}, true},
      {{{"HTTP_SEC_FETCH_SITE", "bogus"}}, true},
      {{{"HTTP_REFERER", "http://law.example:8080/weblaw/lexora.dll?AdminLink"}}, false},
      {{{"HTTP_REFERER", "http://evil.example/law.example:8080/"}}, true},
      {{{"HTTP_REFERER", "not a url"}}, true},
      // The first header present decides.
      {{{"HTTP_ORIGIN", "http://law.example:8080"}, {"HTTP_SEC_FETCH_SITE", "cross-site"}}, false},
      {{{"HTTP_ORIGIN", "http://evil.example"}, {"HTTP_SEC_FETCH_SITE", "same-origin"}}, true},
      {{{"HTTP_SEC_FETCH_SITE", "same-origin"}, {"HTTP_REFERER", "http://evil.example/"}}, false},
      {{{"HTTP_SEC_FETCH_SITE", "cross-site"}, {"HTTP_REFERER", "http://law.example:8080/"}}, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [n, v] : c.headers) shown += n + ": " + v + "; ";
    EXPECT_EQ(CrossSite(c.headers), c.cross) << shown;
  }
}

TEST(IsCrossSite, HostWithAndWithoutTheDefaultPort) {
  EXPECT_FALSE(CrossSite({{"HTTP_ORIGIN", "http://law.example"}}, "law.example"));
  EXPECT_FALSE(CrossSite({{"HTTP_ORIGIN", "http://law.example"}}, "LAW.EXAMPLE:80"));
  // The port of Host is dropped by the scheme of the origin: 443 is the default for https, so this
  // matches, but for http in the next line it stays and differs.
  EXPECT_FALSE(CrossSite({{"HTTP_ORIGIN", "https://law.example"}}, "law.example:443"));
  EXPECT_TRUE(CrossSite({{"HTTP_ORIGIN", "http://law.example"}}, "law.example:443"));
  EXPECT_FALSE(CrossSite({{"HTTP_ORIGIN", "http://[::1]:8080"}}, "[::1]:8080"));
  // No Host to compare with: an origin cannot be shown to be the site's.
  EXPECT_TRUE(CrossSite({{"HTTP_ORIGIN", "http://law.example"}}, ""));
  // With none of the three headers there is nothing to compare, so a missing Host does no harm.
  EXPECT_FALSE(CrossSite({}, ""));
}

}  // namespace
}  // namespace lawsearch::admin
