#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

#include "browser/resolve_web_view_url.h"
#include "foundation/path_resolver.h"
#include "tests/support/fake_home.h"

namespace {

using tndpokerlib::TndResolveWebViewUrl;

struct SUrlCase {
  const char* what;
  const char* url;
  // "cache" or "app" and the file's path below that root; "" for the input
  // itself, null for the empty text.
  const char* root;
  const char* file;
};

void PrintTo(const SUrlCase& c, std::ostream* out) { *out << c.what; }

// Real files under a fresh "cache:" root (the data folder) and "app:" root
// (the working directory).
class ResolveWebViewUrlTest : public ::testing::TestWithParam<SUrlCase> {
 protected:
  void SetUp() override {
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    for (const char* path : {"pages/help.html", "pages/both.html", "my page#1.html", "name/help.html"}) {
      Write(Cache() + path);
    }
    for (const char* path : {"pages/app-only.html", "pages/both.html"}) {
      Write(App() + path);
    }
    Write(Cache() + "../outside.html");
  }
  void TearDown() override { CTndPathResolver::GetInstance()->ResetForTests(); }

  static std::string Cache() { return CTndPathResolver::GetInstance()->GetCacheRoot(); }
  static std::string App() { return CTndPathResolver::GetInstance()->GetAppRoot(); }
  static void Write(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "<html></html>";
  }

  CFakeHome m_home;
};

TEST_P(ResolveWebViewUrlTest, Resolves) {
  const SUrlCase& c = GetParam();
  std::string expected;
  if (c.root != nullptr && std::string(c.root).empty()) {
    expected = c.url;
  } else if (c.root != nullptr) {
    const std::string root = std::string(c.root) == "cache" ? Cache() : App();
    ASSERT_EQ(root.front(), '/');
    expected = "file://" + root + c.file;
  }
  EXPECT_EQ(TndResolveWebViewUrl(c.url), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveWebViewUrlTest,
    ::testing::Values(
        SUrlCase{"https with a port", "https://example.com:8443/login?x=1", "", nullptr},
        SUrlCase{"http", "http://127.0.0.1/a", "", nullptr}, SUrlCase{"about", "about:blank", "", nullptr},
        SUrlCase{"a cached file", "cache:/pages/help.html", "cache", "pages/help.html"},
        SUrlCase{"a file missing from the cache", "cache:/pages/none.html", nullptr, nullptr},
        SUrlCase{"an installed file", "app:/pages/app-only.html", "app", "pages/app-only.html"},
        SUrlCase{"the cache is tried first", "cache:app:/pages/both.html", "cache", "pages/both.html"},
        SUrlCase{"then the application root", "cache:app:/pages/app-only.html", "app", "pages/app-only.html"},
        SUrlCase{"chain order as written", "app:cache:/pages/both.html", "app", "pages/both.html"},
        SUrlCase{"spaces and slashes around the path", "cache: //pages/help.html/ ", "cache", "pages/help.html"},
        SUrlCase{"the file part percent-encoded", "cache:/my page#1.html", "cache", "my%20page%231.html"},
        SUrlCase{"a colon in the path: the rest after it", "cache:/dir:name/help.html", "cache", "name/help.html"},
        SUrlCase{"an unknown word ends the chain", "x:cache:/pages/help.html", nullptr, nullptr},
        SUrlCase{"capitals are not a scheme", "CACHE:/pages/help.html", nullptr, nullptr},
        SUrlCase{"a file URL given directly", "file:///etc/hostname", nullptr, nullptr},
        SUrlCase{"a path without a scheme", "pages/help.html", nullptr, nullptr},
        SUrlCase{"a scheme with nothing after it", "cache:", nullptr, nullptr},
        SUrlCase{"the empty text", "", nullptr, nullptr},
        SUrlCase{"a parent segment out of the root", "cache:/../outside.html", nullptr, nullptr},
        SUrlCase{"a parent segment inside the path", "cache:/pages/../pages/help.html", nullptr, nullptr},
        SUrlCase{"a backslash parent segment", "cache:/pages\\..\\..\\outside.html", nullptr, nullptr}));

}  // namespace
