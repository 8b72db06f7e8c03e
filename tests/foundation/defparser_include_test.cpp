#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/defparser_test_util.h"
#include "tests/foundation/virtual_paths_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using defparser_test::CTndDefinitionParser2;
using defparser_test::CTndDefParserException;
using defparser_test::Describe;

// Definition files below the fake home's app and cache roots, parsed from disk.
class DefIncludeTest : public CVirtualPathsTest {
 protected:
  void App(const std::string& relative, const std::string& text) { Put(AppRoot(), relative, text); }

  static std::string ParseFile(CTndDefinitionParser2& parser) {
    CTndVariant result;
    parser.ParseVariant(result);
    return Describe(result);
  }

  static std::string ParseFile(const std::string& path) {
    CTndDefinitionParser2 parser(path);
    return ParseFile(parser);
  }

  // The full message of the error the parse raises.
  static std::string FailFile(CTndDefinitionParser2& parser) {
    try {
      ParseFile(parser);
    } catch (const CTndDefParserException& error) {
      return error.GetFullMessage(parser.GetFileNames());
    }
    return "parsed";
  }

  static std::string FailFile(const std::string& path) {
    CTndDefinitionParser2 parser(path);
    return FailFile(parser);
  }
};

TEST_F(DefIncludeTest, ResolvesIncludesAgainstTheRootNotTheIncludingFile) {
  App("views/main.rdf", "{a: 1,\n#include \"inc/part.rdf\"\n}");
  App("inc/part.rdf", "b: 2");
  App("views/inc/part.rdf", "b: 3");
  EXPECT_EQ(ParseFile("app:/views/main.rdf"), "{a: 1, b: 2}");
}

TEST_F(DefIncludeTest, FindsANameWithAVirtualPrefixThroughThePrefix) {
  App("main.rdf", "{a: 1\n#include \"cache:/extra.rdf\"\n}");
  Put(CacheRoot(), "extra.rdf", "c: 3");
  EXPECT_EQ(ParseFile("app:/main.rdf"), "{a: 1, c: 3}");
}

TEST_F(DefIncludeTest, TakesTheCacheRootAsBaseForFilesBelowIt) {
  Put(CacheRoot(), "promo/main.rdf", "{\n#include \"common.rdf\"\n}");
  Put(CacheRoot(), "common.rdf", "from: cache");
  App("common.rdf", "from: app");
  EXPECT_EQ(ParseFile("cache:/promo/main.rdf"), "{from: \"cache\"}");
}

TEST_F(DefIncludeTest, SearchesTheBaseBeforeTheIncludeDirectories) {
  CTempDir shared;
  shared.WriteFile("far.rdf", "far: 1");
  App("main.rdf", "{\n#include \"near.rdf\"\n#include \"lib.rdf\"\n#include \"far.rdf\"\n}");
  App("near.rdf", "near: base");
  App("lib/near.rdf", "near: lib");
  App("lib/lib.rdf", "lib: 1");
  const CTndDefinitionParser2::TNameList includeDirectories{"lib/", shared.Path()};
  CTndDefinitionParser2 parser(TTndString<char>("app:/main.rdf"), {}, includeDirectories);
  EXPECT_EQ(ParseFile(parser), "{far: 1, lib: 1, near: \"base\"}");
}

TEST_F(DefIncludeTest, DropsAByteOrderMarkAndKeepsLineOne) {
  App("main.rdf", "\xEF\xBB\xBF{a: 1,\n#include \"part.rdf\"\n}");
  App("part.rdf",
      "\xEF\xBB\xBF"
      "b: 2");
  EXPECT_EQ(ParseFile("app:/main.rdf"), "{a: 1, b: 2}");
  App("bad.rdf", "\xEF\xBB\xBF{a: ]}");
  EXPECT_EQ(FailFile("app:/bad.rdf"), "Illegal object value ']' in file 'app:/bad.rdf' in line 1");
}

TEST_F(DefIncludeTest, ReportsErrorsWithTheIncludedFileAndItsLine) {
  App("main.rdf", "{\na: 1,\n#include \"part.rdf\"\n}");
  App("part.rdf", "b: 1\n\nc: 2\nd: ]");
  CTndDefinitionParser2 parser("app:/main.rdf");
  EXPECT_EQ(FailFile(parser), "Illegal object value ']' in file 'part.rdf' in line 4");
  EXPECT_EQ(parser.GetFileNames(), (CTndDefinitionParser2::TNameList{"app:/main.rdf", "part.rdf"}));
}

TEST_F(DefIncludeTest, ListsEveryOpenedFileInOpeningOrder) {
  App("main.rdf", "[0,\n#include \"one.rdf\"\n#include \"one.rdf\"\n2 ]");
  App("one.rdf", "1,");
  CTndDefinitionParser2 parser("app:/main.rdf");
  EXPECT_EQ(ParseFile(parser), "[0, 1, 1, 2]");
  EXPECT_EQ(parser.GetFileNames(), (CTndDefinitionParser2::TNameList{"app:/main.rdf", "one.rdf", "one.rdf"}));
}

TEST_F(DefIncludeTest, KeepsConditionalBlocksInsideTheirFile) {
  App("open.rdf", "{\n#include \"opens.rdf\"\n#endif\n}");
  App("opens.rdf", "#if 1\nb: 1\n");
  EXPECT_EQ(FailFile("app:/open.rdf"), "Unterminated #if/#ifdef in file 'opens.rdf' in line 3");
  App("close.rdf", "{\n#if 1\n#include \"closes.rdf\"\n}");
  App("closes.rdf", "b: 1\n#endif\n");
  EXPECT_EQ(FailFile("app:/close.rdf"), "#if/#ifdef not preceeding endif in file 'closes.rdf' in line 2");
}

TEST_F(DefIncludeTest, DefinesReachFilesIncludedLater) {
  App("main.rdf", "[\n#include \"part.rdf\"\n#define LATE\n#include \"part.rdf\"\n]");
  App("part.rdf", "#ifdef EARLY\ne,\n#endif\n#ifdef LATE\nl,\n#endif\n");
  CTndDefinitionParser2 parser("app:/main.rdf", "EARLY;OTHER");
  EXPECT_EQ(ParseFile(parser), "[\"e\", \"e\", \"l\"]");
}

TEST_F(DefIncludeTest, RefusesIncludeCycles) {
  App("self.rdf", "{\n#include \"self.rdf\"\n}");
  EXPECT_EQ(FailFile("app:/self.rdf"), "Recursive #include of 'self.rdf' in file 'app:/self.rdf' in line 2");
  App("a.rdf", "{\n#include \"b.rdf\"\n}");
  App("b.rdf", "x: 1\n#include \"a.rdf\"\n");
  EXPECT_EQ(FailFile("app:/a.rdf"), "Recursive #include of 'a.rdf' in file 'b.rdf' in line 2");
}

TEST_F(DefIncludeTest, CapsTheDepthOfIncludes) {
  const int depth = CTndDefinitionParser2::kMaxIncludeDepth;
  for (int i = 0; i <= depth + 1; ++i) {
    App("f" + std::to_string(i) + ".rdf", "#include \"f" + std::to_string(i + 1) + ".rdf\"\n");
  }
  App("f" + std::to_string(depth) + ".rdf", "7");
  EXPECT_EQ(ParseFile("app:/f0.rdf"), "7");
  App("f" + std::to_string(depth) + ".rdf", "#include \"f" + std::to_string(depth + 1) + ".rdf\"\n");
  App("f" + std::to_string(depth + 1) + ".rdf", "7");
  EXPECT_EQ(FailFile("app:/f0.rdf"),
            "Includes are nested too deeply in file 'f" + std::to_string(depth) + ".rdf' in line 1");
}

TEST_F(DefIncludeTest, RefusesIncludesThatNameNoReadableFile) {
  struct SCase {
    std::string directive;
    std::string message;
  };
  std::filesystem::create_directories(AppRoot() + "folder.rdf");
  const std::vector<SCase> cases = {
      {"#include part.rdf", "#include' : expected a filename, found 'identifier': part.rdf"},
      {"#include \"part.rdf", "#include' : expected a filename, found 'identifier': \"part.rdf"},
      {"#include \"none.rdf\"", "none.rdf does not exist"},
      {"#include \"\"", "Filename is empty"},
      {"#include \"folder.rdf\"", "failed to open file: " + AppRoot() + "folder.rdf"},
  };
  for (const SCase& c : cases) {
    App("main.rdf", "{\n" + c.directive + "\n}");
    EXPECT_EQ(FailFile("app:/main.rdf"), c.message + " in file 'app:/main.rdf' in line 2") << c.directive;
  }
  App("skipped.rdf", "{\n#if 0\n#include \"none.rdf\"\n#endif\n}");
  EXPECT_EQ(ParseFile("app:/skipped.rdf"), "{}");
}

TEST_F(DefIncludeTest, RefusesAMissingRootFile) {
  EXPECT_EQ(FailFile("app:/none.rdf"), "app:/none.rdf does not exist");
}

}  // namespace
