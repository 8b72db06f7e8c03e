#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_days_of_christmas.h"
#include "tndpokerlib/promotions/providers/promotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_french_cup.h"
#include "tndpokerlib/promotions/providers/promotion_provider_team_collector.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;
using testing::ToJson;

// The campaign kinds over real missions, campaigns and tournaments tables.
class CampaignKindsTest : public ::testing::Test {
 protected:
  CampaignKindsTest() {
    m_h.store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
    m_h.store.tables[kMissionsCampaignsTableGuid] = static_cast<ITndPokerDBMissionsCampaignsTable*>(&m_campaigns);
    m_h.store.tables[kTournamentsDataTableGuid] = static_cast<ITndPokerDBTournamentsDataTable*>(&m_tournaments);
  }
  ~CampaignKindsTest() override {
    if (m_provider) m_provider->Shutdown();
  }

  template <class TProvider>
  TProvider* Make(const std::string& entry) {
    auto made = std::make_unique<TProvider>(m_h.Context());
    TProvider* raw = made.get();
    m_provider = std::move(made);
    return m_provider->Init(ParseJson(entry)) ? raw : nullptr;
  }
  void Missions(const std::string& missions) {
    m_missions.ApplyMissions(ParseJson(R"({"missions": )" + missions + "}"));
  }
  static std::string Progress(const SPromotionProgress& progress) {
    return std::to_string(progress.done) + "/" + std::to_string(progress.total);
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBMissionsTable m_missions{&m_h.store, nullptr};
  CTndPokerDBMissionsCampaignsTable m_campaigns{&m_h.store, &m_h.data.poster};
  CTndPokerDBTournamentsDataTable m_tournaments{&m_h.data.poster, &m_h.store, ""};
  std::unique_ptr<IPromotionProvider> m_provider;
};

TEST_F(CampaignKindsTest, TheCalendarShowsTheDaysMissionWhileItIsUnderWay) {
  auto* xmas = Make<CPromotionProviderDaysOfChristmas>(R"({"id": "xmas", "icon": "i"})");
  ASSERT_NE(xmas, nullptr);
  ASSERT_TRUE(xmas->Start());
  EXPECT_EQ("-1/-1", Progress(xmas->GetProgress())) << "unknown campaign";
  m_campaigns.ApplyCampaignUpdate(ParseJson(R"({"xmas": {"missions": [
      {"missionid": 1, "start": 1, "end": 4102444800, "steps": [[1, 1], [2, 0]]},
      {"missionid": 2, "start": 4102444800, "end": 4102448400, "steps": [[3, 1]]}]}})"));
  EXPECT_EQ("2/3", Progress(xmas->GetProgress())) << "the day's mission not in the missions table";
  Missions(R"([{"missionid": 1, "missionType": 1, "phases": [{"phase": 1, "done": 0}]}])");
  EXPECT_EQ("0/1", Progress(xmas->GetProgress())) << "under way, whatever its steps say";
  Missions(R"([{"missionid": 1, "missionType": 1, "phases": [{"phase": 1, "done": 1}]}])");
  EXPECT_EQ("2/3", Progress(xmas->GetProgress())) << "done: the campaign's steps";
  std::vector<IPromotionProviderItem*> all;
  EXPECT_FALSE(xmas->GetAllItems(all));
}

TEST_F(CampaignKindsTest, TheCollectorFollowsTheMissionTheSessionNames) {
  struct SCase {
    const char* special;
    bool starts;
    const char* progress;
  };
  const SCase cases[] = {
      {R"({"team": [42, 7]})", true, "2/5"},     {R"({"team": "42"})", true, "2/5"},
      {R"({"team": 43})", true, "-1/-1"},        {R"({"team": 0})", false, "-1/-1"},
      {R"({"team": "x"})", false, "-1/-1"},      {R"({"team": []})", true, "-1/-1"},
      {R"({"team": {"a": 1}})", false, "-1/-1"},
  };
  Missions(R"([{"missionid": 42, "missionType": 1, "phases": [
      {"phase": 1, "done": 1}, {"phase": 2, "done": 1}, {"phase": 3, "done": 0}, {"phase": 4, "done": 0},
      {"phase": 5, "done": 0}]}])");
  for (const SCase& c : cases) {
    m_h.store.Login(std::string(R"({"tokendata": {}, "specialmissions": )") + c.special + "}");
    auto* team =
        Make<CPromotionProviderTeamCollector>(R"({"id": "team", "icon": "i", "langIdPromoTitlePrefix": "t_"})");
    ASSERT_NE(team, nullptr) << c.special;
    EXPECT_EQ(c.starts, team->Start()) << c.special;
    EXPECT_EQ(c.progress, Progress(team->GetProgress())) << c.special;
    EXPECT_EQ(std::string(c.progress) == "2/5", team->IsAvailable(nullptr)) << c.special;
    TTndString<char> serverId;
    if (std::string(c.progress) == "2/5") {
      ASSERT_TRUE(team->GetServerId(serverId));
      EXPECT_EQ("42", std::string(serverId.c_str()));
    }
  }
  m_h.store.tables.erase(kMissionsTableGuid);
  EXPECT_EQ(nullptr, Make<CPromotionProviderTeamCollector>(R"({"id": "team", "icon": "i"})"));
}

TEST_F(CampaignKindsTest, DaysOfPromoIsNonMonetaryInItsListedMarketsAndCachesItsCampaign) {
  struct SCase {
    const char* jurisdiction;
    const char* markets;
    bool monetary;
  };
  const SCase cases[] = {{"FR", R"(["DK", "FR"])", false}, {"DK", R"(["FR"])", true}, {"FR", "[]", true}};
  for (const SCase& c : cases) {
    m_h.store.Login(std::string(R"({"jurisdiction": ")") + c.jurisdiction +
                    R"(", "promoeligibility": {"promo": {"nonMonetaryMarketsList": )" + c.markets + "}}}");
    auto* promo = Make<CPromotionProviderDaysOfPromo>(R"({"id": "promo", "icon": "promo_icon"})");
    ASSERT_NE(promo, nullptr);
    ASSERT_TRUE(promo->Start());
    EXPECT_EQ(c.monetary, promo->IsMonetary()) << c.jurisdiction << " " << c.markets;
  }
  auto* promo = static_cast<CPromotionProviderDaysOfPromo*>(m_provider.get());
  void* found = nullptr;
  ASSERT_TRUE(promo->QueryInterface(kDaysOfPromoItemInterfaceId, &found));
  auto* calendar = static_cast<IPromotionProviderDaysOfPromo*>(found);
  EXPECT_EQ(nullptr, calendar->GetCampaignData()) << "unknown campaign";
  EXPECT_EQ("", ToJson(*calendar->GetCurrentStepProgress())) << "an empty value";

  m_campaigns.ApplyCampaignUpdate(
      ParseJson(R"({"promo": {"missions": [{"missionid": 1, "start": 1, "end": 4102444800}]}})"));
  Missions(R"([{"missionid": 1, "missionType": 1, "phases": [{"phase": 1, "done": 0, "stepProgress": [{"n": 3}]}]}])");
  ASSERT_NE(nullptr, calendar->GetCampaignData());
  EXPECT_EQ(4102444800, calendar->GetCampaignEndTime());
  EXPECT_EQ(1, calendar->GetCurrentMissionId());
  EXPECT_EQ(R"({"n":3})", ToJson(*calendar->GetCurrentStepProgress()));
  EXPECT_EQ("0/1", Progress(calendar->GetProgress()));

  m_campaigns.ApplyCampaignUpdate(ParseJson(R"({"promo": {"missions": [{"missionid": 1}], "v": 2}})"));
  EXPECT_EQ(std::string::npos, ToJson(*calendar->GetCampaignData()).find("\"v\"")) << "cached until told";
  promo->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED,
                   ParseJson(R"({"promo": {"updated": true}})"));
  EXPECT_NE(std::string::npos, ToJson(*calendar->GetCampaignData()).find("\"v\""));

  std::vector<IPromotionProviderItem*> all;
  EXPECT_TRUE(promo->GetAllItems(all));
  EXPECT_EQ(1u, all.size());
  TTndString<char> icon;
  ASSERT_TRUE(promo->GetIcon(icon));
  EXPECT_EQ("promo_icon", std::string(icon.c_str())) << "no theme service";
}

TEST_F(CampaignKindsTest, TheCupLooksForItsTaggedTournamentsOnceAfterEachStart) {
  m_h.config.SetDefaults(ParseJson(R"({"promotionFrenchCup": {"activeStatus": 2,
                                        "determineActiveStatusTags": ["cup"]}})"));
  m_h.store.Login(R"({"tokendata": {"promopriority": {"other": 3}}})");
  auto* cup = Make<CPromotionProviderFrenchCup>(
      R"({"id": "cup", "icon": "i", "customDefData": {"determineActiveStatusTags": ["never"]}})");
  ASSERT_NE(cup, nullptr);
  ASSERT_TRUE(cup->Start());
  m_h.Mark();
  cup->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_FALSE(cup->IsAvailable(nullptr)) << "no tagged tournament yet";
  m_tournaments.ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 1, "tname": "Cup", "tournamentType": "MTT", "tournamentTags": ["cup"]})"), "");
  cup->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_FALSE(cup->IsAvailable(nullptr)) << "evaluated once per start";
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());

  cup->Stop();
  ASSERT_TRUE(cup->Start());
  cup->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_TRUE(cup->IsAvailable(nullptr));
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"cup"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  std::vector<IPromotionProviderItem*> items;
  EXPECT_TRUE(cup->GetItems(nullptr, true, items)) << "the opt-in flag is not looked at";
  EXPECT_FALSE(cup->GetAllItems(items));

  EXPECT_EQ(1000, cup->GetPriority()) << "the session names another promotion";
  m_h.store.Login(R"({"tokendata": {"promopriority": {"cup": 5}}})");
  EXPECT_EQ(5, cup->GetPriority());
  m_h.store.Login(R"({"tokendata": {"promopriority": {"cup": 9}}})");
  EXPECT_EQ(5, cup->GetPriority()) << "kept for good";
}

TEST_F(CampaignKindsTest, TheCupIsAlwaysOnWithStatusOneAndNeverWithoutTheSection) {
  auto* cup = Make<CPromotionProviderFrenchCup>(R"({"id": "cup", "icon": "i"})");
  ASSERT_NE(cup, nullptr);
  ASSERT_TRUE(cup->Start());
  EXPECT_FALSE(cup->IsAvailable(nullptr));
  m_h.config.SetDefaults(ParseJson(R"({"promotionFrenchCup": {"activeStatus": 1}})"));
  cup = Make<CPromotionProviderFrenchCup>(R"({"id": "cup", "icon": "i"})");
  ASSERT_NE(cup, nullptr);
  EXPECT_TRUE(cup->IsAvailable(nullptr)) << "the filter and the active flag are not consulted";
}

}  // namespace
}  // namespace tndpokerlib
