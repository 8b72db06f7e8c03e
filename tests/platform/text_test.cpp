#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::FromUtf8;
using platform::text::NarrowUnits;
using platform::text::ToUtf8;
using platform::text::WidenUnits;

struct SDecodeCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

TEST(TextFromUtf8, DecodesWellFormedAndReplacesEachMaximalSubpart) {
  const SDecodeCase cases[] = {
      {"empty", "", u""},
      {"ascii", "Poker", u"Poker"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"first after surrogates", "\xEE\x80\x80", u"\uE000"},
      {"four bytes become a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"stops at the first NUL", std::string("a\0b", 3), u"a"},
      {"stray continuation",
       "a\x80"
       "b",
       u"a\uFFFD"
       "b"},
      {"two stray continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
      {"lead at the end", "a\xC3", u"a\uFFFD"},
      {"truncated three-byte", "\xE2\x82x", u"\uFFFDx"},
      {"truncated four-byte", "\xF0\x9F\x98x", u"\uFFFDx"},
      {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"never a lead byte", "\xF5\xFF", u"\uFFFD\uFFFD"},
      {"bad second byte is not swallowed", "\xE2(\xA1", u"\uFFFD(\uFFFD"},
      // The example of the Unicode standard's section on U+FFFD substitution.
      {"unicode example",
       "a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       u"a\uFFFD\uFFFD\uFFFD"
       "b\uFFFD"
       "c\uFFFD\uFFFD"
       "d"},
  };
  for (const SDecodeCase& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), c.units) << c.name;
  }
}

struct SEncodeCase {
  const char* name;
  std::u16string units;
  std::string bytes;
};

TEST(TextToUtf8, EncodesEveryLengthAndReplacesUnpairedSurrogates) {
  const SEncodeCase cases[] = {
      {"empty", u"", ""},
      {"one byte edge", u"\u007F", "\x7F"},
      {"two byte edges", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
      {"three byte edges", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"highest pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
      {"NUL unit is kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"high surrogate then letter",
       u"\xD83D"
       "a",
       "\xEF\xBF\xBD"
       "a"},
      {"high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"lone low surrogate", u"\xDE00", "\xEF\xBF\xBD"},
      {"pair in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs then a low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const SEncodeCase& c : cases) {
    EXPECT_EQ(ToUtf8(c.units), c.bytes) << c.name;
  }
}

TEST(TextRoundTrip, EveryScalarValueSurvivesBothDirections) {
  std::u16string units;
  size_t expectedBytes = 0;
  for (char32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      continue;
    }
    if (codePoint < 0x10000) {
      units.push_back(char16_t(codePoint));
    } else {
      units.push_back(char16_t(0xD800 + ((codePoint - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    }
    expectedBytes += codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  }
  const std::string bytes = ToUtf8(units);
  EXPECT_EQ(bytes.size(), expectedBytes);
  EXPECT_TRUE(FromUtf8(bytes) == units);
}

TEST(TextUnits, WideTextHoldsOneUtf16UnitPerWchar) {
  EXPECT_EQ(WidenUnits(u"a\xD83D\xDE00"), std::wstring({L'a', wchar_t(0xD83D), wchar_t(0xDE00)}));
  EXPECT_EQ(NarrowUnits(std::wstring({L'a', wchar_t(0xD83D), wchar_t(0xDE00)})), u"a\xD83D\xDE00");
}

TEST(TextUnits, NarrowingSplitsWideCodePointsAndReplacesNonCodePoints) {
  EXPECT_EQ(NarrowUnits(L"x\U0001F600"), u"x\xD83D\xDE00");
  EXPECT_EQ(NarrowUnits(std::wstring(1, wchar_t(0x110000))), u"\uFFFD");
  EXPECT_EQ(NarrowUnits(std::wstring(1, wchar_t(-1))), u"\uFFFD");
}

}  // namespace
