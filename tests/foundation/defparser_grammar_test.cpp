#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/object.h"
#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::CTndDefinitionParser2;
using defparser_test::CTndDefParserException;
using defparser_test::Describe;
using defparser_test::EEntry;
using defparser_test::ParseFailure;
using defparser_test::ParseText;

struct SCase {
  std::string text;
  std::string expected;
};

void ExpectAll(const std::vector<SCase>& cases, EEntry entry = EEntry::Variant) {
  for (const SCase& c : cases) {
    EXPECT_EQ(ParseText(c.text, entry), c.expected) << "text: " << c.text;
  }
}

TEST(DefGrammarTest, ReadsObjectsWithLooseSeparators) {
  ExpectAll({
      {"{a: 1, a: 2}", "{a: 2}"},
      {"{a: 1 b: 2}", "{a: 1, b: 2}"},
      {"{a: 1,,; b: 2;}", "{a: 1, b: 2}"},
      {"{a: null, b: ?}", "{a: null, b: null}"},
      {"{\"quoted key\": x, 12: y, 0x1F: z}", "{0x1F: \"z\", 12: \"y\", quoted key: \"x\"}"},
      {"{n: 0x1F, m: -12, x: 1.5, y: 1e3, z: 5.}", "{m: -12, n: 31, x: 1.5, y: 1000.0, z: 5.0}"},
      {"{a: true, b: false, c: tr}", "{a: true, b: false, c: false}"},
      {"{\"t\": 1}", "{t: 1}"},
      {"{}", "{}"},
      {"{a: {b: [1, {c: []}]}}", "{a: {b: [1, {c: []}]}}"},
  });
}

TEST(DefGrammarTest, ReadsOnlyTheFirstValueOfTheText) {
  ExpectAll({
      {"{a: 1} and then ] some } words", "{a: 1}"},
      {"5 6", "5"},
      {"x ]", "\"x\""},
  });
}

TEST(DefGrammarTest, RefusesKeysThatAreNoWordStringOrInteger) {
  ExpectAll({
      // The key ends at the first byte that is no word byte.
      {"{a.b: 1}", "error: Expecting ':' symbol, but got '.'"},
      {"{caf\xC3\xA9: 1}", "error: Expecting ':' symbol, but got '\xC3'"},
      {"{t: 1}", "error: Expecting object key (string), but got 't'"},
      {"{null: 1}", "error: Expecting object key (string), but got 'null'"},
      {"{1.5: 1}", "error: Expecting object key (string), but got '1.5'"},
      {"{a 1}", "error: Expecting ':' symbol, but got '1'"},
      {"{a:", "error: Illegal object value ''"},
      {"{a: }", "error: Illegal object value '}'"},
  });
}

TEST(DefGrammarTest, ReadsVectorsWithCommas) {
  ExpectAll({
      {"[]", "[]"},
      {"[1, 2,]", "[1, 2]"},
      {"[[1], [2, [3]]]", "[[1], [2, [3]]]"},
      {"[1 2]", "error: Expecting ',' symbol, but got '2'"},
      {"[1; 2]", "error: Expecting `,' in vector, but got `;'"},
      {"[1,, 2]", "error: Illegal object value ','"},
      {"[,]", "error: Illegal object value ','"},
  });
}

TEST(DefGrammarTest, RepeatsVectorElements) {
  ExpectAll({
      {"[*3* x, *0* y ]", "[\"x\", \"x\", \"x\"]"},
      {"[*1* x ]", "[\"x\"]"},
      {"[0, *2* {a: 1}, 3]", "[0, {a: 1}, {a: 1}, 3]"},
      {"[*2* [1] . [2]]", "[[1, 2], [1, 2]]"},
      {"[*-1* x]", "error: Repetition number can not be negative"},
      {"[*a* x]", "error: Repetition number is not integer"},
      {"[*1.5* x]", "error: Repetition number is not integer"},
      {"[*2 x ]", "error: Expecting '*' symbol, but got 'x'"},
      // The count is the leading decimal number of the Integer token.
      {"[*0x10* x ]", "[]"},
  });
}

TEST(DefGrammarTest, MatchesClosingBrackets) {
  ExpectAll({
      {"{a: 1 ]", "error: Wrong closing parenthess used in dictionary - expecting `}', but got `]'"},
      {"[1 }", "error: Wrong closing parentheses used in vector - expecting `]', but got `}'"},
      {"{a: [1}", "error: Wrong closing parentheses used in vector - expecting `]', but got `}'"},
      {"]", "error: Illegal object value ']'"},
      {"{a: 1", "error: Unexpected EOF. Expected closing parenthes '}'"},
      {"[{a: [", "error: Unexpected EOF. Expected closing parenthes ']'"},
  });
  ExpectAll(
      {
          {"]", "error: Unexpected closing parenthes ']'"},
          {"a: 1 }", "error: Unexpected closing parenthes '}'"},
          {"a: 1", "{a: 1}"},
      },
      EEntry::Root);
}

TEST(DefGrammarTest, DefinesAndUsesTemplatesInRootContent) {
  ExpectAll(
      {
          {"<tpl>: {x: 1, y: 2}; a: <tpl>; b: {<tpl> y: 3}; c: [<tpl: z: 4>]",
           "{a: {x: 1, y: 2}, b: {x: 1, y: 3}, c: [{x: 1, y: 2, z: 4}]}"},
          {"<tpl>: 1; <tpl>: 2; a: <tpl>", "{a: 2}"},
          {"<tpl>: {x: 1}; <tpl>", "{x: 1}"},
          {"<tpl>: {x: 1}; a: {y: 2, <tpl>, x: 3}", "{a: {x: 3, y: 2}}"},
          {"<row>: [{x: 1}, {x: 2}]; v: [0, <row: y: 0>, 9]", "{v: [0, {x: 1, y: 0}, {x: 2, y: 0}, 9]}"},
          {"<row>: [1, 2]; v: [0, <row>, 3]", "{v: [0, 1, 2, 3]}"},
          {"<n>: 5; v: [<n>, <n: y: 1>]", "{v: [5, 5]}"},
          {"<row>: [1]; v: [<row: y: 1>]", "error: Call of ConcatObjects is supported for map and vectors only"},
          {"<tpl>: null", "error: Incorrect object definition at template 'tpl'"},
          {"<tpl>: [1]; v: [<tpl:>]", "error: Incorrect additional data definition at template 'tpl'"},
          {"<n>: 5; a: {<n>}", "error: NOT IMPLEMENTED! TBD"},
          {"a: <tpl>", "error: Template '<tpl>' does not exist"},
          {"a: {<tpl>}", "error: Template '<tpl>' does not exist"},
          {"v: [<tpl>]", "error: Vector template '<tpl>' does not exist"},
          {"v: [<tpl: y: 1>]", "error: Vector template '<tpl>' does not exist"},
          {"<tpl> x", "error: Template '<tpl>' does not exist"},
          {"<tpl x", "error: Expecting '>' symbol, but got 'x'"},
          // Template names are keys: the Bool word t is none.
          {"<t>: 1", "error: Expecting object key (string), but got 't'"},
          {"<\"t\">: 1; a: <\"t\">", "{a: 1}"},
      },
      EEntry::Root);
}

TEST(DefGrammarTest, DefinesTemplatesOnlyInRootContent) {
  ExpectAll({
      {"{<tpl>: {x: 1}}", "error: Template definitions allowed in the Root content only."},
      {"{a: <tpl>}", "error: Template '<tpl>' does not exist"},
  });
  ExpectAll({{"a: {<tpl>: 1}", "error: Template definitions allowed in the Root content only."}}, EEntry::Root);
}

TEST(DefGrammarTest, CopiesTemplatesDeeply) {
  const std::string text = "<tpl>: {x: {y: 1}}; a: <tpl>; b: <tpl>; \"a\\\\x\\\\y\": 2";
  EXPECT_EQ(ParseText(text, EEntry::Root), "{a: {x: {y: 2}}, b: {x: {y: 1}}}");
}

TEST(DefGrammarTest, ParseFillsTheRecordWithExactlyTheRootMembers) {
  const std::string text = "{b: [1, 2], a: x}";
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  CTndObject record;
  record.SetInt("old", 1);
  ASSERT_TRUE(parser.Parse(record));
  EXPECT_EQ(Describe(CTndVariant(record.GetEntries())), "{a: \"x\", b: [1, 2]}");
}

TEST(DefGrammarTest, ParseLeavesTheRecordUntouchedOnError) {
  for (const std::string text : {"{a: 1, b: ]", "[1, 2]", "5"}) {
    CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
    CTndObject record;
    record.SetInt("old", 1);
    EXPECT_THROW(parser.Parse(record), CTndDefParserException) << text;
    EXPECT_EQ(Describe(CTndVariant(record.GetEntries())), "{old: type4:1}") << text;
  }
}

TEST(DefGrammarTest, ParseRefusesARootThatIsNoObject) {
  const std::string text = "[1, 2]";
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  CTndObject record;
  try {
    parser.Parse(record);
    FAIL() << "parsed";
  } catch (const CTndDefParserException& error) {
    EXPECT_STREQ(error.what(), "Expecting object at root");
  }
}

TEST(DefGrammarTest, ReportsTheLineOfTheLastByteRead) {
  struct SLineCase {
    std::string text;
    std::string message;
    int32_t line;
  };
  const std::vector<SLineCase> cases = {
      {"{\na: 1,\nb: ]\n}", "Illegal object value ']'", 3},
      {"{a: 1\n\n\n", "Unexpected EOF. Expected closing parenthes '}'", 4},
      // The parser reads one token ahead: the error after a value is reported
      // where the next token was found.
      {"[1\n\n2]", "Expecting ',' symbol, but got '2'", 3},
      {"{a: \"x\ny\nz", "Unterminated string", 3},
      {"/*\n\n*/ {a: 0x}", "Illegal integer '0x'", 3},
  };
  for (const SLineCase& c : cases) {
    const defparser_test::SFailure failure = ParseFailure(c.text);
    EXPECT_EQ(failure.message, c.message) << c.text;
    EXPECT_EQ(failure.line, c.line) << c.text;
    EXPECT_EQ(failure.fileIndex, 0) << c.text;
  }
}

TEST(DefGrammarTest, FullMessageNamesTheFileAndLine) {
  const std::string text = "{\na: 1,\nb: ]}";
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  CTndVariant result;
  try {
    parser.ParseVariant(result);
    FAIL() << "parsed";
  } catch (const CTndDefParserException& error) {
    EXPECT_EQ(error.GetFullMessage(parser.GetFileNames()), "Illegal object value ']' in file '' in line 3");
    EXPECT_EQ(error.GetFullMessage({}), "Illegal object value ']' in line 3");
  }
  EXPECT_EQ(CTndDefParserException("", -1, -1).GetFullMessage({"a.rdf"}), "Unknown exception");
  EXPECT_EQ(CTndDefParserException("m", 2, 1).GetFullMessage({"a.rdf", "b.rdf"}), "m in file 'b.rdf' in line 2");
  EXPECT_EQ(CTndDefParserException("m", 2, 2).GetFullMessage({"a.rdf", "b.rdf"}), "m in line 2");
}

TEST(DefGrammarTest, ParsesMembersIntoAGivenTarget) {
  const std::string text = "b: 2, a: 3";
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  CTndVariant target;
  target.SetKey("a", 1);
  target.SetKey("c", 4);
  parser.ParseContent(target, 1);
  EXPECT_EQ(Describe(target), "{a: 3, b: 2, c: type4:4}");
}

TEST(DefGrammarTest, AdditionalDataEndsAtTheAngleBracket) {
  const std::string text = "x: 1, y: 2> z: 3";
  CTndDefinitionParser2 parser(text.data(), static_cast<int>(text.size()));
  CTndVariant data;
  parser.ParseContent(data, 2);
  EXPECT_EQ(Describe(data), "{x: 1, y: 2}");
}

TEST(DefGrammarTest, FailsCleanlyWithoutAnyText) {
  CTndDefinitionParser2 noPath("");
  CTndVariant target;
  try {
    noPath.ParseVariant(target);
    FAIL() << "parsed";
  } catch (const CTndDefParserException& error) {
    EXPECT_STREQ(error.what(), "Filename is empty");
    EXPECT_EQ(error.GetLine(), -1);
    EXPECT_EQ(error.GetFileIndex(), -1);
  }
  CTndDefinitionParser2 unopened("some.rdf");
  EXPECT_THROW(unopened.ParseContent(target, 0), CTndDefParserException);
}

TEST(DefGrammarTest, ReadsAMemoryTextUpToItsLengthOrItsZero) {
  const char text[] = "[1, 2] [3]";
  CTndDefinitionParser2 cut(text, 5);
  CTndVariant result;
  EXPECT_THROW(cut.ParseVariant(result), CTndDefParserException);
  CTndDefinitionParser2 whole(text, 0);
  whole.ParseVariant(result);
  EXPECT_EQ(Describe(result), "[1, 2]");
  EXPECT_EQ(ParseText(std::string("[1, \0]", 6)), "error: Illegal object value ''");
}

}  // namespace
