#include "tndpokerlib/promogames/bonus_time_card_art.h"

#include <gtest/gtest.h>

#include <string>

namespace tndpokerlib {
namespace {

constexpr const char* kCardFormat = "cache:app:/assets/games/bonustime/%s/card%d.png";

TEST(BonusTimeCardArtTest, OnlyAPlainThemeEntersTheCardArtPaths) {
  const std::string longest(32, 'a');
  struct SCase {
    std::string theme;
    // Empty: no theme art.
    std::string file;
  };
  const SCase cases[] = {
      {"winter", "cache:app:/assets/games/bonustime/winter/card7.png"},
      {"gold-2_x", "cache:app:/assets/games/bonustime/gold-2_x/card7.png"},
      {longest, "cache:app:/assets/games/bonustime/" + longest + "/card7.png"},
      {longest + "a", ""},
      {"", ""},
      {"../../etc", ""},
      {"a/b", ""},
      {"%s%s%n", ""},
      {"Winter", ""},
      {"win ter", ""},
      {std::string("win\0ter", 7), ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.theme);
    const TTndString<char> theme(c.theme);
    TTndString<char> file = "stale";
    EXPECT_EQ(TndBonusTimeCardTextureFile(kCardFormat, theme, 7, file), !c.file.empty());
    EXPECT_EQ(file, c.file);
    TTndString<char> background = "stale";
    EXPECT_EQ(TndBonusTimeThemeFile("bonustime/%s/background.png", theme, background), !c.file.empty());
    EXPECT_EQ(background.empty(), c.file.empty());
  }
}

TEST(BonusTimeCardArtTest, FormatsFillInOnlyWithTheConversionsExpected) {
  struct SCase {
    const char* format;
    bool cardFile;
    bool numbered;
  };
  const SCase cases[] = {
      {"%s/card%d.png", true, false},          {"100%%/%s/card%d.png", true, false},
      {"%d/card%s.png", false, false},         {"%s/card%d%d.png", false, false},
      {"%s/card%s.png", false, false},         {"%s/card%n.png", false, false},
      {"%s/card%5d.png", false, false},        {"%s/card.png", false, false},
      {"%s/card%d.png%", false, false},        {"bonustime/card%d", false, true},
      {"bonustime.prize.%d", false, true},     {"bonustime.prize", false, false},
      {"bonustime.prize.%d.%s", false, false}, {"%lld", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.format);
    TTndString<char> file;
    EXPECT_EQ(TndBonusTimeCardTextureFile(c.format, "winter", 3, file), c.cardFile);
    EXPECT_EQ(TndBonusTimeNumberedId(c.format, 3).empty(), !c.numbered);
  }
  EXPECT_EQ(TndBonusTimeNumberedId("bonustime/card%d", -2), "bonustime/card-2");
}

TEST(BonusTimeCardArtTest, TimeLeftAndResumedFrames) {
  EXPECT_EQ(TndBonusTimeTimeLeftText(75), "0115");
  EXPECT_EQ(TndBonusTimeTimeLeftText(60), "0100");
  EXPECT_EQ(TndBonusTimeTimeLeftText(0), "0000");
  EXPECT_EQ(TndBonusTimeTimeLeftText(3600), "6000");
  EXPECT_EQ(TndBonusTimeTimeLeftText(6000), "10000");
  EXPECT_EQ(TndBonusTimeTimeLeftText(-4), "0000");
  struct SCase {
    int32_t position;
    int32_t saved;
    int32_t frames;
    int32_t frame;
  };
  const SCase cases[] = {{15, 30, 60, 30}, {1, 3, 10, 3}, {2, 3, 10, 7}, {30, 30, 45, 45},
                         {5, 0, 60, 0},    {5, 10, 0, 0}, {5, -1, 60, 0}};
  for (const SCase& c : cases) {
    EXPECT_EQ(TndBonusTimeResumeFrame(c.position, c.saved, c.frames), c.frame)
        << c.position << "/" << c.saved << " of " << c.frames;
  }
}

}  // namespace
}  // namespace tndpokerlib
