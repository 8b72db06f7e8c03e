#include <gtest/gtest.h>

#include "browser/tandu_cef_browser_client_impl.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/response.h"

namespace {

using platform::browser::CCookieManager;
using platform::browser::CResponse;
using platform::browser::ECookieSameSite;
using platform::browser::SCookie;
using TanduRodado::CEFBrowser::CTanduCEFBrowserClientImpl;

class CCookieCollector : public platform::browser::ICookieVisitor {
 public:
  bool Visit(const SCookie& cookie, int, int, bool&) override {
    cookies.push_back(cookie);
    return true;
  }
  std::vector<SCookie> cookies;
};

std::vector<SCookie> StoredCookies() {
  CCookieCollector collector;
  CCookieManager::GetGlobalManager()->VisitAllCookies(collector);
  return collector.cookies;
}

class BrowserCookiesTest : public ::testing::Test {
 protected:
  void SetUp() override { CCookieManager::GetGlobalManager()->Clear(); }
  void TearDown() override { CCookieManager::GetGlobalManager()->Clear(); }

  std::shared_ptr<CTanduCEFBrowserClientImpl> m_client = std::make_shared<CTanduCEFBrowserClientImpl>(nullptr, 1, 1);
};

TEST_F(BrowserCookiesTest, CapturesSetCookieHeadersOfAnyCasingAndValuesWithEquals) {
  struct SCase {
    const char* headerName;
    const char* headerValue;
    const char* name;
    const char* value;
  };
  const SCase captured[] = {
      {"set-cookie", "a=b; path=/", "a", "b"},
      {"Set-Cookie", "sid=YWJjZA==; Path=/; HttpOnly", "sid", "YWJjZA=="},
      {"SET-COOKIE", "plain=1", "plain", "1"},
      {"Set-Cookie", " spaced = v ; Path=/", "spaced", "v"},
      {"Set-Cookie", "empty=; Path=/", "empty", ""},
  };
  for (const SCase& entry : captured) {
    const auto response =
        std::make_shared<CResponse>(200, CResponse::THeaderMap{{entry.headerName, entry.headerValue}});
    EXPECT_FALSE(m_client->OnResourceResponse(nullptr, nullptr, nullptr, response));
    TTndString<char> value = "unset";
    EXPECT_TRUE(m_client->GetCookie(entry.name, value)) << entry.headerValue;
    EXPECT_EQ(value, entry.value) << entry.headerValue;
  }
  const auto ignored = std::make_shared<CResponse>(
      200, CResponse::THeaderMap{{"Set-Cookie", "noequals; path=/"}, {"Set-Cookie", "=novalue"}, {"X-Cookie", "x=1"}});
  m_client->OnResourceResponse(nullptr, nullptr, nullptr, ignored);
  TTndString<char> value = "unchanged";
  EXPECT_FALSE(m_client->GetCookie("noequals", value));
  EXPECT_FALSE(m_client->GetCookie("", value));
  EXPECT_FALSE(m_client->GetCookie("x", value));
  EXPECT_EQ(value, "unchanged");
}

TEST_F(BrowserCookiesTest, LaterHeadersReplaceTheCapturedValue) {
  const auto response =
      std::make_shared<CResponse>(200, CResponse::THeaderMap{{"Set-Cookie", "a=1"}, {"Set-Cookie", "a=2"}});
  m_client->OnResourceResponse(nullptr, nullptr, nullptr, response);
  TTndString<char> value;
  ASSERT_TRUE(m_client->GetCookie("a", value));
  EXPECT_EQ(value, "2");
}

TEST_F(BrowserCookiesTest, SetCookieParsesTheTextIntoTheStore) {
  ASSERT_TRUE(m_client->SetCookie("http://127.0.0.1:8080/app",
                                  "x=1; Secure; HttpOnly; SameSite=Strict; "
                                  "expires=Wed, 01 Jan 2031 00:00:00 GMT; Max-Age=60"));
  auto cookies = StoredCookies();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].name, "x");
  EXPECT_EQ(cookies[0].value, "1");
  EXPECT_TRUE(cookies[0].secure);
  EXPECT_TRUE(cookies[0].httpOnly);
  EXPECT_EQ(cookies[0].sameSite, ECookieSameSite::kStrict);
  EXPECT_FALSE(cookies[0].hasExpires);
  EXPECT_EQ(cookies[0].path, "/");

  CCookieManager::GetGlobalManager()->Clear();
  // Attributes never become the name; the name keeps its case.
  ASSERT_TRUE(m_client->SetCookie("http://127.0.0.1/",
                                  "Session=abc=; Domain=127.0.0.1; Priority=High; "
                                  "Partitioned; path=/app; samesite=lax"));
  cookies = StoredCookies();
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].name, "Session");
  EXPECT_EQ(cookies[0].value, "abc=");
  EXPECT_EQ(cookies[0].domain, "127.0.0.1");
  EXPECT_EQ(cookies[0].path, "/app");
  EXPECT_EQ(cookies[0].sameSite, ECookieSameSite::kLax);
}

TEST_F(BrowserCookiesTest, SetCookieRefusesTextWithoutAPair) {
  for (const char* text : {"", "; path=/", "secure", "=1; path=/"}) {
    EXPECT_FALSE(m_client->SetCookie("http://127.0.0.1/", text)) << text;
  }
  EXPECT_FALSE(m_client->SetCookie("ftp://127.0.0.1/", "a=1"));
  EXPECT_TRUE(StoredCookies().empty());
}

}  // namespace
