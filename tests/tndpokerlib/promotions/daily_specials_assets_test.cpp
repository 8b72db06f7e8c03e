#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;
using testing::ToJson;

// 2025-01-01 12:00 UTC, a Wednesday; today's event starts at 18:00.
constexpr int64_t kNow = 1735689600 + 12 * 3600;

constexpr const char* kEntry = R"([{"id": "dailyspecials", "icon": "ds",
    "delayPromoAssetsUnloadAfterServiceStoppped": 30,
    "nudgesScheduleDefFilename": "app:/assets/promotions/dailySpecialsNudges.rdf",
    "events": {"5": {"dayTextures": [
                   {"id": "ds/cash/day", "file": "app:/assets/promotions/dailyspecials/cash_day_icon.png"},
                   {"file": "app:/assets/promotions/dailyspecials/banner.png"}]},
               "6": {"dayTextures": [
                   {"id": "ds/mtt/day", "file": "app:/assets/promotions/dailyspecials/cash_week_tile.png"}]}}}])";

std::string Week(const std::string& today, const std::string& tomorrow = R"({"id": 0})") {
  return R"({"events": [[{"id": 0}, {"id": 0}, )" + today + ", " + tomorrow + R"(, {"id": 0}, {"id": 0}, {"id": 0}]]})";
}

const std::string kCashEvent = R"({"id": 5, "start": )" + std::to_string(kNow + 6 * 3600) + R"(, "end": )" +
                               std::to_string(kNow + 8 * 3600) + R"(, "tableType": 0, "games": [101]})";

// With the engine: today's day textures load through the cached-assets
// loader into the provider's group before the promotion goes live, and
// leave that group a while after the logout.
class DailySpecialsAssetsTest : public testing::CCachedAssetsEngineTest {
 protected:
  void SetUp() override {
    testing::CCachedAssetsEngineTest::SetUp();
    m_h.now = kNow;
    m_cash.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
    m_h.store.tables[kDailySpecialsPromoTableGuid] = static_cast<ITndPokerDBDailySpecialsPromo*>(&m_daily);
    m_h.store.tables[kCashGamesTableGuid] = static_cast<ITndPokerDBCashGamesTable*>(&m_cash);
    m_h.store.Login(R"({"jurisdiction": "DK"})");
    m_main = Manager()->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    ASSERT_NE(m_main->CreateStage(), nullptr);
    STndClientServicesContext context = m_h.Context();
    context.mainWindow = [this] { return m_main; };
    context.sendGetDailySpecials = [](bool) { return true; };
    m_h.hub = std::make_shared<CPromotionsHelperService>(context);
    m_configuration = CPromotionsHubHarness::Configuration(kEntry);
    m_configured = ToJson(m_configuration);
    ASSERT_TRUE(m_h.hub->Init(m_configuration));
    ASSERT_TRUE(m_h.hub->Start());
    void* found = nullptr;
    ASSERT_TRUE(m_h.hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, false, &found));
    m_item = static_cast<IDailySpecialsPromotionProviderItem*>(found);
    m_main->AddMessageCallback(m_h.hub);
  }
  void TearDown() override {
    if (m_main != nullptr) m_main->RemoveMessageCallback(m_h.hub);
    m_h.hub->Shutdown();
    testing::CCachedAssetsEngineTest::TearDown();
  }

  // The tables' posts since the last call, handed to the hub as the container would.
  void Deliver() {
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (; m_delivered < posted.size(); ++m_delivered) {
      const uint32_t id = posted[m_delivered].id;
      if (id == VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED || id == VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED)
        m_h.hub->OnMessage(nullptr, id, posted[m_delivered].data);
    }
  }
  std::vector<std::string> Announced() {
    std::vector<std::string> seen;
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (; m_announced < posted.size(); ++m_announced) {
      const testing::SPosted& each = posted[m_announced];
      if (each.id == VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED) seen.push_back("109032");
      if (each.id == VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED) seen.push_back("109033 " + ToJson(each.data));
      if (each.id == VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED && ToJson(each.data).find("daily") != std::string::npos)
        seen.push_back("111243 " + ToJson(each.data));
    }
    return seen;
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBDailySpecialsPromo m_daily{&m_h.data.poster};
  CTndPokerDBCashGamesTable m_cash{&m_h.data.poster};
  libvint::IWindow* m_main = nullptr;
  CTndVariant m_configuration;
  std::string m_configured;
  IDailySpecialsPromotionProviderItem* m_item = nullptr;
  size_t m_delivered = 0;
  size_t m_announced = 0;
};

TEST_F(DailySpecialsAssetsTest, TheDayGoesLiveOnlyOnceItsTexturesAreLoadedAndItsGameIsListed) {
  m_daily.Update(ParseJson(Week(kCashEvent)));
  Deliver();
  EXPECT_TRUE(Announced().empty()) << "nothing while the day textures load";
  std::vector<std::string> seen;
  ASSERT_TRUE(PassUntil([&] {
    for (const std::string& each : Announced()) seen.push_back(each);
    return Assets()->GetTexture("ds/cash/day") != nullptr && !Assets()->IsLoading();
  }));
  EXPECT_TRUE(seen.empty()) << "game 101 is not in the lobby data yet";
  EXPECT_TRUE(Assets()->HasGroupResources("groupDailySpecials"));
  EXPECT_FALSE(m_item->IsAvailable(nullptr));

  // Whether the load's end reaches the provider (on the window's thread)
  // before or after the games, the day is announced once, in this order.
  m_cash.ApplyCashGames(ParseJson(R"({"cashgames": [[101, "Daily", "H", "HoldEm", "NL", 1, 2, 10, 100, 2, "x", 0]]})"));
  Deliver();
  ASSERT_TRUE(PassUntil([&] {
    for (const std::string& each : Announced()) seen.push_back(each);
    return seen.size() >= 3;
  }));
  for (int i = 0; i < 5; ++i) Pass();
  for (const std::string& each : Announced()) seen.push_back(each);
  EXPECT_EQ(seen, (std::vector<std::string>{R"(111243 {"active":true,"id":"dailyspecials"})", "109032", "109033 5"}));
  EXPECT_TRUE(m_item->IsAvailable(nullptr));
  EXPECT_EQ(ToJson(m_configuration), m_configured) << "the configured texture records are not touched";
}

TEST_F(DailySpecialsAssetsTest, TheGroupLeavesAfterTheDelayUnlessTheNextLoginComesFirst) {
  m_cash.ApplyCashGames(ParseJson(R"({"cashgames": [[101, "Daily", "H", "HoldEm", "NL", 1, 2, 10, 100, 2, "x", 0]]})"));
  m_daily.Update(ParseJson(Week(kCashEvent)));
  Deliver();
  std::vector<std::string> seen;
  ASSERT_TRUE(PassUntil([&] {
    for (const std::string& each : Announced()) seen.push_back(each);
    return seen.size() >= 3;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{R"(111243 {"active":true,"id":"dailyspecials"})", "109032", "109033 5"}))
      << "both follow the end of the load";

  m_h.hub->Stop();
  m_h.Pass(29);
  m_h.hub->Start();
  m_h.Pass(10);
  EXPECT_TRUE(Assets()->HasGroupResources("groupDailySpecials")) << "the login within the delay keeps the group";

  m_h.hub->Stop();
  m_h.Pass(29);
  EXPECT_TRUE(Assets()->HasGroupResources("groupDailySpecials"));
  m_h.Pass(1);
  ASSERT_TRUE(PassUntil([&] { return !Assets()->HasGroupResources("groupDailySpecials"); }));
  EXPECT_EQ(Assets()->GetTexture("ds/cash/day"), nullptr);
}

// The nudges of the asset set's schedule: today's cash event reminds 30
// minutes before its 18:00 start with its loaded icon; tomorrow's tournament
// event, with no tournament listed, reminds at 18:45 UTC (20:00 Paris less
// 15 minutes), once its icon, not loaded yet, has arrived.
TEST_F(DailySpecialsAssetsTest, NudgesFireInTurnAndWaitForAMissingIcon) {
  const std::string tomorrow = R"({"id": 6, "start": )" + std::to_string(kNow + 12 * 3600) + R"(, "end": )" +
                               std::to_string(kNow + 20 * 3600) + R"(, "tableType": 1, "gameTags": ["ds"]})";
  m_cash.ApplyCashGames(ParseJson(R"({"cashgames": [[101, "Daily", "H", "HoldEm", "NL", 1, 2, 10, 100, 2, "x", 0]]})"));
  m_daily.Update(ParseJson(Week(kCashEvent, tomorrow)));
  Deliver();
  // 109032 follows the arming of the first nudge; the load's end runs on the window's thread.
  ASSERT_TRUE(PassUntil(
      [&] { return !m_h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED).empty(); }));
  const auto nudges = [&] {
    std::vector<std::string> seen;
    for (const testing::SPosted& each : m_h.data.poster.Posted())
      if (each.id == VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE) seen.push_back(ToJson(each.data));
    return seen;
  };
  m_h.Pass(5 * 3600 + 1800 - 1);
  EXPECT_TRUE(nudges().empty());
  m_h.Pass(1);
  ASSERT_EQ(nudges().size(), 1u) << "17:30, the icon is there";
  EXPECT_NE(nudges()[0].find(R"("textureId":"ds/cash/day")"), std::string::npos) << nudges()[0];
  EXPECT_NE(nudges()[0].find("Today's special starts at "), std::string::npos) << nudges()[0];

  m_h.Pass(25 * 3600 + 15 * 60 - 1);
  EXPECT_EQ(nudges().size(), 1u);
  EXPECT_EQ(Assets()->GetTexture("ds/mtt/day"), nullptr);
  // Thursday 18:45: the icon loads first, then the nudge shows it.
  m_h.Pass(1);
  ASSERT_TRUE(PassUntil([&] { return nudges().size() == 2; }));
  EXPECT_NE(Assets()->GetTexture("ds/mtt/day"), nullptr);
  EXPECT_TRUE(Assets()->HasGroupResources("groupDailySpecials"));
  EXPECT_NE(nudges()[1].find(R"("textureId":"ds/mtt/day")"), std::string::npos) << nudges()[1];
  EXPECT_EQ(nudges()[1].find("clickMsgId"), std::string::npos) << "no default click action";
}

}  // namespace
}  // namespace tndpokerlib
