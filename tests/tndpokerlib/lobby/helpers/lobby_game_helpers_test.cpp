#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using Texts = std::vector<TTndString<char>>;

TEST(LobbyGameHelpersTest, CardStringsAndSlashSeparatedNumbers) {
  Texts cards;
  EXPECT_FALSE(TndSplitCardString("", cards));
  EXPECT_TRUE(TndSplitCardString("AsK", cards));
  EXPECT_EQ(cards, (Texts{"As", "K"}));
  EXPECT_TRUE(TndSplitCardString("", cards)) << "what was there counts";

  const struct {
    const char* text;
    std::vector<int64_t> before;
    std::vector<int64_t> after;
  } cases[] = {
      {"10/20/30", {}, {10, 20, 30}}, {"5/x/7", {}, {5, 0, 7}},
      {"1/2", {9, 9, 9, 9}, {1, 2}},  {"", {4, 5}, {4, 5}},
      {" -3/+4", {}, {-3, 4}},        {"99999999999/-99999999999", {}, {2147483647, -2147483648LL}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> values = c.before;
    TndParseSlashSeparatedIntegers(c.text, values);
    EXPECT_EQ(values, c.after) << c.text;
  }
  EXPECT_EQ(TndParseSlashSeparatedIntegers("1/2"), (std::vector<int64_t>{1, 2}));
}

TEST(LobbyGameHelpersTest, TournamentsInProgress) {
  testing::AtServerTime(1000, [] {
    const struct {
      const char* tournament;
      bool running;
    } cases[] = {
        {R"({"running": true, "time": 999})", true},
        {R"({"running": true, "time": 1000})", false},
        {R"({"running": true, "time": "999"})", true},
        {R"({"running": true})", false},
        {R"({"running": true, "time": -5})", false},
        {R"({"running": false, "tournamentStatus": "ON_BREAK"})", true},
        {R"({"running": false, "tournamentStatus": "on_break"})", false},
        {R"({"time": 1})", false},
        {"[1]", false},
    };
    for (const auto& c : cases)
      EXPECT_EQ(TndIsTournamentInProgress(ParseJson(c.tournament)), c.running) << c.tournament;
  });
}

TEST(LobbyGameHelpersTest, TournamentsOrderByStartThenLargerBuyIn) {
  struct SCase {
    const char* a;
    const char* b;
    bool before;
  };
  const SCase cases[] = {
      {R"({"time": 100})", R"({"time": 200})", true},
      {R"({"time": 200})", R"({"time": 100})", false},
      // Start times are unsigned: above 2^63 is still later.
      {R"({"time": 100})", R"({"time": 18446744073709551000})", true},
      // One start: the larger buy-in first, texts read as numbers.
      {R"({"time": 100, "buyIn": 500})", R"({"time": 100, "buyIn": "200"})", true},
      {R"({"time": 100, "buyIn": 200})", R"({"time": 100, "buyIn": 500})", false},
      {R"({"time": 100, "buyIn": 5})", R"({"time": 100, "buyIn": 5})", false},
      // No time, or no object at all, starts at 0 and lists first.
      {R"({"buyIn": 1})", R"({"time": 1})", true},
      {R"([1, 2])", R"({"time": 1})", true},
      {R"({"time": 0, "buyIn": -1})", R"({"buyIn": "x"})", false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(TndCompareTournamentsByTimeThenBuyIn(ParseJson(c.a), ParseJson(c.b)), c.before) << c.a << " " << c.b;
}

TEST(LobbyGameHelpersTest, GameLimitAndJackpotNames) {
  testing::CLobbyTexts texts;
  ASSERT_TRUE(texts.loaded);
  __SCashGameDBTableRecord__ game;
  TTndString<char> text;
  game.game = "Omaha";
  EXPECT_EQ(TndGetGameTypeText(text, game), "Omaha");
  game.variant = "lumora";
  EXPECT_EQ(TndGetGameTypeText(game, text), "Lumora Omaha");
  game.game = "HoldEm";
  EXPECT_EQ(TndGetGameTypeText(text, game), "Lumora Hold'em");

  EXPECT_EQ(TndGetLimitTypeTextId("NL", false), "lobby.gameType.typeNL");
  EXPECT_EQ(TndGetLimitTypeTextId("PL", true), "lobby.gameType.typePLShort");
  EXPECT_EQ(TndGetLimitTypeTextId("nl", false), "");
  EXPECT_EQ(TndGetLimitTypeTextId("NL ", false), "");

  const struct {
    const char* codes;
    const char* name;
  } jackpots[] = {
      {R"(["other", "spinextreme", "spintrad"])", "Jackpot Extreme"},
      {R"(["tztrad"])", "Classic Jackpot"},
      {R"([3, "spinflash"])", "Jackpot Lumora"},
      {R"(["tzomahaex"])", "PLO Extreme"},
      {"[]", "Jackpot"},
      {R"(["unknown"])", "Jackpot"},
  };
  for (const auto& c : jackpots) EXPECT_EQ(TndGetJackpotSngVariantText(ParseJson(c.codes)), c.name) << c.codes;
}

TEST(LobbyGameHelpersTest, StringArrays) {
  CTndVariant value = ParseJson(R"({"old": 1})");
  TndMakeStringArrayValue(value, {"a", "b"});
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_VECTOR);
  Texts texts{"stale"};
  TndGetStringArray(texts, ParseJson(R"(["a", 5, "c"])"));
  EXPECT_EQ(texts, (Texts{"a", "", "c"}));
  TndGetStringArray(texts, value);
  EXPECT_EQ(texts, (Texts{"a", "b"}));
}

class LobbyStoreHelpersTest : public ::testing::Test {
 protected:
  testing::CLobbyFilterStore m_store;
};

TEST_F(LobbyStoreHelpersTest, GameLinksPerTableType) {
  m_store.Receive(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
      [7, "T", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 0],
      [8, "F", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 4]]}})");
  const struct {
    int32_t tableType;
    std::vector<int32_t> games;
    Texts tags;
    bool made;
    uint32_t id;
    const char* payload;
  } cases[] = {
      {0, {7, 9}, {"x"}, true, 110239, R"({"selectGameId":7})"},
      {0, {8}, {}, true, 110303, R"({"selectGameId":8})"},
      {0, {}, {"x"}, true, 110239, "{}"},
      {1, {7}, {}, true, 110250, "{}"},
      {1, {7}, {"a", "b"}, true, 110250, R"({"tags":["a","b"]})"},
      {2, {7, 9}, {"x"}, true, 110240, R"({"selectGameId":7})"},
      {3, {}, {"t"}, true, 110208, R"({"tags":["t"]})"},
      {5, {7}, {}, false, 0, "{}"},
  };
  for (const auto& c : cases) {
    STndPokerDBDailySpecialsPromoEventRecord link;
    link.tableType = c.tableType;
    link.games = c.games;
    link.gameTags = c.tags;
    uint32_t id = 0;
    CTndVariant payload(TndVariantMap{});
    EXPECT_EQ(TndMakeGameLinkMessage(&link, id, payload), c.made) << c.tableType;
    EXPECT_EQ(id, c.id) << c.tableType;
    EXPECT_EQ(testing::ToJson(payload), c.payload) << c.tableType;
  }
  uint32_t id = 0;
  CTndVariant payload;
  EXPECT_FALSE(TndMakeGameLinkMessage(nullptr, id, payload));
}

TEST_F(LobbyStoreHelpersTest, JurisdictionListsAndAll) {
  m_store.Configure(R"({"listed": ["DK", "SE"], "other": ["FR", "all"], "everyone": "all", "upper": "ALL"})");
  EXPECT_FALSE(TndIsJurisdictionListed("everyone")) << "before login";
  m_store.Login(R"({"jurisdiction": "DK", "tokendata": {"jurisdiction": "DK"}})");
  const struct {
    const char* key;
    bool listed;
  } cases[] = {{"listed", true}, {"other", false}, {"everyone", true}, {"upper", false}, {"absent", false}};
  for (const auto& c : cases) EXPECT_EQ(TndIsJurisdictionListed(c.key), c.listed) << c.key;
}

TEST_F(LobbyStoreHelpersTest, PromotionsAreMonetaryWithoutTheHub) { EXPECT_TRUE(TndArePromotionsMonetary()); }

TEST(LobbyOrientationValueTest, AppliesTheValueForTheOrientation) {
  auto object = std::make_shared<libvint::CDisplayObject>();
  EXPECT_FALSE(TndApplyOrientationValue(nullptr, ParseJson(R"({"alpha": 0.5})")));
  EXPECT_TRUE(TndApplyOrientationValue(object.get(), ParseJson(R"([{"name": "only"}])")));
  EXPECT_EQ(object->GetName(), "only") << "one element serves both orientations";
  EXPECT_TRUE(object->IsVisible());
  EXPECT_TRUE(TndApplyOrientationValue(object.get(), ParseJson(R"([{"name": "portrait"}, {"name": "landscape"}])")));
  EXPECT_EQ(object->GetName(), "landscape") << "the desktop is landscape";
  EXPECT_TRUE(TndApplyOrientationValue(object.get(), ParseJson(R"({"name": "map"})")));
  EXPECT_EQ(object->GetName(), "map");
  EXPECT_FALSE(TndApplyOrientationValue(object.get(), ParseJson("[]")));
  EXPECT_FALSE(object->IsVisible()) << "hidden when nothing was applied";
  EXPECT_FALSE(TndApplyOrientationValue(object.get(), CTndVariant(5)));
}

}  // namespace
}  // namespace tndpokerlib
