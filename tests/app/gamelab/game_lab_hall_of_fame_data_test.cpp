#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_data.h"
#include "app/gamelab/game_lab_orientation_slot.h"
#include "foundation/record_members.h"
#include "tests/tndpokerlib/parse_json.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The one value of a JSON text.
CTndVariant Value(const std::string& json) {
  const CTndVariant list = ParseJson("[" + json + "]");
  return TndRecord::Element(list, 0);
}

std::string Shown(const SGameLabShownText& shown) {
  if (shown.change == SGameLabShownText::kKeep) return "<keep>";
  if (shown.change == SGameLabShownText::kHide) return "<hidden>";
  return shown.text.c_str();
}

TEST(GameLabHallOfFameData, OrientationSlotsNeverReachPastTwo) {
  EXPECT_EQ(TndOrientationSlot(1), 0);
  EXPECT_EQ(TndOrientationSlot(2), 1);
  EXPECT_EQ(TndOrientationSlot(0), 1);
  EXPECT_EQ(TndOrientationSlot(-1), 1);
  EXPECT_EQ(TndOrientationSlot(7), 1);
}

TEST(GameLabHallOfFameData, MultipliersAreTruncatedToTenths) {
  struct SCase {
    const char* value;
    const char* text;
  };
  const SCase cases[] = {
      {"7.99", "7.9x"}, {"8", "8x"}, {"12.37", "12.3x"},  {"12.0", "12x"}, {"0.05", ""},
      {"0.1", "0.1x"},  {"-3", ""},  {"\"9.5\"", "9.5x"}, {"null", ""},    {"true", "1x"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(std::string(TndGameLabMultiplierText(Value(c.value)).c_str()), c.text);
  }
}

TEST(GameLabHallOfFameData, DatesAreTheShiftedUtcDayAndNeverBeforeTheEpochOrPastYear9999) {
  struct SCase {
    const char* seconds;
    int32_t offset;
    const char* text;
  };
  const SCase cases[] = {
      {"1", -120, "01.01.1970"},
      {"1788000000", 0, "29.08.2026"},
      {"1788000000", 840, "30.08.2026"},
      {"0", 0, "<hidden>"},
      {"18446744073709551615", 0, "31.12.9999"},
      {"253402300799", 60, "31.12.9999"},
      {"\"1788000000\"", 0, "29.08.2026"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Shown(TndGameLabDateText(Value(c.seconds), c.offset)), c.text);
  }
}

TEST(GameLabHallOfFameData, OnlyTwoCharacterCardCodesNameATexture) {
  struct SCase {
    const char* code;
    const char* texture;
  };
  const SCase cases[] = {
      {"\"Ah\"", "normal/card-ah"},
      {"\"TS\"", "normal/card-ts"},
      {"\"2c\"", "normal/card-2c"},
      {"\"9d\"", "normal/card-9d"},
      {"\"1h\"", ""},
      {"\"Ax\"", ""},
      {"\"Ahh\"", ""},
      {"\"A\"", ""},
      {"\"../x\"", ""},
      {"\"\"", ""},
      {"14", ""},
      {"[\"Ah\"]", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(std::string(TndGameLabCardTexture("normal", Value(c.code)).c_str()), c.texture);
  }
}

TEST(GameLabHallOfFameData, CardImagesNeedTexturesAndACodeArray) {
  SGameLabHallOfFameContext context;
  context.deck = "normal";
  context.hasTextures = true;
  const SGameLabCardImages seven =
      TndGameLabCardImages(ParseJson(R"(["Ah", "Kh", "Qh", "Jh", "Th", "2c", "3d"])"), context);
  ASSERT_EQ(seven.textures.size(), 7u) << "the page shows as many as it has images";
  EXPECT_EQ(std::string(seven.textures[4].c_str()), "normal/card-th");
  const SGameLabCardImages bad = TndGameLabCardImages(ParseJson(R"(["Ah", "zz", 5])"), context);
  ASSERT_EQ(bad.textures.size(), 3u);
  EXPECT_TRUE(bad.textures[1].empty());
  EXPECT_TRUE(bad.textures[2].empty());
  EXPECT_TRUE(TndGameLabCardImages(ParseJson(R"("Ah")"), context).textures.empty());
  context.hasTextures = false;
  EXPECT_TRUE(TndGameLabCardImages(ParseJson(R"(["Ah"])"), context).textures.empty());
}

// Short, wrongly typed and foreign shapes count as empty and hide what shows them.
TEST(GameLabHallOfFameData, TruncatedAndWronglyTypedEntriesHideTheirValues) {
  SGameLabHallOfFameContext context;
  context.replayer = true;
  {
    const SGameLabHoFLevel1Model m = TndReadGameLabHoFLevel1(
        ParseJson(R"({"topThree": [7, [], [100, {"a": 1}]], "biggestWin": [[5], 1, 2], "biggestMultiplier": "x"})"),
        context);
    ASSERT_EQ(m.podium.size(), 3u);
    EXPECT_EQ(Shown(m.podium[0].value), "<hidden>");
    EXPECT_EQ(Shown(m.podium[1].alias), "<hidden>");
    EXPECT_EQ(Shown(m.podium[2].value), "100");
    EXPECT_EQ(Shown(m.podium[2].alias), "") << "a non-text alias shows empty";
    EXPECT_EQ(Shown(m.podium[2].date), "<hidden>");
    EXPECT_EQ(Shown(m.biggestWinValue), "<hidden>") << "a first field that is no number";
    EXPECT_EQ(Shown(m.biggestWinDate), "01.01.1970");
    EXPECT_EQ(m.biggestWinHand, 2u);
    EXPECT_EQ(Shown(m.multiplierValue), "<hidden>");
    EXPECT_EQ(m.multiplierHand, 0u);
  }
  EXPECT_TRUE(TndReadGameLabHoFLevel1(ParseJson(R"([1, 2])"), context).podium.empty());
  EXPECT_TRUE(TndReadGameLabHoFPodium(ParseJson(R"({"biggestWin": {"0": 1}})"), 0, context).empty());
  {
    const SGameLabHoFLevel4Model m =
        TndReadGameLabHoFLevel4(ParseJson(R"({"royalFlush": [3, "x", [[], 5]]})"), context);
    ASSERT_EQ(m.tags.size(), 3u);
    EXPECT_TRUE(m.heroCards && m.heroCards->textures.empty());
    EXPECT_FALSE(m.heroShown);
    ASSERT_EQ(m.latest.size(), 2u);
    EXPECT_FALSE(m.latest[0].shown);
    EXPECT_FALSE(m.latest[1].shown);
  }
  {
    const SGameLabHoFLevel5Model m =
        TndReadGameLabHoFLevel5(ParseJson(R"({"worstBadBeat": [5, [], "x"], "yourWorst": [7, 8, "9", 1]})"), context);
    EXPECT_EQ(m.players, 3u);
    EXPECT_FALSE(m.losingCards.has_value()) << "a player entry that is no array changes nothing";
    EXPECT_FALSE(m.badBeatReplay);
    EXPECT_EQ(Shown(m.heroGame), "<hidden>");
    EXPECT_TRUE(m.heroReplay) << "a hand id sent as text";
    EXPECT_EQ(m.heroHand, 9u);
  }
  {
    const std::vector<SGameLabHoFRankingRow> rows =
        TndReadGameLabHoFLevel6(ParseJson(R"({"yourPosition": "me", "topThree": 4})"), context);
    ASSERT_EQ(rows.size(), 1u) << "a top three that is no array adds no rows";
    EXPECT_EQ(Shown(rows[0].position), "<hidden>");
  }
  EXPECT_EQ(Shown(TndReadGameLabHoFLevel7(ParseJson(R"({"yourStreak": [1]})")).heroStreak), "0");
}

}  // namespace
