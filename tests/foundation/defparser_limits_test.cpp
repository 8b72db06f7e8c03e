#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::CTndDefinitionParser2;
using defparser_test::EEntry;
using defparser_test::ParseText;

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += part;
  }
  return text;
}

std::string Nested(int depth) { return Repeat("[", depth) + Repeat("]", depth); }

// `inner` as a value `depth` maps down.
std::string Wrapped(int depth, const std::string& inner) { return Repeat("{k: ", depth) + inner + Repeat("}", depth); }

TEST(DefLimitsTest, RefusesRealsThatNoDoubleCanHold) {
  for (const char* text : {"1e999", "-1e999", "1e-400", ".e5", "..", "-.e"}) {
    EXPECT_EQ(ParseText(text), std::string("error: Illegal real '") + text + "'");
  }
  EXPECT_EQ(ParseText("{a: 1.7976931348623157e308}"), "{a: 1.7976931348623157e+308}");
  EXPECT_EQ(ParseText("99999999999999999999"), "9223372036854775807");
}

TEST(DefLimitsTest, CapsTheNestingOfBrackets) {
  const int cap = CTndDefinitionParser2::kMaxNesting;
  EXPECT_FALSE(ParseText(Nested(cap)).starts_with("error"));
  EXPECT_EQ(ParseText(Nested(cap + 1)), "error: Nesting is too deep");
  EXPECT_EQ(ParseText(Repeat("{a: [", cap)), "error: Nesting is too deep");
}

TEST(DefLimitsTest, CapsTheHeightOfValuesBuiltFromTemplates) {
  // Each template is shallow enough on its own; references stack their heights.
  const std::string templates = "<d0>: " + Nested(300) + "; <d1>: " + Wrapped(100, "<d0>") + "; ";
  EXPECT_EQ(ParseText(templates + "<d2>: " + Wrapped(150, "<d1>"), EEntry::Root), "error: Nesting is too deep");
  // The root map adds one level to the value under a.
  EXPECT_FALSE(ParseText(templates + "a: " + Wrapped(111, "<d1>"), EEntry::Root).starts_with("error"));
  EXPECT_EQ(ParseText(templates + "a: " + Wrapped(112, "<d1>"), EEntry::Root), "error: Nesting is too deep");
}

TEST(DefLimitsTest, CapsTheHeightOfValuesPlacedByKeysPatterns) {
  const std::string path = "\"a" + Repeat("\\\\0", 299) + "\"";
  EXPECT_FALSE(ParseText("{a: " + Nested(300) + ", " + path + ": " + Nested(100) + "}").starts_with("error"));
  EXPECT_EQ(ParseText("{a: " + Nested(300) + ", " + path + ": " + Nested(300) + "}"), "error: Nesting is too deep");
}

TEST(DefLimitsTest, EvaluatesDeepExpressionsWithoutExhaustingTheStack) {
  EXPECT_EQ(ParseText("#if " + Repeat("!", 100001) + "0\n1\n#else\n2\n#endif"), "1");
  EXPECT_EQ(ParseText("#if " + Repeat("!", 100000) + "0\n1\n#else\n2\n#endif"), "2");
  EXPECT_EQ(ParseText("#if " + Repeat("(", 100) + "1" + Repeat(")", 100) + "\n1\n#endif"), "1");
  EXPECT_EQ(ParseText("#if " + Repeat("(", 1000) + "1" + Repeat(")", 1000) + "\n1\n#endif"),
            "error: Nesting is too deep");
  // A "#" in a directive's argument starts a directive of its own.
  EXPECT_EQ(ParseText("#if " + Repeat("#if ", 100) + "1\n1\n#endif"), "error: Directives are nested too deeply");
}

TEST(DefLimitsTest, CapsRepetition) {
  EXPECT_EQ(ParseText("[*2000000000* x ]"), "error: Repetition number is too large");
  // The count keeps the low 32 bits of what strtoll reads.
  EXPECT_EQ(ParseText("[*4294967295* x ]"), "error: Repetition number can not be negative");
  EXPECT_EQ(ParseText("[*4294967298* x ]"), "[\"x\", \"x\"]");
  CTndVariant many = defparser_test::Parse("[*60000* 0 ]");
  EXPECT_EQ(many.Count(), 60000u);
}

TEST(DefLimitsTest, CapsTheElementsAParseMayCreate) {
  const std::vector<std::string> texts = {
      "[*200* [*200* [*200* 1]]]",
      "[*1000000* [*1000000* 1]]",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(ParseText(text), "error: Too many elements") << text;
  }
  std::string doubling = "<t0>: [1]; ";
  for (int i = 1; i < 40; ++i) {
    const std::string previous = "<t" + std::to_string(i - 1) + ">";
    doubling += "<t" + std::to_string(i) + ">: [" + previous + ", " + previous + "]; ";
  }
  EXPECT_EQ(ParseText(doubling, EEntry::Root), "error: Too many elements");
}

}  // namespace
