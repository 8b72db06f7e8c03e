#include "libvint/widgets/edit_box_input_mask.h"

#include <gtest/gtest.h>

#include <string>

namespace libvint {
namespace {

TEST(CEditBoxInputMaskTest, MatchesTheWholeTextOnly) {
  struct SCase {
    const char* mask;
    const char* text;
    bool matches;
  };
  const SCase cases[] = {
      {"[0-9]*", "", true},
      {"[0-9]*", "123", true},
      {"[0-9]*", "12a", false},
      {"[0-9]+", "a1", false},
      {"\\d{1,3}(\\.\\d{0,2})?", "10.5", true},
      {"\\d{1,3}(\\.\\d{0,2})?", "1000", false},
      // The grammar works on UTF-8 bytes: "." takes one byte of "é".
      {".", "\xC3\xA9", false},
      {"..", "\xC3\xA9", true},
  };
  for (const SCase& c : cases) {
    CEditBoxInputMask mask;
    ASSERT_TRUE(mask.Set(c.mask)) << c.mask;
    EXPECT_TRUE(mask.IsInForce());
    EXPECT_EQ(mask.Matches(c.text), c.matches) << c.mask << " / " << c.text;
  }
}

TEST(CEditBoxInputMaskTest, AnInvalidMaskLeavesNoMaskAndReportsEveryTry) {
  CEditBoxInputMask mask;
  ASSERT_TRUE(mask.Set("[0-9]*"));
  EXPECT_FALSE(mask.Set("[0-9"));
  EXPECT_FALSE(mask.IsInForce());
  EXPECT_TRUE(mask.Matches("letters"));
  EXPECT_EQ(mask.GetText(), "[0-9]*") << "the last mask taken stays its source";
  EXPECT_FALSE(mask.Set("[0-9")) << "the same invalid text fails again";
  // The earlier mask, set again, is in force again rather than reported
  // as taken while none applies.
  EXPECT_TRUE(mask.Set("[0-9]*"));
  EXPECT_TRUE(mask.IsInForce());
  EXPECT_FALSE(mask.Matches("letters"));
  EXPECT_TRUE(mask.Set(""));
  EXPECT_FALSE(mask.IsInForce());
  EXPECT_TRUE(mask.Matches("letters"));
}

TEST(CEditBoxInputMaskTest, AMegabyteTextIsMatchedWithoutDeepRecursion) {
  CEditBoxInputMask mask;
  ASSERT_TRUE(mask.Set("(a|b)*c?"));
  std::string text(1 << 20, 'a');
  EXPECT_TRUE(mask.Matches(text));
  text.back() = 'x';
  EXPECT_FALSE(mask.Matches(text));
}

TEST(CEditBoxInputMaskTest, BackReferencesMatchShortTextsOnly) {
  CEditBoxInputMask mask;
  ASSERT_TRUE(mask.Set("(a+)-\\1"));
  EXPECT_TRUE(mask.Matches("aa-aa"));
  EXPECT_FALSE(mask.Matches("aa-a"));
  const std::string half(CEditBoxInputMask::kBacktrackingTextLimit / 2, 'a');
  EXPECT_FALSE(mask.Matches(half + "-" + half)) << "one byte past the backtracking bound";
}

TEST(CEditBoxInputMaskTest, MasksUpToTheLengthBoundCompileAndLongerOnesAreRefused) {
  const size_t groups = (CEditBoxInputMask::kMaxMaskLength - 1) / 2;
  const std::string nested = std::string(groups, '(') + "a" + std::string(groups, ')');
  CEditBoxInputMask mask;
  ASSERT_TRUE(mask.Set(nested));
  EXPECT_TRUE(mask.Matches("a"));
  std::string optional;
  while (optional.size() + 2 <= CEditBoxInputMask::kMaxMaskLength) optional += "a?";
  ASSERT_TRUE(mask.Set(optional));
  EXPECT_TRUE(mask.Matches(std::string(optional.size() / 2, 'a')));
  EXPECT_FALSE(mask.Set(std::string(CEditBoxInputMask::kMaxMaskLength + 1, 'a')));
  EXPECT_FALSE(mask.IsInForce());
}

}  // namespace
}  // namespace libvint
