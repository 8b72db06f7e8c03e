#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/defparser_test_util.h"

namespace {

using defparser_test::EEntry;
using defparser_test::ExpectAll;
using defparser_test::ParseText;

TEST(DefOperatorsTest, ConcatJoinsMapsAndVectors) {
  ExpectAll({
      {"[1, 2] . [3]", "[1, 2, 3]"},
      {"[] . [] . [1]", "[1]"},
      {"{a: 1} . {b: 2}", "{a: 1, b: 2}"},
      {"{a: 1} . {a: 2}", "{a: 2}"},
      {"{a: 1} . [2]", "error: Call of ConcatObjects requires both arguments to be of same type"},
      {"5 . 6", "error: Call of ConcatObjects is supported for map and vectors only"},
      {"x . {a: 1}", "error: Call of ConcatObjects is supported for map and vectors only"},
      {"{a: 1} . ", "error: Illegal object value ''"},
  });
}

TEST(DefOperatorsTest, AddWorksByTheLeftOperandsKind) {
  ExpectAll({
      {"{a: 1, s: x} + {a: 2, b: 3, s: y}", "{a: 3, b: 3, s: \"xy\"}"},
      {"2 + 1.5", "3"},
      {"1.5 + 2", "3.5"},
      {"-7 + 2.9", "-5"},
      {"[1, 2] + [10, 20, 30]", "[11, 22, 30]"},
      {"[1, 2, 3] + [10]", "[11, 2, 3]"},
      {"[[1], {k: a}] + [[1, 2], {k: b, n: 1}]", "[[2, 2], {k: \"ab\", n: 1}]"},
      {"abc + [1]", "\"abc\""},
      {"abc + def + \"!\"", "\"abcdef!\""},
      {"true + true", "true"},
      {"null + 5", "error: Call of AddObjects requires both arguments to be of same type"},
      {"1 + abc", "error: Call of AddObjects requires both arguments to be of same type"},
      {"abc + 1", "error: Call of AddObjects requires both arguments to be of same type"},
      {"1 + true", "error: Call of AddObjects requires both arguments to be of same type"},
      {"{a: 1} + {a: x}", "error: Call of AddObjects requires both arguments to be of same type"},
  });
}

TEST(DefOperatorsTest, AppliesOperatorsFromLeftToRight) {
  ExpectAll({
      {"{a: 1} . {b: 2} + {a: 5}", "{a: 6, b: 2}"},
      {"[1] + [2] . [3]", "[3, 3]"},
      {"{v: [1] . [2], w: 1 + 2 + 3}", "{v: [1, 2], w: 6}"},
  });
}

TEST(DefOperatorsTest, AddWrapsAroundInsteadOfOverflowing) {
  ExpectAll({
      {"9223372036854775807 + 1", "-9223372036854775808"},
      {"-9223372036854775807 + -2", "9223372036854775807"},
  });
}

TEST(DefOperatorsTest, KeysPatternsOverrideNestedValues) {
  ExpectAll({
      {"{a: [{x: 1}], \"a\\\\0\\\\x\": 2}", "{a: [{x: 2}]}"},
      {"{a: {x: 1}, \"a\\\\y\": 2}", "{a: {x: 1, y: 2}}"},
      {"{a: [1, 2], \"a\\\\1\": {z: 0}}", "{a: [1, {z: 0}]}"},
      {"{a: [[1, [2]]], \"a\\\\0\\\\1\\\\0\": 3}", "{a: [[1, [3]]]}"},
      {"{\"\": {x: 1}, \"\\\\x\": 2}", "{: {x: 2}}"},
      // A single part is a plain key.
      {"{\"a\\\\\": 1}", "{a\\: 1}"},
      {"{\"b\\\\c\": 1}", "error: Illegal key 'b' in pattern 'b\\c'"},
      {"{a: {}, \"a\\\\b\\\\c\": 1}", "error: Illegal key 'b' in pattern 'a\\b\\c'"},
      {"{a: [1], \"a\\\\5\": 2}", "error: Illegal vector index '5' in pattern 'a\\5'"},
      {"{a: [1], \"a\\\\-1\": 2}", "error: Illegal vector index '18446744073709551615' in pattern 'a\\-1'"},
      {"{a: [1], \"a\\\\x\": 2}", "error: Illegal integer 'x' for vect index in pattern 'a\\x'"},
      {"{a: [1], \"a\\\\0x\": 2}", "error: Illegal integer '0x' for vect index in pattern 'a\\0x'"},
      {"{a: [1], \"a\\\\\\\\0\": 2}", "error: Illegal integer '' for vect index in pattern 'a\\\\0'"},
      {"{a: 5, \"a\\\\y\": 2}", "error: Unsupported object type by element'y' in pattern 'a\\y'"},
  });
  ExpectAll({{"\"a\\\\b\": 1", "error: Not possible to use keys pattern for non-map objects"}}, EEntry::Root);
}

TEST(DefOperatorsTest, VectorTemplateDataAppliesKeysPatternsToEveryElement) {
  const std::string text = "<row>: [{x: {q: 1}}, {x: {q: 2}}]; v: [<row: \"x\\\\y\": 9, z: 0>]";
  EXPECT_EQ(ParseText(text, EEntry::Root), "{v: [{x: {q: 1, y: 9}, z: 0}, {x: {q: 2, y: 9}, z: 0}]}");
}

TEST(DefOperatorsTest, ChangesThroughOneHolderStayThere) {
  ExpectAll({
      // Repetition copies share their members.
      {"{a: [*2* {x: {y: 1}}], \"a\\\\0\\\\x\\\\y\": 5}", "{a: [{x: {y: 5}}, {x: {y: 1}}]}"},
      {"{a: [*2* {x: 1}] + [{x: 5}]}", "{a: [{x: 6}, {x: 1}]}"},
      {"{a: [*2* [[1]]] + [[[2]]]}", "{a: [[[3]], [[1]]]}"},
  });
  ExpectAll(
      {
          // The template data is shared by every element it was joined into.
          {"<row>: [{}, {}]; v: [<row: z: {q: 1}>]; \"v\\\\0\\\\z\\\\q\": 2", "{v: [{z: {q: 2}}, {z: {q: 1}}]}"},
          {"<row>: [{}, {}]; v: [<row: z: [1]>] + [{z: [5]}]", "{v: [{z: [6]}, {z: [1]}]}"},
      },
      EEntry::Root);
}

}  // namespace
