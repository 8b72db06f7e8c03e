#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::CTndDefinitionParser2;
using defparser_test::CTndDefParserException;
using defparser_test::Describe;
using defparser_test::EEntry;
using defparser_test::ExpectAll;
using defparser_test::ParseFailure;
using defparser_test::ParseText;
using defparser_test::SCase;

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

// An object's members are gathered and stored once its body ends: the map
// must hold what storing them one by one, the last of a key replacing its
// value, would leave, also where a pattern or a template reaches into the
// members read so far and where nested objects gather at the same time.
TEST(DefGrammarTest, StoresMembersAsStoringThemOneByOneWould) {
  ExpectAll({
      {"{b: 1, a: 2, b: 3, a: 4, c: 5, a: 6}", "{a: 6, b: 3, c: 5}"},
      {"{z: 1, m: {b: 1, a: 2, b: 0}, a: {d: 1, c: {h: 1, e: 2}}, b: 0, z: 2}",
       "{a: {c: {e: 2, h: 1}, d: 1}, b: 0, m: {a: 2, b: 0}, z: 2}"},
      {"{a: {x: 1}, \"a\\\\x\": 2, a: {y: 3}, b: 0}", "{a: {y: 3}, b: 0}"},
      {"{b: 0, a: {x: 1}, \"a\\\\x\": 2, c: 1}", "{a: {x: 2}, b: 0, c: 1}"},
      // A pattern inside the value of a pattern, with members pending below both.
      {"{b: 0, a: {x: 1}, \"a\\\\x\": {y: {z: 1}, \"y\\\\z\": 5, w: 2}, c: 1}",
       "{a: {x: {w: 2, y: {z: 5}}}, b: 0, c: 1}"},
      {"{\"a\\\\x\": 2, a: {x: 1}}", "error: Illegal key 'a' in pattern 'a\\x'"},
      {"{a: [1, {b: 2, a: 1}], a: [{d: 1, c: 0}]}", "{a: [{c: 0, d: 1}]}"},
  });
  ExpectAll(
      {
          {"<tpl>: {x: 1, y: 2}; a: {x: 0, z: 9, <tpl>, y: 3}", "{a: {x: 1, y: 3, z: 9}}"},
          {"b: 1, <tpl>: {b: 2}; <tpl>, c: 3, b: 4", "{b: 4, c: 3}"},
          {"\"a\\\\x\": 1", "error: Not possible to use keys pattern for non-map objects"},
          {"a: {x: 1}, \"a\\\\x\": 2", "{a: {x: 2}}"},
      },
      EEntry::Root);
}

// Long objects, out of order and with repeated keys, nested in one another:
// past the members the parser keeps in itself and past the short sort.
TEST(DefGrammarTest, StoresLongObjectsWithRepeatedKeys) {
  for (const int count : {31, 33, 64, 65, 200}) {
    std::string inner = "{";
    std::map<std::string, std::string> expected;
    for (int i = count - 1; i >= 0; --i) {
      const std::string key = "k" + std::to_string(i % (count / 3 + 1));
      inner += key + ": " + std::to_string(i) + ", ";
      expected[key] = std::to_string(i);
    }
    inner += "}";
    std::string described;
    for (const auto& [key, value] : expected) described += (described.empty() ? "" : ", ") + key + ": " + value;
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += "o" + std::to_string(count - i) + ": 0, ";
    text += "inner: " + inner + ", last: 1}";
    const std::string parsed = ParseText(text, EEntry::Variant);
    EXPECT_NE(parsed.find("inner: {" + described + "}"), std::string::npos) << count << ": " << parsed;
    EXPECT_NE(parsed.find(", last: 1, o1: 0, o10: 0"), std::string::npos) << count;
  }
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
