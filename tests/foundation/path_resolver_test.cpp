#include "foundation/path_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/virtual_paths_fixture.h"

namespace {

constexpr ETndPrefixRule N = ETndPrefixRule::Next;
constexpr ETndPrefixRule F = ETndPrefixRule::Final;
constexpr ETndPrefixRule S = ETndPrefixRule::Skipped;

constexpr STndPathRules kOpen{true, N, N, N, S};
constexpr STndPathRules kFileExists{false, N, F, F, S};
constexpr STndPathRules kDirectoryExists{false, N, F, F, F};
constexpr STndPathRules kCreateDirectory{false, N, N, N, N};

class CPathResolverTest : public CVirtualPathsTest {
 protected:
  // Every real path the resolution tries when each attempt fails.
  static std::vector<std::string> Tried(const std::string& path, const STndPathRules& rules) {
    std::vector<std::string> tried;
    TndResolveVirtualPath(path, rules, [&](const STndPathCandidate& candidate) {
      tried.push_back(candidate.realPath);
      return false;
    });
    return tried;
  }

  // The expected list, with "{cache}", "{doc}", "{app}" and "{temp}" at the
  // start of an entry standing for that root.
  std::vector<std::string> Expand(const std::vector<std::string>& entries) const {
    std::vector<std::string> expanded;
    for (std::string entry : entries) {
      for (const auto& [word, root] :
           {std::pair{"{cache}", CacheRoot()}, {"{doc}", DocRoot()}, {"{app}", AppRoot()}, {"{temp}", TempRoot()}}) {
        if (entry.starts_with(word)) entry = root + entry.substr(std::string(word).size());
      }
      expanded.push_back(entry);
    }
    return expanded;
  }
};

TEST_F(CPathResolverTest, RootsAreTheKnownFoldersWithTheApplicationFolder) {
  const CTndPathResolver* resolver = CTndPathResolver::GetInstance();
  EXPECT_EQ(resolver->GetApplicationName(), "MorvikPoker");
  EXPECT_EQ(resolver->GetCacheRoot(), CacheRoot());
  EXPECT_EQ(resolver->GetDocRoot(), DocRoot());
  EXPECT_EQ(resolver->GetTempRoot(), TempRoot());
  EXPECT_EQ(resolver->GetAppRoot(), AppRoot());
}

TEST_F(CPathResolverTest, RootsAreComputedOnceByTheFirstNonEmptyName) {
  CTndPathResolver* resolver = CTndPathResolver::GetInstance();
  resolver->ResetForTests();
  resolver->SetApplicationName("");
  EXPECT_EQ(resolver->GetCacheRoot(), "");
  EXPECT_EQ(resolver->GetAppRoot(), "");
  resolver->SetApplicationName("MorvikPoker");
  resolver->SetApplicationName("Other");
  EXPECT_EQ(resolver->GetApplicationName(), "Other");
  EXPECT_EQ(resolver->GetCacheRoot(), CacheRoot());
  EXPECT_EQ(resolver->GetDocRoot(), DocRoot());
}

TEST_F(CPathResolverTest, WithoutRootsAPrefixedPathNamesItsBareRest) {
  CTndPathResolver::GetInstance()->ResetForTests();
  EXPECT_EQ(Tried("cache:app:/assets/x.png", kOpen), (std::vector<std::string>{"assets/x.png", "assets/x.png"}));
}

TEST_F(CPathResolverTest, ChainsAreFollowedByEachOperationsRules) {
  const struct {
    const char* path;
    STndPathRules rules;
    std::vector<std::string> tried;
  } cases[] = {
      {"cache:/settings.dat", kOpen, {"{cache}settings.dat"}},
      {"doc:/Poker_log.txt", kOpen, {"{doc}Poker_log.txt"}},
      {"cache:app:/assets/x.rdf.bin", kOpen, {"{cache}assets/x.rdf.bin", "{app}assets/x.rdf.bin"}},
      {"app:cache:/x", kOpen, {"{app}x", "{cache}x"}},
      {"doc:app:/x", kFileExists, {"{doc}x"}},
      {"doc:app:/x", kCreateDirectory, {"{doc}x", "{app}x"}},
      {"cache:doc:/x", kFileExists, {"{cache}x", "{doc}x"}},
      {"temp:/x", kOpen, {}},
      {"temp:/x", kFileExists, {}},
      {"temp:/x", kDirectoryExists, {"{temp}x"}},
      {"temp:app:/x", kFileExists, {"{app}x"}},
      {"cache://x", kOpen, {"{cache}/x"}},
      {"cache:\\assets\\lobby\\a.png", kOpen, {"{cache}assets/lobby/a.png"}},
      {"plain/file.txt", kFileExists, {"plain/file.txt"}},
      {"plain\\file.txt", kFileExists, {"plain/file.txt"}},
      {"cache:", kOpen, {"cache"}},
      {"a::b", kOpen, {}},
      {"other:/x", kFileExists, {}},
      {"", kOpen, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tried(c.path, c.rules), Expand(c.tried)) << c.path;
  }
}

TEST_F(CPathResolverTest, TwoPiecePathsAreTriedAsRealPathsButNeverForPrefixWords) {
  const struct {
    const char* path;
    STndPathRules rules;
    std::vector<std::string> tried;
  } cases[] = {
      {"C:/dir/file.txt", kFileExists, {"C:/dir/file.txt"}},
      {"C:\\dir\\file.txt", kFileExists, {"C:/dir/file.txt"}},
      {"ab:/x", kFileExists, {}},
      {"ab:/x", kOpen, {"ab:/x"}},
      {"cache:/x", kOpen, {"{cache}x"}},
      {"app:/x", kOpen, {"{app}x"}},
      {"doc:/x", kOpen, {"{doc}x"}},
      {"temp:/x", kCreateDirectory, {"{temp}x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tried(c.path, c.rules), Expand(c.tried)) << c.path;
  }
}

TEST_F(CPathResolverTest, TheFirstSuccessEndsTheChain) {
  std::vector<STndPathCandidate> seen;
  const bool found = TndResolveVirtualPath("cache:app:/a.txt", kOpen, [&](const STndPathCandidate& candidate) {
    seen.push_back(candidate);
    return true;
  });
  EXPECT_TRUE(found);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].realPath, CacheRoot() + "a.txt");
  EXPECT_EQ(seen[0].rest, "a.txt");
  EXPECT_EQ(seen[0].kind, ETndCandidateKind::Prefixed);
}

TEST(PathResolverNamesTest, FileNameIsTheLastComponent) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"a/b/c.txt", "c.txt"},
      {"c.txt", "c.txt"},
      {"dir\\", ""},
      {"a\\b/c.png", "c.png"},
      {"cache:app:/assets/a.png", "a.png"},
      {"cache:a.png", "cache:a.png"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CTndPathResolver::GetFileName(c.path), c.name) << c.path;
}

TEST(PathResolverNamesTest, DirectoryIsEverythingBeforeTheLastSeparator) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"a/b/c.txt", "a/b"}, {"a\\b\\c.txt", "a/b"},      {"c.txt", "c.txt"}, {"\\x", ""},
      {"C:\\x", "C:"},      {"/srv/data/", "/srv/data"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TndGetPathDirectory(c.path), c.directory) << c.path;
}

TEST(JoinConfinedTest, JoinsOnlyNamesThatStayBelowTheBase) {
  const struct {
    const char* base;
    const char* name;
    const char* joined;  // null when refused
  } cases[] = {
      {"cache:/webcache/", "a/b.png", "cache:/webcache/a/b.png"},
      {"cache:/webcache", "b.png", "cache:/webcache/b.png"},
      {"cache:", "b.png", "cache:b.png"},
      {"cache:/webcache/", "..hidden/x..y", "cache:/webcache/..hidden/x..y"},
      {"cache:/webcache/", "../x", nullptr},
      {"cache:/webcache/", "a/../../x", nullptr},
      {"cache:/webcache/", "a\\..\\..\\x", nullptr},
      {"cache:/webcache/", "..", nullptr},
      {"cache:/webcache/", "/etc/passwd", nullptr},
      {"cache:/webcache/", "\\etc\\passwd", nullptr},
      {"cache:/webcache/", "", nullptr},
      {"cache:/webcache/", "a//b", nullptr},
      {"cache:/webcache/", "a/", nullptr},
      {"cache:/webcache/", "C:/x", nullptr},
      {"cache:/webcache/", "app:/x", nullptr},
  };
  for (const auto& c : cases) {
    TTndString<char> joined = "untouched";
    EXPECT_EQ(TndJoinConfined(c.base, c.name, joined), c.joined != nullptr) << c.name;
    EXPECT_EQ(joined, c.joined ? c.joined : "untouched") << c.name;
  }
  TTndString<char> joined;
  EXPECT_FALSE(TndJoinConfined("cache:/", TTndString<char>(std::string("a\0/../../x", 10)), joined));
}

}  // namespace
