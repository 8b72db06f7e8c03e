#include "app/lobby/login_page_url.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginPageUrlTest, TheClientIdJoinsByTheQuestionMarkRule) {
  const struct {
    const char* url;
    const char* expected;
  } cases[] = {
      {"https://login.test/page", "https://login.test/page?clientId=C1"},
      {"https://login.test/page?", "https://login.test/page?clientId=C1"},
      {"https://login.test/page?lang=en", "https://login.test/page?lang=en&clientId=C1"},
      {"https://login.test/?a=1?b", "https://login.test/?a=1?b&clientId=C1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TalmirLoginUrlWithClientId(c.url, "C1"), c.expected) << c.url;
}

// A second start's text adds its query to the page, encoded so that it
// cannot change the URL beyond its query; anything else changes nothing.
TEST(LoginPageUrlTest, AnInvokeTextAddsItsEncodedQueryOrNothing) {
  const struct {
    const char* page;
    const char* text;
    const char* expected;  // null: refused
  } cases[] = {
      {"https://login.test/page", "zuzoredeve://registration?tgt=TGT-1", "https://login.test/page?tgt=TGT-1"},
      {"https://login.test/page?clientId=C1", "zuzoredeve://x?a=1&b=2", "https://login.test/page?clientId=C1&a=1&b=2"},
      {"https://login.test/page", "zuzoredeve://x?a=<script> \"#", "https://login.test/page?a=%3Cscript%3E%20%22%23"},
      {"https://login.test/page", "zuzoredeve://x?a=%41%zz", "https://login.test/page?a=%41%25zz"},
      {"https://login.test/page", "zuzoredeve://x?a=1\r\nSet-Cookie: b=2", nullptr},
      {"https://login.test/page", "zuzoredeve://x?a=\x01", nullptr},
      {"https://login.test/page", "zuzoredeve://registration", nullptr},
      {"https://login.test/page", "zuzoredeve://x?a=1?b=2", nullptr},
      {"https://login.test/page", "https://other.test/?a=1", nullptr},
      {"", "zuzoredeve://x?a=1", nullptr},
  };
  for (const auto& c : cases) {
    TTndString<char> out = "untouched";
    const bool taken = TalmirLoginUrlForInvoke(c.page, c.text, out);
    EXPECT_EQ(taken, c.expected != nullptr) << c.text;
    EXPECT_EQ(out, c.expected != nullptr ? c.expected : "untouched") << c.text;
  }
}

TEST(LoginPageUrlTest, TheLinkIsTheArgumentThatStartsWithTheScheme) {
  const struct {
    const char* commandLine;
    const char* link;
  } cases[] = {
      {"/opt/MorvikPoker zuzoredeve://registration?tgt=T1", "zuzoredeve://registration?tgt=T1"},
      {"/opt/MorvikPoker \"zuzoredeve://x?a=b c\" ticket=1", "zuzoredeve://x?a=b c"},
      {"zuzoredeve://x?a=1 other", "zuzoredeve://x?a=1"},
      {"/opt/MorvikPoker ticket=zuzoredeve://x?a=1", ""},
      {"/opt/MorvikPoker ticket=1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TalmirSchemeArgument(c.commandLine), c.link) << c.commandLine;
}

}  // namespace
