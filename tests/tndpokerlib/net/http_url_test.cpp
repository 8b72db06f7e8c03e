#include "tndpokerlib/net/http_url.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/parameter_set.h"

namespace tndpokerlib {
namespace {

struct SQueryCase {
  const char* url;
  std::vector<std::pair<const char*, const char*>> parameters;
  const char* expected;
};

TEST(TndHttpUrlWithQuery, RendersParametersSortedAndEscaped) {
  const SQueryCase cases[] = {
      {"https://h/list", {{"b", "2"}, {"a", "1"}}, "https://h/list?a=1&b=2"},
      {"https://h/list/", {{"a", "1"}}, "https://h/list?a=1"},
      {"https://h/list///", {{"a", "1"}}, "https://h/list?a=1"},
      {"https://h/list", {{"q", "a b&c=d/é"}}, "https://h/list?q=a%20b%26c%3Dd%2F%C3%A9"},
      {"https://h/list", {{"k y", ""}}, "https://h/list?k%20y="},
      {"https://h/list", {{"safe", "A-z_0.9~"}}, "https://h/list?safe=A-z_0.9~"},
      {"https://h/list?x=1", {{"a", "1"}}, "https://h/list?x=1&a=1"},
      {"https://h/list/", {}, "https://h/list/"},
  };
  for (const SQueryCase& c : cases) {
    CTndParameterSet query;
    for (const auto& [name, value] : c.parameters) {
      query.Add(name, value);
    }
    EXPECT_EQ(TndHttpUrlWithQuery(c.url, &query), c.expected) << c.url;
  }
  EXPECT_EQ(TndHttpUrlWithQuery("https://h/list/", nullptr), "https://h/list/");
}

TEST(TndHttpUrlForLog, DropsCredentialsQueryAndFragment) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://h/login?ticket=T1&token=S", "https://h/login"},
      {"https://user:secret@h:8443/p/q?x=1", "https://h:8443/p/q"},
      {"https://h/p#token=S", "https://h/p"},
      {"https://u:p@h?x", "https://h"},
      {"https://h/mail/a@b", "https://h/mail/a@b"},
      {"https://h/plain", "https://h/plain"},
  };
  for (const auto& [url, expected] : cases) {
    EXPECT_EQ(TndHttpUrlForLog(url), expected) << url;
  }
}

}  // namespace
}  // namespace tndpokerlib
