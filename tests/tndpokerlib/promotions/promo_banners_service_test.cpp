#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"
#include "tndpokerlib/promotions/packages/promotions_package_service.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/register_promotions_framework.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kPromotions = R"([
    {"id": "tridorapromo", "icon": "jp", "statusMessages": [108700]},
    {"id": "promogames", "icon": "pg", "items": [{"id": "tridora21"}]}])";

constexpr const char* kStatic = R"({"id": "singleStatic"})";
constexpr const char* kJackpot = R"({"id": "tridoraPromo", "promotionProviderId": "tridorapromo",
    "tokenKeyEnabled": "jpBanner"})";
constexpr const char* kToken = R"({"id": "tridora21", "promotionProviderId": "tridora21"})";

// The banner service over a real hub with the jackpot launch promotion
// (step mode, its active queue known) and the token wheel (attempts left),
// both opted in, on the real tables of the data store.
class PromoBannersServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLobbyFilters();
    m_h.now = TndGetServerTime();
    m_h.store.tables[kSngQueuesTableGuid] = static_cast<ITndPokerDBSNGQueuesTable*>(&m_queues);
    m_h.store.tables[kPromoGamesContainerTableGuid] = static_cast<ITndPokerDBPromoGamesContainerTable*>(&m_container);
    m_h.store.tables[kUserSettingsTableGuid] = static_cast<ITndCommonDBUserSettingsTable*>(&m_settings);
  }

  void Begin(const std::string& providers, const std::string& extra = "", const std::string& token = "true") {
    m_h.store.Login(R"({"tokendata": {"bonusoptout": false, "jpBanner": )" + token +
                    R"(}, "promoeligibility": {"tridorapromo": {"start": )" + At(-1000) + R"(, "stop": )" + At(100000) +
                    "}}}");
    m_launch = std::make_unique<CTndPokerDBTridoraLaunchPromoTable>(&m_h.store, &m_h.data.poster);
    m_launch->SetChangeMessageId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
    m_h.store.tables[kTridoraLaunchPromoTableGuid] = static_cast<ITndPokerDBTridoraLaunchPromoTable*>(m_launch.get());
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(kPromotions)));
    ASSERT_TRUE(m_hub->Start());
    m_queues.ApplySngList(ParseJson(R"({"games": [{"sngid": 6, "rules": {"tournamentType": "JPSNG", "buyIn": 2}}]})"));
    Deliver([&] {
      m_launch->ApplyPromotion(
          ParseJson(R"({"nextRoundStarts": 7, "phases": [{"sngId": 6, "active": true}, {"sngId": 5}]})"));
    });
    Wheel(1);
    OptIns(R"({"optedIn": ["tridorapromo", "tridora21"]})");
    m_service = std::make_shared<CTndPokerPromoBannersService>(m_h.Context());
    ASSERT_TRUE(m_service->Init(ParseJson(R"({"promoBannersService": {"providers": )" + providers + extra + "}}")));
    ASSERT_TRUE(m_service->Start());
  }

  // Runs `apply`, then hands the data store's change messages to the hub, as the container does.
  template <class TApply>
  void Deliver(TApply apply) {
    const size_t since = m_h.data.poster.Posted().size();
    apply();
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (size_t i = since; i < posted.size(); ++i)
      if (posted[i].id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED ||
          posted[i].id == VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)
        m_hub->OnMessage(nullptr, posted[i].id, posted[i].data);
  }

  // The wheel's game with `done` of five daily attempts used.
  void Wheel(int done) {
    const std::string key = R"({"tridora21": )";
    Deliver([&] {
      m_container.ApplyServerMessage(
          ParseJson(key + R"({"tiers": [[7]], "visibleEndingTime": )" + At(5000) + R"(, "startingTime": )" + At(-10) +
                    R"(, "endingTime": )" + At(4000) + "}}"),
          "promoInfo");
      m_container.ApplyServerMessage(ParseJson(key + R"({"tokensAvailable": [0]}})"), "promogameupdate");
      m_container.ApplyServerMessage(ParseJson(key + R"({"progressStates": [{}], "customData": {"dailyAttempts": [)" +
                                               std::to_string(done) + ", 5]}}}"),
                                     "campaignUpdate");
    });
  }

  void OptIns(const std::string& payLoad) {
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["getoptins", "ok"], "payLoad": )" + payLoad + "}"));
  }

  // The names of GetBanners, in order.
  std::string Banners(const char* category = "", bool includeNonCategorized = true) {
    std::vector<SPromoBannerEntry> out;
    m_service->GetBanners(category, includeNonCategorized, out);
    std::string names;
    for (const SPromoBannerEntry& banner : out) names += (names.empty() ? "" : " ") + std::string(banner.name.c_str());
    return names;
  }

  size_t BannerChanges() { return m_h.Posts(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED).size(); }

  std::string At(int64_t delta) const { return std::to_string(m_h.now.load() + delta); }

  CPromotionsHubHarness m_h;
  CTndPokerDBSNGQueuesTable m_queues{nullptr};
  CTndPokerDBPromoGamesContainerTable m_container{&m_h.store, &m_h.data.poster};
  CTndCommonDBUserSettingsTable m_settings{nullptr, m_h.data.Context()};
  std::unique_ptr<CTndPokerDBTridoraLaunchPromoTable> m_launch;
  CPromotionsHelperService* m_hub = nullptr;
  std::shared_ptr<CTndPokerPromoBannersService> m_service;
};

TEST_F(PromoBannersServiceTest, SkippedTypesAreAFallbackOnlyWhenNoOtherBannerExists) {
  struct SCase {
    const char* name;
    std::string skip;
    int wheelDone;
    const char* banners;
  };
  const SCase cases[] = {
      {"no skip list", "", 1, "__tridora21 __tridoraPromo __singleStatic"},
      {"static skipped while others show", R"(, "skipProviderTypesWhenDataExists": [1])", 1,
       "__tridora21 __tridoraPromo"},
      {"a text of digits counts as the number", R"(, "skipProviderTypesWhenDataExists": ["1"])", 1,
       "__tridora21 __tridoraPromo"},
      {"every type skipped: all asked in the second pass", R"(, "skipProviderTypesWhenDataExists": [1, 3, 4])", 1,
       "__tridora21 __tridoraPromo __singleStatic"},
      {"a skip list of another kind is ignored", R"(, "skipProviderTypesWhenDataExists": 1)", 1,
       "__tridora21 __tridoraPromo __singleStatic"},
  };
  for (const SCase& c : cases) {
    m_h.hub.reset();
    Begin(std::string("[") + kStatic + ", " + kJackpot + ", " + kToken + "]", c.skip);
    EXPECT_EQ(c.banners, Banners()) << c.name;
    m_service->Shutdown();
  }
}

TEST_F(PromoBannersServiceTest, TheStaticBannerComesBackWhenThePromotionsHaveNone) {
  Begin(std::string("[") + kStatic + ", " + kToken + "]", R"(, "skipProviderTypesWhenDataExists": [1])");
  EXPECT_EQ("__tridora21", Banners("tridora"));
  Wheel(5);
  EXPECT_EQ("__singleStatic", Banners("tridora")) << "no attempts left: the wheel's banner is not active";
}

TEST_F(PromoBannersServiceTest, EqualKeysKeepTheProviderOrderAndOldEntriesTakePartInTheSort) {
  Begin(std::string("[") + kToken + ", " + kJackpot + R"(, {"id": "singleStatic", "priority": "10"}])");
  for (int i = 0; i < 50; ++i) ASSERT_EQ("__singleStatic __tridora21 __tridoraPromo", Banners()) << "byte order of ids";
  std::vector<SPromoBannerEntry> out(1);
  out[0].name = "earlier";
  out[0].priority = 5;
  out[0].order = 2;
  ASSERT_TRUE(m_service->GetBanners("", true, out));
  ASSERT_EQ(4u, out.size());
  EXPECT_EQ("earlier", std::string(out[0].name.c_str()));
}

TEST_F(PromoBannersServiceTest, CategoriesDecideWhichPromotionBannersAreAppended) {
  struct SCase {
    const char* category;
    bool include;
    const char* banners;
  };
  const SCase allowed[] = {
      {"", false, "__tridora21 __tridoraPromo"},
      {"tridora", false, "__tridora21 __tridoraPromo"},
      {"dashboard", false, "__tridora21"},
      {"dashboard", true, "__tridora21 __tridoraPromo"},
      {"Tridora", false, ""},
      {"Tridora", true, "__tridora21 __tridoraPromo"},
  };
  ASSERT_TRUE(m_h.config.Update(R"({"jpOtherGames": false})"));
  Begin(std::string("[") + kToken + ", " + kJackpot + "]");
  for (const SCase& c : allowed) EXPECT_EQ(c.banners, Banners(c.category, c.include)) << c.category << c.include;

  m_h.hub.reset();
  m_service->Shutdown();
  Begin(std::string("[") + kToken + R"(, {"id": "tridoraPromo", "promotionProviderId": "tridorapromo",
      "tokenKeyEnabled": "jpBanner", "configKeyAllowedInOtherGameTypes": "jpOtherGames"}])");
  EXPECT_EQ("__tridora21", Banners("dashboard", true)) << "the configuration keeps it in its own category";
  EXPECT_EQ("__tridora21 __tridoraPromo", Banners("tridora", true));
}

TEST_F(PromoBannersServiceTest, TheJackpotBannerStartsOnlyWithItsLoginTokenValue) {
  Begin(std::string("[") + kJackpot + "]", "", "false");
  EXPECT_EQ("", Banners("tridora"));
  m_service->Stop();
  m_h.store.Login(R"({"tokendata": {"bonusoptout": false, "jpBanner": true}, "promoeligibility": {"tridorapromo":
      {"start": )" +
                  At(-1000) + R"(, "stop": )" + At(100000) + "}}}");
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ("__tridoraPromo", Banners("tridora")) << "the next login's value";
}

TEST_F(PromoBannersServiceTest, AChangeOfActivityIsAnnouncedOnceAndOptingOutHidesBoth) {
  Begin(std::string("[") + kToken + ", " + kJackpot + "]");
  m_h.Mark();
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ(2u, BannerChanges()) << "lastActive starts false: both became active, one message each";
  m_h.Mark();
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ(0u, BannerChanges());
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, ParseJson(R"({"id": "other"})"));
  EXPECT_EQ(0u, BannerChanges());

  OptIns(R"({"optableIn": ["tridorapromo", "tridora21"]})");
  EXPECT_EQ("", Banners());
  m_h.Mark();
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, ParseJson(R"({"id": "tridorapromo"})"));
  EXPECT_EQ(1u, BannerChanges()) << "the jackpot banner went";
  m_h.Mark();
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_EQ(1u, BannerChanges()) << "the wheel's banner went";
}

TEST_F(PromoBannersServiceTest, ProvidersThatCannotWorkAreDroppedAndALaterIdReplacesAnEarlierOne) {
  Begin(std::string("[") + kStatic + R"(, {"id": "singleStatic", "priority": 3}, {"id": "pokerBODefined"},
      {"id": "tridoraPromo"}, {"id": "tridora21", "promotionProviderId": ""}, {"id": "unknown"},
      {"enabled": true}, {"id": "singleStatic", "enabled": false}])");
  EXPECT_EQ(nullptr, m_service->GetProvider("pokerBODefined")) << "built with the back-office banners";
  EXPECT_EQ(nullptr, m_service->GetProvider("tridoraPromo")) << "no promotionProviderId";
  EXPECT_EQ(nullptr, m_service->GetProvider("tridora21"));
  std::vector<SPromoBannerEntry> out;
  ASSERT_TRUE(m_service->GetBanners("", true, out));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(3, out[0].priority) << "the second entry replaced the first; the disabled third was dropped";

  CTndPokerPromoBannersService empty(m_h.Context());
  EXPECT_FALSE(empty.Init(ParseJson(R"({"promoBannersService": {"providers": [{"id": "unknown"}]}})")));
  EXPECT_FALSE(empty.GetBanners("", true, out));
}

TEST(PromoBannersRegistrationTest, ThePackageAndBannerServicesAreMadeRightAfterTheHubTheyAsk) {
  CPromotionsHubHarness h;
  CTndPokerServiceFactories factories;
  RegisterPromotionsFramework(h.Context(), factories);
  const std::vector<STndPokerServiceFactoryEntry> entries =
      factories.ForTrigger(ETndServiceTrigger::StartupLanguageFiles);
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(kPromotionsHelperServiceGuid, entries[0].guid);
  EXPECT_EQ(kPromotionsPackageServiceGuid, entries[1].guid);
  EXPECT_NE(nullptr, dynamic_cast<CPromotionsPackageService*>(entries[1].create().get()));
  EXPECT_EQ(kPokerPromoBannersServiceGuid, entries[2].guid);
  EXPECT_NE(nullptr, dynamic_cast<CTndPokerPromoBannersService*>(entries[2].create().get()));
}

// Messages on the message thread, the juggler on a second thread and the
// carousel's GetBanners on a view thread at once; ASan and UBSan watch.
TEST_F(PromoBannersServiceTest, MessagesTimersAndTheCarouselRunTogether) {
  Begin(std::string("[") + kStatic + ", " + kJackpot + ", " + kToken + "]");
  std::atomic<bool> done{false};
  std::thread timers([&] {
    while (!done.load()) m_h.data.juggler.AdvanceTime(250);
  });
  std::thread carousel([&] {
    while (!done.load()) Banners("tridora");
  });
  for (int i = 0; i < 100; ++i) {
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["campaignUpdate"], "payLoad": {"tridora21": {"customData":
                         {"instance": "i)" + std::to_string(i % 4) +
                                            R"(", "dailyAttempts": [1, 5]}}}})"));
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  }
  done = true;
  timers.join();
  carousel.join();
  m_service->Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
