#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::CTndDefinitionParser2;
using defparser_test::EEntry;
using defparser_test::ParseFailure;
using defparser_test::ParseText;
using defparser_test::SCase;

// Every case runs with A defined and B not.
void ExpectAllWithADefined(const std::vector<SCase>& cases) {
  for (const SCase& c : cases) {
    EXPECT_EQ(ParseText(c.text, EEntry::Variant, {"A"}), c.expected) << "text: " << c.text;
  }
}

TEST(DefPreprocessorTest, SelectsBranchesByDefinedNames) {
  ExpectAllWithADefined({
      {"#ifdef A\n1\n#else\n2\n#endif", "1"},
      {"#ifdef B\n1\n#else\n2\n#endif", "2"},
      {"#ifndef B\n1\n#else\n2\n#endif", "1"},
      {"#ifndef A\n1\n#endif\n2", "2"},
      {"#if defined(A) && !defined(B)\n1\n#else\n2\n#endif", "1"},
      {"#if defined(B) || defined(A)\n1\n#endif", "1"},
      {"#if !(defined(A))\n1\n#else\n2\n#endif", "2"},
      {"#if !!defined(A)\n1\n#endif", "1"},
  });
}

TEST(DefPreprocessorTest, TakesOnlyTheFirstTrueBranch) {
  ExpectAllWithADefined({
      {"[\n#if 0\na,\n#elif 1\nb,\n#elif 1\nc,\n#else\nd,\n#endif\n]", "[\"b\"]"},
      {"[\n#if 0\na,\n#elif 0\nb,\n#else\nc,\n#endif\n]", "[\"c\"]"},
      {"[\n#if 1\na,\n#elif 1\nb,\n#endif\n]", "[\"a\"]"},
      // A second #else does not reopen the text.
      {"[\n#if 1\na,\n#else\nb,\n#else\nc,\n#endif\n]", "[\"a\"]"},
      {"[\n#if 0\n#if 1\na,\n#else\nb,\n#endif\n#else\nc,\n#endif\n]", "[\"c\"]"},
      // Inside skipped text nested #elif and #else change nothing.
      {"[\n#if 0\n#ifdef A\na,\n#elif 1\nb,\n#else\nc,\n#endif\n#endif\nd ]", "[\"d\"]"},
  });
}

TEST(DefPreprocessorTest, EvaluatesIntegersByTheirLeadingDecimalDigits) {
  ExpectAllWithADefined({
      {"#if 0x10\n1\n#else\n2\n#endif", "2"},
      {"#if -1\n1\n#else\n2\n#endif", "1"},
      {"#if (1 || 0) && !0\n1\n#else\n2\n#endif", "1"},
      {"#if 0 || 0\n1\n#else\n2\n#endif", "2"},
      {"#if 4294967296\n1\n#else\n2\n#endif", "2"},
      {"#if 4294967297\n1\n#else\n2\n#endif", "1"},
  });
}

TEST(DefPreprocessorTest, RefusesMalformedExpressions) {
  ExpectAllWithADefined({
      {"#if defined A\n1\n#endif", "error: Expecting '(' symbol, but got 'A'"},
      {"#if defined(1)\n1\n#endif", "error: Expecting preprocessor variable name"},
      {"#if defined(A\n1\n#endif", "error: Expecting ')' symbol, but got EOF"},
      {"#if A\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if 1.5\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if \"x\"\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if 1 == 1\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if 1 2\n1\n#endif", "error: Illegal preprocessor expression"},
      {"#if (1\n1\n#endif", "error: Expecting ')' symbol, but got EOF"},
      {"#if 1 || \"open\n1\n#endif", "error: Unterminated string"},
  });
}

TEST(DefPreprocessorTest, IgnoresAllButConditionalsInSkippedText) {
  ExpectAllWithADefined({
      {"#if 0\n#foo\n#include \"missing.rdf\"\n#error stop\n#define C\n#endif\n5", "5"},
      {"#if 0\n#if A B C\n#endif\n#endif\n5", "5"},
      {"#foo\n5", "error: Unknown directive '#foo'"},
      {"#error \"stop here\" \n5", "error: User defined error: stop here"},
      {"#error  plain words  \n5", "error: User defined error: plain words"},
  });
}

TEST(DefPreprocessorTest, SeesDirectivesInsideStringsOfSkippedText) {
  ExpectAllWithADefined({
      {"#if 0\n\"#ifdef X\"\n#endif\n5", "error: Unterminated #if/#ifdef"},
      {"#if 0\n\"#ifdef X\"\n#endif\n#endif\n5", "5"},
      {"#if 0\n/* #else */\n#endif\n5", "error: #else should not include any parameters"},
      // In read text a "#" in a string is only a byte of the string.
      {"\"#ifdef X\"", "\"#ifdef X\""},
  });
}

TEST(DefPreprocessorTest, ChangesDefinedNamesForTheTextAfterTheDirective) {
  ExpectAllWithADefined({
      {"[\n#ifdef C\na,\n#endif\n#define C\n#ifdef C\nb,\n#endif\n]", "[\"b\"]"},
      {"#undef A\n#ifdef A\n1\n#else\n2\n#endif", "2"},
      {"#define C // comment\n#ifdef C\n1\n#endif", "1"},
      {"#define X 1\n5", "error: Illegal preprocessor expression"},
      {"#define\n5", "error: Expecting preprocessor identificator"},
      {"#define t\n5", "error: Expecting preprocessor identificator"},
      {"#ifdef\n5\n#endif", "error: Expecting preprocessor identificator"},
  });
}

TEST(DefPreprocessorTest, RecognisesDirectivesByTheirPrefix) {
  ExpectAllWithADefined({
      {"#ifdefX A\n1\n#else\n2\n#endif", "1"},
      {"#ifx 1\n1\n#endifs\n", "1"},
      {"#defineX C\n#ifdef C\n1\n#endif", "1"},
      // The letters after the name are dropped, not taken as the argument.
      {"#defineC\n5", "error: Expecting preprocessor identificator"},
      {"# if 1\n1\n#endif", "error: Directive not found after #"},
      {"#", "error: Directive not found after #"},
      {"#\n5", "error: Directive not found after #"},
      {"#// comment\n5", "error: Directive not found after #"},
      {"#i 1\n5", "error: Unknown directive '#i'"},
  });
}

TEST(DefPreprocessorTest, AcceptsOnlyACommentAfterElseAndEndif) {
  ExpectAllWithADefined({
      {"#if 1\n5\n#endif // note", "5"},
      {"#if 1\n5\n#else // note\n#endif\r\n", "5"},
      {"#if 1\n5\n#endif x", "error: #endif should not include any parameters"},
      {"#if 1\n5\n#else x\n#endif", "error: #else should not include any parameters"},
      {"#if 1\n5\n#else /* c */\n#endif", "error: #else should not include any parameters"},
      {"#if 0\n#endif x\n5", "error: #endif should not include any parameters"},
  });
}

TEST(DefPreprocessorTest, RefusesBlockEndsWithoutABlock) {
  ExpectAllWithADefined({
      {"#elif 1\n5", "error: #if/#ifdef not preceeding elif"},
      {"#else\n5", "error: #if/#ifdef not preceeding else"},
      {"#endif\n5", "error: #if/#ifdef not preceeding endif"},
      {"#if 1\n5", "error: Unterminated #if/#ifdef"},
  });
}

TEST(DefPreprocessorTest, RefusesIncludesInMemoryTexts) {
  ExpectAllWithADefined({
      {"#include \"a.rdf\"\n5", "error: Includes are not allowed here"},
      {"#include a.rdf\n5", "error: Includes are not allowed here"},
  });
}

TEST(DefPreprocessorTest, ReportsErrorsAtTheDirectiveLine) {
  const defparser_test::SFailure failure = ParseFailure("[1,\n2,\n#if defined A\n]", EEntry::Variant);
  EXPECT_EQ(failure.message, "Expecting '(' symbol, but got 'A'");
  EXPECT_EQ(failure.line, 3);
  EXPECT_EQ(failure.fileIndex, 0);
  EXPECT_EQ(ParseFailure("{\n#error x\n}").line, 2);
}

TEST(DefPreprocessorTest, TakesDefinesFromTheConstructor) {
  const std::string text = "[\n#ifdef ONE\n1,\n#endif\n#ifdef TWO\n2,\n#endif\n#ifdef THREE\n3,\n#endif\n]";
  EXPECT_EQ(ParseText(text, EEntry::Variant, {"ONE", "THREE"}), "[1, 3]");
  EXPECT_EQ(ParseText(text), "[]");
}

}  // namespace
