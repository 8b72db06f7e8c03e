#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::ExpectAll;
using defparser_test::ParseText;

TEST(DefTokenizerTest, ReadsNumbersAsWritten) {
  ExpectAll({
      {"0x1F", "31"},
      {"0xff", "255"},
      {"-12", "-12"},
      {"007", "7"},
      {"1.5", "1.5"},
      {"1e3", "1000.0"},
      {"1E2", "100.0"},
      {"2.5e-1", "0.25"},
      {"5.", "5.0"},
      {"-0.5", "-0.5"},
      {"-.5", "error: Illegal integer '-.5'"},
      {"1e", "1.0"},
      {".5", "error: Illegal integer '.5'"},
      {"-.", "error: Illegal integer '-.'"},
      {"0x", "error: Illegal integer '0x'"},
      // Only a leading "0" starts base 16: -0x10 is -0 followed by the word x10.
      {"-0x10", "0"},
      {"[-0x10 ]", "error: Expecting ',' symbol, but got 'x10'"},
      // A lone "." is the concatenation symbol, not a number.
      {".", "error: Illegal object value '.'"},
      {"9223372036854775807", "9223372036854775807"},
  });
}

TEST(DefTokenizerTest, ExponentTakesAPlusSign) {
  ExpectAll({
      {"1e+21", "1e+21"},
      {"1e+3", "1000.0"},
      {"2E+2", "200.0"},
  });
}

TEST(DefTokenizerTest, ClassifiesWords) {
  ExpectAll({
      {"abc", "\"abc\""},
      {"a-b/c@d[e]_f9", "\"a-b/c@d[e]_f9\""},
      {"/path/x", "\"/path/x\""},
      {"@id", "\"@id\""},
      {"_x", "\"_x\""},
      {"null", "null"},
      {"nul", "\"nul\""},
      {"nullx", "\"nullx\""},
      {"true", "true"},
      {"false", "false"},
      // Any leading part of true or false is a Bool token; only "true" is true.
      {"t", "false"},
      {"tr", "false"},
      {"fa", "false"},
      {"fals", "false"},
      {"truex", "\"truex\""},
      {"?", "null"},
  });
}

TEST(DefTokenizerTest, ClosingBracketEndsOnlyWordsThatCouldBeKeywords) {
  ExpectAll({
      {"[true]", "[true]"},
      {"[null]", "[null]"},
      {"[t]", "[false]"},
      {"[n]", "[\"n\"]"},
      {"[a, b ]", "[\"a\", \"b\"]"},
      // b] is one word, so the vector never closes.
      {"[a, b]", "error: Unexpected EOF. Expected closing parenthes ']'"},
  });
}

TEST(DefTokenizerTest, DecodesStringEscapes) {
  ExpectAll({
      {"\"a\\nb\"", "\"a\nb\""},
      {"\"\\t\\r\\b\\f\"", "\"\t\r\b\f\""},
      {"\"\\u00e9\"", "\"\xC3\xA9\""},
      {"\"\\u20ac\"", "\"\xE2\x82\xAC\""},
      {"\"\\u0041\"", "\"A\""},
      {"\"\\0x41\"", "\"A\""},
      {"\"\\0x4a\\0xff\"", "\"J\xFF\""},
      {"\"\\q\"", "\"q\""},
      {"\"\\\"\\\\\\/\"", "\"\"\\/\""},
      {"\"line\nfeed\"", "\"line\nfeed\""},
      {"\"a#b//c/*d\"", "\"a#b//c/*d\""},
      {"\"\"", "\"\""},
  });
  EXPECT_EQ(ParseText("\"x\\0y\""), std::string("\"x\0y\"", 5));
}

// Plain string bytes are scanned sixteen at a time: an escape, a line feed or
// the closing quote at any offset of a block, the first or a later one, and a
// text ending inside a block, are all found where they are.
TEST(DefTokenizerTest, FindsEveryStringStopAtEveryOffset) {
  const std::vector<std::pair<std::string, std::string>> stops = {
      {"\\t", "\t"}, {"\n", "\n"}, {"\\\"", "\""}, {"\\u00e9", "\xC3\xA9"}};
  for (int before = 0; before <= 40; ++before) {
    const std::string plain(static_cast<size_t>(before), 'a');
    for (const auto& [written, decoded] : stops) {
      const std::string text = "\"" + plain + written + "bc\"";
      EXPECT_EQ(ParseText(text), "\"" + plain + decoded + "bc\"") << text;
    }
    EXPECT_EQ(ParseText("\"" + plain + "\""), "\"" + plain + "\"") << before;
    EXPECT_EQ(ParseText("\"" + plain), "error: Unterminated string") << before;
    // Line feeds inside strings count: the error after the string names its line.
    const std::string lines = "\"" + plain + "\n" + plain + "\n\" }";
    EXPECT_EQ(defparser_test::ParseFailure("[" + lines).line, 3) << before;
  }
}

TEST(DefTokenizerTest, JoinsSurrogatePairsAndReplacesLoneSurrogates) {
  ExpectAll({
      {"\"\\uD83D\\uDE00\"", "\"\xF0\x9F\x98\x80\""},
      {"\"\\ud83d\\ude00!\"", "\"\xF0\x9F\x98\x80!\""},
      {"\"\\uD83Dx\"", "\"\xEF\xBF\xBDx\""},
      {"\"\\uDE00\"", "\"\xEF\xBF\xBD\""},
      {"\"\\uD83D\\u0041\"",
       "\"\xEF\xBF\xBD"
       "A\""},
      {"\"\\uD83D\\uD83D\\uDE00\"", "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""},
      {"\"\\uD83D\"", "\"\xEF\xBF\xBD\""},
  });
}

TEST(DefTokenizerTest, RefusesUnfinishedStringsAndComments) {
  ExpectAll({
      {"\"abc", "error: Unterminated string"},
      {"{a: \"abc}", "error: Unterminated string"},
      {"\"abc\\", "error: Unexpected EOF"},
      {"\"\\0x4", "error: Unexpected EOF"},
      {"\"\\u12", "error: Unexpected EOF"},
      {"\"\\0", "error: Unexpected EOF"},
      {"/* open", "error: C-style comment is not terminated"},
      {"{a: 1 /* open *", "error: C-style comment is not terminated"},
  });
}

TEST(DefTokenizerTest, SkipsCommentsAndWhitespace) {
  ExpectAll({
      {"/* c */ 5", "5"},
      {"// c\n 5", "5"},
      {"\t\r\n\v\f 5", "5"},
      {"/**/5", "5"},
      {"/* a * b / c */ 5", "5"},
      // A "/" that starts no comment starts a word.
      {"/x", "\"/x\""},
      {"/", "\"/\""},
      {"", "error: Illegal object value ''"},
      {"  // only a comment", "error: Illegal object value ''"},
  });
}

TEST(DefTokenizerTest, ScansSymbolsOneOrTwoBytesLong) {
  ExpectAll({
      {"&&", "error: Illegal object value '&&'"},
      {"||", "error: Illegal object value '||'"},
      {"==", "error: Illegal object value '=='"},
      {"!=", "error: Illegal object value '!='"},
      {"<=", "error: Illegal object value '<='"},
      {">=", "error: Illegal object value '>='"},
      {"&|", "error: Illegal object value '&'"},
      {"!", "error: Illegal object value '!'"},
      {"-", "error: Illegal object value '-'"},
      // Every byte of 0x80 or above is a Symbol of its own.
      {"\xC3\xA9", "error: Illegal object value '\xC3'"},
  });
}

}  // namespace
