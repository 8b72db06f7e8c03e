#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/juggler.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"

namespace compliancetest {
namespace {

// A Dutch player's sit-and-go buy-in at the operator double: the real
// jurisdiction service asks the double's reality-check endpoint, the
// sit-and-go popup and the Dutch popup pass the numbered messages as their
// windows would (the test hands each post to the views), the juggler runs
// on the test's fake clock.
class CBuyInCheckBase : public CComplianceTest {
 protected:
  void SetUp() override {
    CComplianceTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("popups/sngBuyInPopup.rdf.bin"));
    ASSERT_FALSE(bytes.empty());
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_sngDefinitions = CTndVariant(definition.GetEntries());
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  }
  void TearDown() override {
    m_sng.reset();
    m_nl.reset();
    m_service.reset();
    m_pool->Shutdown();
    CComplianceTest::TearDown();
  }

  CTndVariant m_sngDefinitions;
  std::shared_ptr<buyintest::CTablesManagerDouble> m_tables = std::make_shared<buyintest::CTablesManagerDouble>();
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_servicePosts = std::make_shared<tndpokerlib::CRecordingPoster>();
  libvint::CJuggler m_juggler;
  std::shared_ptr<tndpokerlib::CTndPokerJurisdictionService> m_service;
  std::shared_ptr<tndpokerlib::CTndPokerSngBuyInPopup> m_sng;
  std::shared_ptr<tndpokerlib::CRealityCheckNlOriginPopup> m_nl;
};

class BuyInRealityCheckEndToEndTest : public buyintest::TBuyInDoubleTest<CBuyInCheckBase> {
 protected:
  // The service on the double's configuration and link, started for the session.
  void StartService() {
    const CTndVariant configuration = ParseJson(tndpokerlib::testing::HttpCall(m_double.ConfigUrl()));
    auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                                   tndpokerlib::kAppConfigTableGuid);
    ASSERT_NE(config, nullptr);
    config->SetValue("pokercapi", *configuration.GetMap().at("pokercapi"));
    tndpokerlib::STndTableServicesContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
    context.poster = m_servicePosts.get();
    context.juggler = [this] { return &m_juggler; };
    context.findService = [this](const char* guid) -> tndpokerlib::ITndPokerLibService* {
      return std::string(guid) == tndpokerlib::kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    m_service = std::make_shared<tndpokerlib::CTndPokerJurisdictionService>(context);
    ASSERT_TRUE(m_service->Init(configuration));
    ASSERT_TRUE(m_service->Start());
    m_container->RegisterService(tndpokerlib::kJurisdictionServiceGuid, m_service);
  }
  void MakeViews() {
    auto sngScreen = Creator().CreateFromDefinition(*m_sngDefinitions.GetOrAdd("screen"));
    ASSERT_NE(sngScreen, nullptr);
    m_stage->AddChild(sngScreen);
    AddScreen("screen");
    m_sng = std::make_shared<tndpokerlib::CTndPokerSngBuyInPopup>();
    ASSERT_TRUE(m_sng->Create(m_stage->FindObjectByNameShared("sngBuyInPopup"), CTndVariant()));
    m_nl = std::make_shared<tndpokerlib::CRealityCheckNlOriginPopup>();
    ASSERT_TRUE(m_nl->Create(m_stage->FindObjectByNameShared("realityCheckNlOriginPopup"), m_definitions));
    m_nl->SetJuggler(&m_juggler);
  }
  // The service's post of `id` with the request's id, handed to the popups as their windows would.
  int64_t Deliver(uint32_t id) {
    EXPECT_TRUE(m_servicePosts->WaitForPost(id)) << id;
    const auto posts = m_servicePosts->PostsOf(id);
    if (posts.empty()) return 0;
    const CTndVariant data = posts.back().data;
    m_sng->OnMessage(nullptr, id, data);
    m_nl->OnMessage(nullptr, id, data);
    return data.ToInt64();
  }
  bool PlayEnabled() const { return Named("sngBuyInPopupButtonPlay")->IsEnabled(); }
  // The window's posts of the id since the last call.
  std::vector<CTndVariant> Posted(uint32_t id) {
    std::vector<CTndVariant> found;
    for (const auto& message : PostedMessages()) {
      if (message.id == id) found.push_back(message.data);
    }
    return found;
  }
};

TEST_F(BuyInRealityCheckEndToEndTest, TheDutchPopupComesBetweenTheRequestAndThePlayButton) {
  ASSERT_NE(m_double.Control("POST", "jurisdiction", R"({"jurisdiction": "NL"})").find("true"), std::string::npos);
  Connect("NL");
  ASSERT_TRUE(tndpokerlib::TndSendGetSngs());
  ASSERT_TRUE(tndpokerlib::TndSendGetTourTickets());
  ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
  }));
  StartService();
  ASSERT_TRUE(m_service->IsBuyInCheckRequired()) << "NL is in the double's mandatoryRealityCheckBeforeBuyIn";
  MakeViews();
  PostedMessages();
  m_sng->Open(303, 1);
  Lay();
  ASSERT_TRUE(m_sng->IsShown());
  EXPECT_FALSE(PlayEnabled()) << "held until the check is acknowledged";
  // The request went to the double's endpoint with the player and the token.
  const std::string requests = m_double.Received("kind=http&path=/poker/token/getrcinfo", 1);
  ASSERT_EQ(ParseJson(requests).Count(), 1u) << requests;
  EXPECT_NE(requests.find("tandutoken"), std::string::npos) << requests;
  const int64_t id = Deliver(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY);
  ASSERT_GT(id, 0);
  // The buy-in popup asks its owner for the Dutch popup; the owner opens it.
  const std::vector<CTndVariant> asks = Posted(tndpokerlib::VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL);
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].ToInt64(), id);
  ASSERT_TRUE(m_nl->Open(asks[0].ToInt64(), false));
  Lay();
  EXPECT_EQ(TextOf("realityCheckNlOriginPopupTextDailySessionLimit"), "2.0h");
  EXPECT_EQ(TextOf("realityCheckNlOriginPopupTextWeeklySessionLimit"), "10.0h");
  EXPECT_TRUE(Visible("realityCheckNlOriginPopupContainerMonthlyDepositLimit"));
  EXPECT_TRUE(Visible("realityCheckNlOriginPopupTextBalanceLimit"));
  EXPECT_EQ(TextOf("realityCheckNlOriginPopupTextCurrentSession"), "You have played for 45 minutes");
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "reality_check_before_buy_in.png");
  EXPECT_EQ(PixelAt(frame, 400, 110).g, 121) << "the Dutch popup's header over the buy-in";
  EXPECT_GT(PixelAt(frame, 134, 224).r, 200) << "the daily ring, three quarters used, in red";
  EXPECT_FALSE(PlayEnabled()) << "the reply alone does not enable Play";
  // Three seconds on the fake clock close it; the service says so to every window.
  m_juggler.AdvanceTime(2999);
  EXPECT_TRUE(m_nl->IsShown());
  m_juggler.AdvanceTime(1);
  EXPECT_FALSE(m_nl->IsShown());
  EXPECT_EQ(Deliver(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED), id);
  EXPECT_TRUE(PlayEnabled());
}

TEST_F(BuyInRealityCheckEndToEndTest, AFailedCheckHidesTheBuyInWithTheGenericError) {
  ASSERT_NE(m_double.Control("POST", "rcinfo", R"({"status": 500, "reply": {}})").find("true"), std::string::npos);
  Connect("NL");
  ASSERT_TRUE(tndpokerlib::TndSendGetSngs());
  ASSERT_TRUE(tndpokerlib::TndSendGetTourTickets());
  ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
  }));
  StartService();
  MakeViews();
  std::vector<int64_t> released;
  tndpokerlib::TndSetMainWindowPostForTests([&](uint32_t id, const CTndVariant& data) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL) released.push_back(data.ToInt64());
  });
  PostedMessages();
  m_sng->Open(303, 1);
  const int64_t id = Deliver(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR);
  ASSERT_GT(id, 0);
  EXPECT_FALSE(m_sng->IsShown());
  const std::vector<CTndVariant> boxes = Posted(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(tndpokerlib::testing::ToJson(boxes[0]).find("could not be checked"), std::string::npos);
  tndpokerlib::TndSetMainWindowPostForTests({});
  EXPECT_EQ(released, (std::vector<int64_t>{id}));
}

TEST_F(BuyInRealityCheckEndToEndTest, APeriodicCheckOnItsConfiguredMessageClosesTheCopiesOfTwoWindowsTogether) {
  // Every minute, announced by a message of the configuration's own.
  ASSERT_TRUE(m_double.SetConfiguration(R"({"jurisdictionService": {"mandatoryRealityCheckBeforeBuyIn": ["NL"],
      "periodicRealityCheckRequest": {"NL": {"interval": 1, "messages": {"success": 110400}}}}})"));
  Connect("NL");
  StartService();
  EXPECT_EQ(tndpokerlib::TndPeriodicRealityCheckMessage(), 110400u) << "the owners open the popup on it";
  MakeViews();
  auto table = std::make_shared<tndpokerlib::CRealityCheckNlOriginPopup>();
  ASSERT_TRUE(table->Create(m_stage->FindObjectByNameShared("realityCheckNlOriginPopup"), m_definitions));
  table->SetJuggler(&m_juggler);
  for (int second = 0; second < 60; ++second) m_juggler.AdvanceTime(1000);
  ASSERT_TRUE(m_servicePosts->WaitForPost(110400));
  const int64_t id = m_servicePosts->PostsOf(110400).front().data.ToInt64();
  ASSERT_TRUE(m_nl->Open(id, true));
  ASSERT_TRUE(table->Open(id, true));
  PostedMessages();
  m_juggler.AdvanceTime(4999);
  EXPECT_TRUE(m_nl->IsShown());
  m_juggler.AdvanceTime(1);
  const std::vector<CTndVariant> closes = Posted(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE);
  ASSERT_FALSE(closes.empty());
  EXPECT_EQ(closes.front().ToInt64(), id);
  for (const auto& popup : {m_nl, table})
    popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE, closes.front());
  EXPECT_FALSE(m_nl->IsShown());
  EXPECT_FALSE(table->IsShown());
}

}  // namespace
}  // namespace compliancetest
