#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;

constexpr const char* kActive = R"({"active":true,"id":"sportspredictor"})";
constexpr const char* kInactive = R"({"active":false,"id":"sportspredictor"})";

// A campaign "euro" visible from 1000 to 2000 on the server's clock.
std::string Push(const std::string& providerId = "sportspredictor") {
  return R"({"tags": ["promoInfo"], "payLoad": {")" + providerId + R"(": {"campaigns": [{"campaignId": "euro",
      "theme": "football", "visibleStartingTime": 1000, "visibleEndingTime": 2000, "startingTime": 1000,
      "endingTime": 1900}]}}})";
}

std::string Reply(const std::string& tag, const std::string& gameId, const std::string& rest) {
  return R"({"tags": [")" + tag + R"("], "payLoad": {"gameId": ")" + gameId + R"(", )" + rest + "}}";
}

constexpr const char* kLegs = R"("campaigns": [{"campaignId": "euro", "type": 2, "legs": [
    {"legno": 0, "startingTime": 1000, "endingTime": 1400, "prizes": {"3": 50, "5": 200}},
    {"legno": 1, "startingTime": 1400, "endingTime": 1900, "settled": false}]}])";

constexpr const char* kLegZeroEvents = R"("campaignId": "euro", "leg": {"legno": 0}, "predictions": [
    {"id": 11, "eventTime": 1100, "teams": [1, 2]}, {"id": 12, "eventTime": 1300, "teams": [3, 4]}])";

class SportsPredictorProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Make(R"("requestCampaignInterval": 5, "requestGetLegInterval": 1)"));
  }

  void Make(const std::string& intervals) {
    m_h.now = 900;
    m_h.store.Login(R"({"jurisdiction": "DK", "tokendata": {"promopriority": {"sportspredictor": 6}}})");
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(
        CPromotionsHubHarness::Configuration(R"([{"id": "sportspredictor", "icon": "sp", )" + intervals + "}]")));
    ASSERT_TRUE(m_hub->Start());
    m_h.TakeSent();
    void* found = nullptr;
    ASSERT_TRUE(m_hub->QueryItemInterface(kSportsPredictorItemInterfaceId, false, &found));
    m_item = static_cast<ISportsPredictorPromotionProviderItem*>(found);
  }

  // Pushed at 1500: "euro" is current with its two legs and leg 0's events.
  void Current() {
    m_h.now = 1500;
    m_h.Push(Push());
    m_h.Push(Reply("getcampaigns", "sportspredictor", kLegs));
    m_h.Push(Reply("getLeg", "sportspredictor", kLegZeroEvents));
    ASSERT_EQ(m_item->GetLegCount(), 2);
    ASSERT_EQ(m_item->GetLegEventCount(0), 2);
  }

  CPromotionsHubHarness m_h;
  CPromotionsHelperService* m_hub = nullptr;
  ISportsPredictorPromotionProviderItem* m_item = nullptr;
};

TEST_F(SportsPredictorProviderTest, CampaignRequestsAreThrottledUntilAPushOrTheInterval) {
  EXPECT_TRUE(m_item->RequestCampaigns());
  EXPECT_FALSE(m_item->RequestCampaigns()) << "within 5 minutes";
  m_h.Pass(299);
  EXPECT_FALSE(m_item->RequestCampaigns());
  m_h.Pass(1);
  EXPECT_TRUE(m_item->RequestCampaigns()) << "300 s later";
  m_h.Push(Push());
  EXPECT_TRUE(m_item->RequestCampaigns()) << "a push lets the next request go at once";
  m_h.sendSucceeds = false;
  m_h.Pass(300);
  EXPECT_FALSE(m_item->RequestCampaigns()) << "not connected";
  m_h.sendSucceeds = true;
  EXPECT_TRUE(m_item->RequestCampaigns()) << "a failed send leaves the time, the next call goes";
  EXPECT_EQ(m_h.TakeSent(), (std::vector<std::string>(4, "getcampaigns sportspredictor")));
}

TEST(SportsPredictorProviderIntervals, UnconfiguredIntervalsSendEveryTime) {
  CPromotionsHubHarness h;
  h.store.Login(R"({"jurisdiction": "DK"})");
  CPromotionsHelperService* hub = h.MakeHub();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "sportspredictor", "icon": "sp"}])")));
  ASSERT_TRUE(hub->Start());
  void* found = nullptr;
  ASSERT_TRUE(hub->QueryItemInterface(kSportsPredictorItemInterfaceId, false, &found));
  auto* item = static_cast<ISportsPredictorPromotionProviderItem*>(found);
  h.TakeSent();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(item->RequestCampaigns()) << i;
  EXPECT_EQ(h.TakeSent().size(), 3u);
}

// Payloads of another provider or another game are not this provider's.
TEST_F(SportsPredictorProviderTest, PayloadsOfAnotherIdAreIgnored) {
  m_h.now = 1500;
  m_h.Mark();
  m_h.Push(Push("otherpredictor"));
  EXPECT_TRUE(m_item->GetCampaignId().empty());
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED).empty());
  m_h.Push(Push());
  ASSERT_EQ(std::string(m_item->GetCampaignId().c_str()), "euro");
  m_h.Mark();
  m_h.Push(Reply("getcampaigns", "otherpredictor", kLegs));
  EXPECT_EQ(m_item->GetLegCount(), 0);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED).empty());
  m_h.Push(R"({"tags": ["getcampaigns"], "payLoad": {"gameId": 7, )" + std::string(kLegs) + "}}");
  EXPECT_EQ(m_item->GetLegCount(), 0) << "a gameId that is no text";
  m_h.Push(Reply("getcampaigns", "sportspredictor", kLegs));
  EXPECT_EQ(m_item->GetLegCount(), 2);
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED).size(), 1u);
  EXPECT_EQ(m_item->GetCampaignType(), 2);
  EXPECT_EQ(m_item->GetLegPrizes(0), (std::vector<std::pair<int32_t, int32_t>>{{5, 200}, {3, 50}}));
  EXPECT_EQ(m_item->GetLegStartTime(1), 1400u);
  EXPECT_EQ(m_item->GetLegEndTime(1), 1900u);
  EXPECT_EQ(m_item->GetLegPrizes(2), (std::vector<std::pair<int32_t, int32_t>>{})) << "outside the legs";
  EXPECT_EQ(m_item->GetLegCorrectPredictions(-1), (std::pair<int32_t, int32_t>{-1, -1}));
  EXPECT_EQ(m_item->GetEndTime(), 1900);
  EXPECT_EQ(m_item->GetPriority(), 6);
}

// The visible window from 1000 to 2000, pushed before, inside and at its end.
TEST_F(SportsPredictorProviderTest, TheVisibleWindowStartsAndEndsTheCampaign) {
  struct SCase {
    int64_t pushedAt;
    bool currentAtOnce;
  };
  for (const SCase c : {SCase{900, false}, SCase{1500, true}}) {
    ASSERT_TRUE(m_hub->Stop());
    ASSERT_TRUE(m_hub->Start());
    m_h.now = c.pushedAt;
    m_h.Mark();
    m_h.Push(Push());
    EXPECT_EQ(!m_item->GetCampaignId().empty(), c.currentAtOnce) << c.pushedAt;
    EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED).size(), c.currentAtOnce ? 1u : 0u) << c.pushedAt;
    if (!c.currentAtOnce) {
      m_h.Pass(1000 - c.pushedAt);
      EXPECT_EQ(std::string(m_item->GetCampaignId().c_str()), "euro") << "the start step at 1000";
      EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED), std::vector<std::string>{kActive});
      m_h.Pass(1000);
      EXPECT_FALSE(m_item->IsAvailable(nullptr)) << "from 2000 on";
      continue;
    }
    EXPECT_TRUE(m_item->IsAvailable(nullptr));
    m_h.Mark();
    m_h.Pass(2000 - c.pushedAt);
    EXPECT_TRUE(m_item->GetCampaignId().empty()) << "the end step removes it";
    EXPECT_FALSE(m_item->IsAvailable(nullptr));
    EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED), std::vector<std::string>{kInactive})
        << "reported once";
  }
  ASSERT_TRUE(m_hub->Stop());
  ASSERT_TRUE(m_hub->Start());
  m_h.now = 2000;
  m_h.Push(Push());
  m_h.Pass(5);
  EXPECT_TRUE(m_item->GetCampaignId().empty()) << "pushed at its end";
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
}

TEST_F(SportsPredictorProviderTest, PredictionsSendOnlyRealSelectionsAndASavedLegMayBeAskedAgain) {
  ASSERT_NO_FATAL_FAILURE(Current());
  EXPECT_FALSE(m_item->SendPredictions(0, {{0, -1}, {1, -1}})) << "no selection";
  EXPECT_FALSE(m_item->SendPredictions(0, {{-1, 1}, {2, 1}})) << "no such event";
  EXPECT_FALSE(m_item->SendPredictions(5, {{0, 1}})) << "no such leg";
  EXPECT_TRUE(m_h.TakeSent().empty());

  EXPECT_TRUE(m_item->RequestLeg(0));
  EXPECT_TRUE(m_item->RequestLeg(1));
  EXPECT_FALSE(m_item->RequestLeg(0)) << "within a minute";
  EXPECT_TRUE(m_item->SendPredictions(0, {{1, 2}, {0, -1}, {7, 1}}));
  EXPECT_TRUE(m_item->RequestLeg(0)) << "the saved leg goes again at once";
  EXPECT_FALSE(m_item->RequestLeg(1)) << "the other keeps its throttle";
  EXPECT_EQ(m_h.TakeSent(), (std::vector<std::string>{"getLeg sportspredictor euro 0", "getLeg sportspredictor euro 1",
                                                      R"(setLeg sportspredictor euro 0 {"predictions":[[12,2]]})",
                                                      "getLeg sportspredictor euro 0"}));

  m_h.Mark();
  m_h.Push(Reply("setLeg", "sportspredictor", R"("campaignId": "euro", "leg": 0, "predictions": [[12, 2]])"));
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED), std::vector<std::string>{"0"});
  std::vector<SSportsPredictorEvent> events;
  ASSERT_TRUE(m_item->GetLegEvents(0, events));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[1].confirmed);
  EXPECT_EQ(events[1].selection, 2);
  EXPECT_EQ(m_item->GetLegLastEventTime(0), 1300u);
  EXPECT_TRUE(m_item->HasUnsettledLegs());
}

TEST_F(SportsPredictorProviderTest, ASetLegErrorIsReportedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Current());
  struct SCase {
    std::string rest;
    std::string posted;
  };
  const std::vector<SCase> cases = {
      {R"("errorcode": "LEG_CLOSED", "legno": 1, "campaignId": "euro", "leg": 0, "predictions": [[12, 2]])",
       R"({"errorcode":"LEG_CLOSED","legno":1})"},
      {R"("errorcode": 17)", R"({"errorcode":""})"},
  };
  for (const SCase& c : cases) {
    m_h.Mark();
    m_h.Push(Reply("setLeg", "sportspredictor", c.rest));
    EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED), std::vector<std::string>{c.posted})
        << c.rest;
    EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED).empty()) << c.rest;
  }
  std::vector<SSportsPredictorEvent> events;
  ASSERT_TRUE(m_item->GetLegEvents(0, events));
  EXPECT_FALSE(events[1].confirmed) << "the stored prediction stays unconfirmed";
}

TEST_F(SportsPredictorProviderTest, StopForgetsEverythingAndItsPendingCallsNeverRun) {
  m_h.Push(Push());
  ASSERT_TRUE(m_hub->Stop());
  ASSERT_TRUE(m_hub->Start());
  m_h.Mark();
  m_h.Pass(200);
  EXPECT_TRUE(m_item->GetCampaignId().empty()) << "the start call from before Stop";
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());
  EXPECT_EQ(m_item->GetLegCount(), 0);
  EXPECT_TRUE(m_item->RequestCampaigns()) << "the throttle starts again";
}

// A campaign's texts: the id with the campaign's theme between prefix and key
// when the language holds it, else the id without it, else nothing (never
// the id itself); nothing before a campaign is current.
TEST(SportsPredictorThemedTextTest, TheThemesTextComesFirstThenThePlainOne) {
  libvint::CLangLocalizer* texts =
      libvint::CBoss::GetInstance()->GetOrCreateLocalizer(libvint::CBoss::kDefaultLocalizerName);
  texts->AddTexts(CTndVariant(CTndObject(R"({"sp": {"football": {"title": "Goal!"}, "title": "Predict",
      "rules": "The rules"}, "other": {"football": {"rules": "Elsewhere"}}})")
                                  .GetEntries()),
                  "");
  {
    CPromotionsHubHarness h;
    h.now = 900;
    h.store.Login(R"({"jurisdiction": "DK", "tokendata": {"promopriority": {"sportspredictor": 6}}})");
    CPromotionsHelperService* hub = h.MakeHub();
    ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "sportspredictor", "icon": "sp"}])")));
    ASSERT_TRUE(hub->Start());
    void* found = nullptr;
    ASSERT_TRUE(hub->QueryItemInterface(kSportsPredictorItemInterfaceId, false, &found));
    auto* item = static_cast<ISportsPredictorPromotionProviderItem*>(found);
    EXPECT_EQ(item->GetThemedText("sp", "title"), "") << "no campaign yet";
    h.now = 1500;
    h.Push(Push());
    ASSERT_EQ(item->GetTheme(), "football");
    const std::vector<std::pair<std::pair<const char*, const char*>, const char*>> rows = {
        {{"sp", "title"}, "Goal!"},      // the theme's own
        {{"sp", "rules"}, "The rules"},  // the plain one
        {{"sp", "missing"}, ""},         // neither: nothing, not the id
        {{"other", "title"}, ""},        // another prefix's theme text is not this key's
        {{"other", "rules"}, "Elsewhere"},
    };
    for (const auto& [id, text] : rows) {
      EXPECT_EQ(item->GetThemedText(id.first, id.second), text) << id.first << "." << id.second;
    }
  }
  libvint::CBoss::Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
