#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/promotion_command_senders.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using TndRecord::Member;

// The sports predictor against the operator double over prosody, with the
// client's own senders: the campaign pushed with the opt-ins, its legs and
// a leg's events asked for, predictions saved for leg 0 and refused for the
// closed leg 1.
class SportsPredictorDoubleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    // The campaign comes into view a minute after the opt-ins, so the provider's wait for it is played too.
    ASSERT_NE(m_double.Control("POST", "promotions", R"({"sportsPredictorVisibleIn": 60})").find("true"),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(Connect());
    TndSetXmppConnectionManager(m_manager);
    m_h.store.Login(R"({"jurisdiction": "DK"})");
    m_h.adjustContext = [](STndClientServicesContext& context) {
      context.sendGetCampaigns = [](const TTndString<char>& gameId) { return TndSendGetCampaigns(gameId); };
      context.sendGetLeg = [](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg) {
        return TndSendGetLeg(gameId, campaignId, leg);
      };
      context.sendSetLeg = [](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                              const CTndVariant& predictions) {
        return TndSendSetLeg(gameId, campaignId, leg, predictions);
      };
    };
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(
        R"([{"id": "sportspredictor", "icon": "sp", "requestCampaignInterval": 1, "requestGetLegInterval": 1}])")));
    ASSERT_TRUE(m_hub->Start());
    void* found = nullptr;
    ASSERT_TRUE(m_hub->QueryItemInterface(kSportsPredictorItemInterfaceId, false, &found));
    m_item = static_cast<ISportsPredictorPromotionProviderItem*>(found);
  }
  void TearDown() override {
    TndSetXmppConnectionManager(nullptr);
    if (m_manager) m_manager->Shutdown();
  }

  void Connect() {
    auto poster = std::make_shared<tndpokerlib::CRecordingPoster>();
    CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(poster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    ASSERT_TRUE(m_session->Parse(poster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED).front().data));
    m_manager = std::make_shared<CXmppConnectionManager>(m_poster, m_session);
    ASSERT_TRUE(m_manager->Connect());
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  }

  // Hands the server's message of that tag to the hub, as the container
  // does; with `key`, the one whose payload holds it.
  bool Deliver(const char* tag, const char* key = nullptr) {
    CTndVariant message;
    const bool arrived = m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [&](const CTndVariant& data) {
      if (!data.GetShared() || Member(*data.GetShared(), "tag").ToString() != tag) return false;
      if (key != nullptr && !Member(Member(*data.GetShared(), "data"), "payLoad").HasKey(key)) return false;
      message = data;
      return true;
    });
    m_poster->Clear();
    if (arrived) m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
    return arrived;
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session = std::make_shared<CTndPokerTokenData>();
  std::shared_ptr<CXmppConnectionManager> m_manager;
  CPromotionsHubHarness m_h;
  CPromotionsHelperService* m_hub = nullptr;
  ISportsPredictorPromotionProviderItem* m_item = nullptr;
};

TEST_F(SportsPredictorDoubleTest, ACampaignIsPlayedLegByLegAgainstTheDouble) {
  m_h.now = static_cast<int64_t>(std::time(nullptr));
  ASSERT_TRUE(TndSendGetOptIns());
  ASSERT_TRUE(Deliver("promoInfo", "sportspredictor"));
  EXPECT_TRUE(m_item->GetCampaignId().empty()) << "visible only in 60 s";
  m_h.Pass(61);
  ASSERT_EQ(std::string(m_item->GetCampaignId().c_str()), "worldcup") << "the start step";
  EXPECT_EQ(std::string(m_item->GetTheme().c_str()), "football");
  EXPECT_TRUE(m_item->IsAvailable(nullptr));

  ASSERT_TRUE(m_item->RequestCampaigns());
  ASSERT_TRUE(Deliver("getcampaigns"));
  ASSERT_EQ(m_item->GetLegCount(), 2);
  EXPECT_EQ(m_item->GetLegPrizes(0), (std::vector<std::pair<int32_t, int32_t>>{{5, 2000}, {3, 500}}));
  EXPECT_EQ(m_item->GetLegCorrectPredictions(0), (std::pair<int32_t, int32_t>{0, 5}));

  for (int32_t leg = 0; leg < 2; ++leg) {
    m_h.Mark();
    ASSERT_TRUE(m_item->RequestLeg(leg)) << leg;
    ASSERT_TRUE(Deliver("getLeg")) << leg;
    EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED),
              std::vector<std::string>{std::to_string(leg)});
    ASSERT_EQ(m_item->GetLegEventCount(leg), 5) << leg;
  }
  m_h.Mark();
  ASSERT_TRUE(m_item->SendPredictions(0, {{0, 1}, {1, -1}, {2, 2}}));
  ASSERT_TRUE(Deliver("setLeg"));
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED), std::vector<std::string>{"0"});
  std::vector<SSportsPredictorEvent> events;
  ASSERT_TRUE(m_item->GetLegEvents(0, events));
  EXPECT_TRUE(events[0].confirmed && events[0].selection == 1);
  EXPECT_FALSE(events[1].confirmed) << "no selection, not sent";
  EXPECT_TRUE(events[2].confirmed && events[2].selection == 2);

  m_h.Mark();
  ASSERT_TRUE(m_item->SendPredictions(1, {{0, 1}}));
  ASSERT_TRUE(Deliver("setLeg"));
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED),
            std::vector<std::string>{R"({"errorcode":"LEG_CLOSED","legno":1})"});
  ASSERT_TRUE(m_item->GetLegEvents(1, events));
  EXPECT_FALSE(events[0].confirmed) << "refused";
}

}  // namespace
}  // namespace tndpokerlib
