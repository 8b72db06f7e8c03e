#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TString = TTndString<char>;
using TWideString = TTndString<wchar_t>;

// Builds wide text from explicit UTF-16 units, so that expectations do not
// depend on how this platform encodes wide literals.
TWideString Units(std::initializer_list<int> units) {
  TWideString text;
  for (const int unit : units) {
    text.push_back(wchar_t(unit));
  }
  return text;
}

TString FormatThroughVaList(TString& target, const char* format, ...) {
  va_list args;
  va_start(args, format);
  target.FormatV(format, args);
  va_end(args);
  return target;
}

TEST(TndStringConstruction, NullPointersGiveTheEmptyString) {
  const char* nothing = nullptr;
  EXPECT_EQ(TString(nothing), "");
  TString text("kept");
  EXPECT_EQ(&text.Assign(nothing), &text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(text.Assign("again"), "again");
  EXPECT_EQ(TWideString(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST(TndStringConstruction, PartConstructorClampsTheLengthAndRefusesPositionsPastTheEnd) {
  const TString source("hello");
  EXPECT_EQ(TString(source, 1, 3), "ell");
  EXPECT_EQ(TString(source, 2, 100), "llo");
  EXPECT_EQ(TString(source, 5, 1), "");
  try {
    TString(source, 6, 1);
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "invalid string position");
  }
}

TEST(TndStringFormat, FormatsPrintfStyle) {
  EXPECT_EQ(TString::Format("%s=%d|%5.2f|%x", "bet", -20, 1.5, 255u), "bet=-20| 1.50|ff");
  TString target("old");
  EXPECT_EQ(FormatThroughVaList(target, "%03d", 7), "007");
  EXPECT_EQ(&target.FormatInPlace("%s", "new"), &target);
  EXPECT_EQ(target, "new");
}

TEST(TndStringFormat, CutsOutputAfter4095Bytes) {
  struct SCase {
    size_t inputBytes;
    size_t keptBytes;
  } const cases[] = {{4094, 4094}, {4095, 4095}, {4096, 4095}, {10000, 4095}};
  for (const SCase& c : cases) {
    const std::string input(c.inputBytes, 'x');
    EXPECT_EQ(TString::Format("%s", input.c_str()), std::string(c.keptBytes, 'x')) << c.inputBytes;
  }
}

TEST(TndStringFormat, CutMayFallInsideAUtf8Sequence) {
  const std::string input = std::string(4094, 'a') + "\xC3\xA9";
  const TString text = TString::Format("%s", input.c_str());
  ASSERT_EQ(text.size(), 4095u);
  EXPECT_EQ(text.back(), '\xC3');
}

TEST(TndStringFormat, FormattedZeroCharacterEndsTheText) { EXPECT_EQ(TString::Format("ab%cde", 0), "ab"); }

TEST(TndStringFormat, NullFormatThrowsAndKeepsTheText) {
  const char* nullFormat = nullptr;
  TString target("kept");
  try {
    FormatThroughVaList(target, nullFormat);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "invalid string argument");
  }
  EXPECT_EQ(target, "kept");
  EXPECT_THROW(TString::Format(nullFormat, 1), std::invalid_argument);
  EXPECT_THROW(target.FormatInPlace(nullFormat, 1), std::invalid_argument);
  EXPECT_EQ(target, "kept");
}

TEST(TndStringFormatWide, StringConversionsTakeWideTextUnlessMarkedNarrow) {
  const TWideString name = Units({'A', 0xE9, 0xD83D, 0xDE00});
  EXPECT_EQ(TWideString::FormatWide(L"[%s]", name.c_str()), Units({'[', 'A', 0xE9, 0xD83D, 0xDE00, ']'}));
  EXPECT_EQ(TWideString::FormatWide(L"[%ls]", name.c_str()), Units({'[', 'A', 0xE9, 0xD83D, 0xDE00, ']'}));
  EXPECT_EQ(TWideString::FormatWide(L"[%hs|%S]", "\xC3\xA9", "\xF0\x9F\x98\x80"),
            Units({'[', 0xE9, '|', 0xD83D, 0xDE00, ']'}));
  EXPECT_EQ(TWideString::FormatWide(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}

TEST(TndStringFormatWide, WidthAndPrecisionCountUnits) {
  EXPECT_EQ(TWideString::FormatWide(L"[%5s][%-4s][%.2s][%*s]", L"ab", L"ab", L"abcdef", -3, L"x"),
            L"[   ab][ab  ][ab][x  ]");
  EXPECT_EQ(TWideString::FormatWide(L"[%.1s]", Units({0xE9, 0xE8}).c_str()), Units({'[', 0xE9, ']'}));
}

TEST(TndStringFormatWide, FormatsNumbersAndCharacters) {
  EXPECT_EQ(TWideString::FormatWide(L"%d|%5d|%-4d|%+d|%05.1f|%x|%X|%o|%%", 42, 7, 3, 9, 2.25, 255u, 255u, 8u),
            L"42|    7|3   |+9|002.2|ff|FF|10|%");
  EXPECT_EQ(TWideString::FormatWide(L"%lld|%zu|%hhd|%lu|%.3e|%Lg", -9000000000LL, size_t(12), 257, 4000000000UL, 1234.5,
                                    0.5L),
            L"-9000000000|12|1|4000000000|1.234e+03|0.5");
  EXPECT_EQ(TWideString::FormatWide(L"%c%lc%hc%C", wchar_t(0xE9), L'x', 'y', 'z'), Units({0xE9, 'x', 'y', 'z'}));
  EXPECT_EQ(TWideString::FormatWide(L"%*.*d", 6, 3, 5), L"   005");
}

TEST(TndStringFormatWide, WideCodePointsOfThisPlatformBecomeSurrogatePairs) {
  const wchar_t grinning = wchar_t(0x1F600);
  const wchar_t format[] = {'%', 'l', 'c', grinning, 0};
  EXPECT_EQ(TWideString::FormatWide(format, grinning), Units({0xD83D, 0xDE00, 0xD83D, 0xDE00}));
}

TEST(TndStringFormatWide, CutsOutputAfter4095Units) {
  struct SCase {
    size_t inputUnits;
    size_t keptUnits;
  } const cases[] = {{4095, 4095}, {4096, 4095}, {9000, 4095}};
  for (const SCase& c : cases) {
    const std::wstring input(c.inputUnits, L'w');
    EXPECT_EQ(TWideString::FormatWide(L"%s", input.c_str()), std::wstring(c.keptUnits, L'w')) << c.inputUnits;
  }
  const std::wstring padded = TWideString::FormatWide(L"%9999d", 1);
  EXPECT_EQ(padded, std::wstring(4095, L' '));
}

TEST(TndStringFormatWide, ErrorsAndZeroCharacters) {
  const wchar_t* nullFormat = nullptr;
  EXPECT_THROW(TWideString::FormatWide(nullFormat), std::invalid_argument);
  EXPECT_EQ(TWideString::FormatWide(L"ab%cde", 0), L"ab");
  EXPECT_EQ(TWideString::FormatWide(L"bad %y conversion"), L"");
  EXPECT_EQ(TWideString::FormatWide(L"trailing %"), L"");
}

TEST(TndStringSplit, SeparatorIsASetOfBytes) {
  struct SCase {
    const char* text;
    const char* separator;
    std::vector<std::string> parts;
  } const cases[] = {
      {"a.b.", ".", {"a", "b"}},
      {".a", ".", {"", "a"}},
      {"a..b", ".", {"a", "", "b"}},
      {"", ".", {}},
      {"abc", ".", {"abc"}},
      {"x://y", "//", {"x:", "", "y"}},
      {"a-b_c", "-_", {"a", "b", "c"}},
      {"abc", "", {"abc"}},
      {".", ".", {""}},
      {"\xC3\xA9|\xC3\xA8", "|", {"\xC3\xA9", "\xC3\xA8"}},
      {"a\xFF"
       "b",
       "\xFF",
       {"a", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<TString> parts;
    EXPECT_EQ(TString(c.text).Split(parts, c.separator), c.parts.size()) << c.text;
    EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), c.parts) << c.text;
  }
}

TEST(TndStringSplit, AppendsWithoutClearing) {
  std::vector<TString> parts{"kept"};
  EXPECT_EQ(TString("a,b").Split(parts, ","), 2u);
  EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), (std::vector<std::string>{"kept", "a", "b"}));
}

TEST(TndStringCase, MapsAsciiLettersOnly) {
  struct SCase {
    const char* text;
    const char* lower;
    const char* upper;
  } const cases[] = {
      {"stra\xC3\x9F"
       "e",
       "stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E"},
      {"Mixed Case 09@[`{", "mixed case 09@[`{", "MIXED CASE 09@[`{"},
      {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\x89T\xC3\xA9"},
  };
  for (const auto& c : cases) {
    TString lower(c.text);
    TString upper(c.text);
    EXPECT_EQ(lower.MakeLower(), c.lower);
    EXPECT_EQ(upper.MakeUpper(), c.upper);
  }
}

TEST(TndStringCase, MakeSpacesNonBreakingTurnsEverySpaceAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"12 Jan 20:00 CET",
       "12\xC2\xA0Jan\xC2\xA0"
       "20:00\xC2\xA0"
       "CET"},
      {"  ", "\xC2\xA0\xC2\xA0"},
      {"a\tb\n\xC2\xA0", "a\tb\n\xC2\xA0"},
  };
  for (const auto& [text, expected] : cases) {
    TString made(text);
    EXPECT_EQ(made.MakeSpacesNonBreaking(), expected) << text;
  }
}

TEST(TndStringPlaceholders, ReplacesNamedPlaceholdersInOnePass) {
  const TndPlaceholderMap values{{"user", "Ann"}, {"a{b", "inner"}, {"loop", "{user}"}, {"", "empty"}};
  struct SCase {
    const char* pattern;
    const char* result;
  } const cases[] = {
      {"Hi {user}, {other}!", "Hi Ann, {other}!"},
      {"a{b", "a"},
      {"x}y", "x}y"},
      {"{a{b}", "inner"},
      {"{loop}", "{user}"},
      {"{}", "empty"},
      {"{User}", "{User}"},
      {"{user}{user}", "AnnAnn"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TString::ReplacePlaceholders(c.pattern, values), c.result) << c.pattern;
  }
}

TEST(TndStringPlaceholders, CountsOneMoreThanTheHighestIndex) {
  struct SCase {
    const char* pattern;
    uint64_t count;
  } const cases[] = {
      {nullptr, 0},
      {"", 0},
      {"Total {0} tokens", 1},
      {"{1} of {0}", 2},
      {"{2}", 3},
      {"{name}", 0},
      {"{}", 1},
      {"{0}{0}{0}", 1},
      {"{a}{3}", 4},
      {"{007}", 8},
      {"}{5}", 6},
      {"{1}2}", 2},
      {"no braces", 0},
      {"{99999999999999999999}", 2147483648u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TndCountPlaceholders(c.pattern), c.count) << (c.pattern ? c.pattern : "null");
  }
}

TEST(TndStringPlaceholders, FillsIndexedPlaceholdersFromTheArguments) {
  EXPECT_EQ(TString::FormatIndexedArgs("{1} of {0}", "5", "9"), "9 of 5");
  EXPECT_EQ(TString::FormatIndexedArgs("{0}+{0}={name}", "1"), "1+1={name}");
  EXPECT_EQ(TString::FormatIndexedArgs("{01} {} {1}", "a", "b"), "{01} {} b");
  EXPECT_EQ(TString::FormatIndexedArgs("{0}", "{1}"), "{1}");
  EXPECT_EQ(TString::FormatIndexedArgs("plain"), "plain");
  EXPECT_EQ(TString::FormatIndexedArgs(nullptr), "");
  // Indices past the arguments given are never read from the call.
  EXPECT_EQ(TString::FormatIndexedArgs("{0}-{3}", "a"), "a-");
  EXPECT_EQ(TString::FormatIndexedArgs("{0}{1}", "a", static_cast<const char*>(nullptr)), "a");
}

TEST(TndStringConversion, Utf8ToWideGivesUtf16UnitsUpToTheFirstZero) {
  EXPECT_EQ(TndUtf8ToWide(""), L"");
  EXPECT_EQ(TndUtf8ToWide("Caf\xC3\xA9 \xF0\x9F\x82\xA1"), Units({'C', 'a', 'f', 0xE9, ' ', 0xD83C, 0xDCA1}));
  EXPECT_EQ(TndUtf8ToWide(TString(std::string("ab\0cd", 5))), L"ab");
  EXPECT_EQ(TndUtf8ToWide("\xFF"
                          "a"),
            Units({0xFFFD, 'a'}));
}

TEST(TndStringConversion, WideToUtf8StopsAtAnEmbeddedZero) {
  EXPECT_EQ(TndWideToUtf8(L""), "");
  EXPECT_EQ(TndWideToUtf8(Units({'C', 'a', 'f', 0xE9, ' ', 0xD83C, 0xDCA1})), "Caf\xC3\xA9 \xF0\x9F\x82\xA1");
  EXPECT_EQ(TndWideToUtf8(Units({'a', 'b', 0, 'c'})), "ab");
  EXPECT_EQ(TndWideToUtf8(Units({'a', 0xD800})), "a\xEF\xBF\xBD");
  EXPECT_EQ(TndWideToUtf8(Units({0x1F600})), "\xF0\x9F\x98\x80");
}

TEST(TndStringConversion, RoundTripsThroughWideText) {
  const char* const texts[] = {"plain", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"};
  for (const char* text : texts) {
    EXPECT_EQ(TndWideToUtf8(TndUtf8ToWide(text)), text);
  }
}

TEST(TndStringFileExtension, TakesTheTextAfterTheLastDot) {
  struct SCase {
    const char* name;
    const char* extension;
  } const cases[] = {
      {"img.small.png", "png"}, {"README", "README"}, {"dir.d/file", "d/file"}, {"name.", ""}, {".hidden", "hidden"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TndGetFileExtension(c.name), c.extension) << c.name;
  }
}

TEST(TndStringVersion, RecognisesDottedDigitRuns) {
  struct SCase {
    const char* text;
    bool isVersion;
  } const cases[] = {
      {"1", true},  {"3.59.2", true}, {"1.2.", true},  {"007.0", true}, {"", false},     {".1", false}, {"1..2", false},
      {".", false}, {"1.a", false},   {"1.-2", false}, {" 1", false},   {"1.2 ", false}, {"+1", false}, {"1,2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TndIsVersionString(c.text), c.isVersion) << c.text;
  }
}

TEST(TndStringVersion, ComparesPartByPartAsNumbers) {
  struct SCase {
    const char* a;
    const char* b;
    int32_t result;
  } const cases[] = {
      {"1.2", "1.10", 1},
      {"1.2.0", "1.2", 0},
      {"2", "1.9.9", -1},
      {"1.02", "1.2", 0},
      {"", "1", 1},
      {"x", "", 0},
      {"1", "x", -1},
      {"1.2.", "1.2", 0},
      {"3.59.2", "3.59.10", 1},
      {"0.0.0", "0", 0},
      {"2147483647", "2147483646", -1},
      {"1.99999999999999999999", "1.100000000000000000000", 1},
      {"18446744073709551616", "18446744073709551615", -1},
      {"1.00000000000000000000000000001", "1.1", 0},
      {"4294967296.0", "4294967296", 0},
      {"99999999999999999999", "1x", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TndCompareVersionStrings(c.a, c.b), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(TndCompareVersionStrings(c.b, c.a), -c.result) << c.b << " vs " << c.a;
  }
}

TEST(TndStringShared, EmptyStringIsOneObject) {
  EXPECT_TRUE(TndEmptyString().empty());
  EXPECT_EQ(&TndEmptyString(), &TndEmptyString());
}

}  // namespace
