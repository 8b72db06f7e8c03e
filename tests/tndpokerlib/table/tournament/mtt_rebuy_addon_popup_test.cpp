#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/text_field.h"
#include "tests/support/operator_double.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"
#include "tndpokerlib/table/tournament/poker_mtt_rebuy_addon_popup.h"

namespace tabletest {
namespace {

using tndpokerlib::CTndPokerMttRebuyAddonPopup;

// The jurisdiction service as the dialog asks it: the state the test sets,
// 0 for the request it answered; each request started gets the next id.
class CRebuyJurisdictionDouble : public tndpokerlib::ITndPokerJurisdictionService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t GetBuyInRealityCheckState(int64_t requestId) override {
    return requestId > 0 && requestId == answered.load() ? 0 : state.load();
  }
  int64_t RequestBuyInRealityCheck() override {
    ++requests;
    return nextId;
  }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return true; }
  bool IsComplianceBarActive() override { return false; }
  bool ShowsComplianceBarOnTableWindows() override { return false; }
  float GetComplianceBarHeightRatio(int32_t) override { return 0.0f; }
  bool IsStarted() override { return true; }

  std::atomic<int32_t> state{0};
  std::atomic<int64_t> answered{0};
  std::atomic<int64_t> nextId{41};
  std::atomic<int> requests{0};
};

// Three tickets of 10.00 for tournament 77, and one for another tournament.
constexpr const char* kThreeTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [8101, "Rebuy 10.00", 4102444800, 1000, {"trnids": [77], "tags": ["mtt"]}, "active", 1767000000],
    [8102, "Rebuy 10.00", 4102444900, 1000, {"trnids": [77], "tags": ["mtt"]}, "active", 1767000000],
    [8103, "Rebuy 10.00", 4102445000, 1000, {"trnids": [77], "tags": ["mtt"]}, "active", 1767000000],
    [8200, "Other", 4102444800, 1000, {"trnids": [78], "tags": ["mtt"]}, "active", 1767000000]]}})";
constexpr const char* kTwoTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [8101, "Rebuy 10.00", 4102444800, 1000, {"trnids": [77], "tags": ["mtt"]}, "active", 1767000000],
    [8102, "Rebuy 10.00", 4102444900, 1000, {"trnids": [77], "tags": ["mtt"]}, "active", 1767000000]]}})";
constexpr const char* kBroke =
    R"("type": "rebuybroke", "maxmultiplier": 5, "cost": 1000, "rake": 100, "chips": 10000, "rebuytimeout": 60)";

// The tournament table of the table tests with the real rebuy and add-on
// dialog behind its factory entry, on the asset set's definition, fed with
// the server's offer texts; the jurisdiction service is a double.
class MttRebuyAddonPopupTest : public CMttTableTest {
 protected:
  void SetUp() override {
    CMttTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.mttRebuyAddonPopup = [this](ITndPokerTable& table) {
      m_popup = std::make_shared<CTndPokerMttRebuyAddonPopup>(table);
      return m_popup;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    // The container keeps the first service registered.
    if (m_useJurisdictionDouble) m_container->RegisterService(tndpokerlib::kJurisdictionServiceGuid, m_jurisdiction);
    tndpokerlib::TndSetMainWindowPostForTests([this](uint32_t id, const CTndVariant& data) {
      const std::lock_guard lock(m_mainMutex);
      m_mainPosts.emplace_back(id, data.ToInt64());
    });
  }
  void TearDown() override {
    tndpokerlib::TndSetMainWindowPostForTests({});
    m_popup.reset();
    CMttTableTest::TearDown();
  }

  // Tournament 77 with both ways to pay, the tickets, the table and the offer.
  std::shared_ptr<CTestMttTable> OpenWithOffer(const std::string& offer, const char* tickets = kThreeTickets) {
    Tournament(R"("tournamentTags": ["mtt"], "rebuyFunding": {"real": true, "ticket": true},
                  "addonFunding": {"real": true, "ticket": true})");
    Receive(tickets);
    std::shared_ptr<CTestMttTable> table = OpenMttTable();
    if (!table) return nullptr;
    Notice(*table, offer);
    return table;
  }
  libvint::CDisplayObject* Part(CTestMttTable& table, const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        table.GetModalStage()->FindObjectByName((std::string("mttRebuyAddonPopup") + suffix).c_str()));
  }
  std::string TextOf(CTestMttTable& table, const char* suffix) {
    const std::lock_guard lock(table.GetModuleMutex());
    auto* field = dynamic_cast<libvint::CTextField*>(Part(table, suffix));
    return field != nullptr ? field->GetText().c_str() : "";
  }
  bool Visible(CTestMttTable& table, const char* suffix) {
    libvint::CDisplayObject* object = Part(table, suffix);
    return object != nullptr && object->IsVisible();
  }
  void Click(CTestMttTable& table, const char* suffix) {
    libvint::CDisplayObject* object = Part(table, suffix);
    ASSERT_NE(object, nullptr) << suffix;
    m_window->PostMessage(object->GetSharedPtr(), 514, CTndVariant());
    SettleMtt(table);
  }
  tndpokerlib::CSlider* Slider(CTestMttTable& table) {
    return dynamic_cast<tndpokerlib::CSlider*>(Part(table, "Slider"));
  }
  // Moves the slider as a drag would, on the table's thread's locks.
  void Slide(CTestMttTable& table, int64_t value) {
    const std::lock_guard lock(table.GetModuleMutex());
    const tndpokerlib::CTndStageLock stage(table.GetModalStage());
    Slider(table)->SetValue(value);
  }
  std::vector<CTndVariant> Sent(const std::string& action) {
    std::vector<CTndVariant> found;
    const auto all = m_master->Sent();
    for (size_t i = m_sentBase; i < all.size(); ++i) {
      const auto& sent = all[i];
      CTndObject command(sent.json.c_str());
      TTndString<char> name;
      command.GetString("action", name);
      if (name == action) found.push_back(sent.params);
    }
    return found;
  }
  static std::string Json(const std::string& text) { return JsonOf(tndpokerlib::testing::ParseJson(text)); }
  std::string Money(CTestMttTable& table, int64_t amount) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.FormatAmount(amount, 3).c_str();
  }

  // What was sent before is not looked at.
  void ForgetSent() { m_sentBase = m_master->Sent().size(); }

  size_t m_sentBase = 0;
  bool m_useJurisdictionDouble = true;
  std::shared_ptr<CTndPokerMttRebuyAddonPopup> m_popup;
  std::shared_ptr<CRebuyJurisdictionDouble> m_jurisdiction = std::make_shared<CRebuyJurisdictionDouble>();
  std::mutex m_mainMutex;
  std::vector<std::pair<uint32_t, int64_t>> m_mainPosts;
};

TEST_F(MttRebuyAddonPopupTest, ABrokeRebuyWithThreeTicketsSlidesToThreeAndWithCashToFive) {
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_popup) << "the offer opened the dialog (110194)";
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetMode(), CTndPokerMttRebuyAddonPopup::kRebuy);
  EXPECT_FALSE(m_popup->PaysByCash()) << "tickets first when the tournament takes them";
  EXPECT_EQ(m_popup->GetUsableTicketCount(), 3u) << "the other tournament's ticket does not count";
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN), 1u);
  ASSERT_NE(Slider(*table), nullptr);
  EXPECT_EQ(Slider(*table)->GetMin(), 1);
  EXPECT_EQ(Slider(*table)->GetMax(), 3);
  EXPECT_EQ(TextOf(*table, "TextMaxCounterValue"), "3x");
  EXPECT_TRUE(Visible(*table, "PaymentMethodSubLayout"));
  EXPECT_FALSE(Visible(*table, "NoTicketsInfoContainer"));

  Slide(*table, 2);
  EXPECT_EQ(m_popup->GetMultiplier(), 2);
  // 2 × 10.00 with the fee: the price, then the net price and the fee.
  EXPECT_EQ(TextOf(*table, "TextOperationInfo"),
            "Rebuy for " + Money(*table, 2000) + "(" + Money(*table, 1800) + " + " + Money(*table, 200) + ")");
  EXPECT_EQ(TextOf(*table, "InputValueText"), Money(*table, 2000));
  EXPECT_NE(TextOf(*table, "TextChipsInfo").find(" chips"), std::string::npos);

  Click(*table, "PaymentMethodCashButton");
  EXPECT_TRUE(m_popup->PaysByCash());
  EXPECT_EQ(Slider(*table)->GetMax(), 5);
  EXPECT_EQ(TextOf(*table, "TextMaxCounterValue"), "5x");
  EXPECT_EQ(m_popup->GetMultiplier(), 2) << "the value stays";
  Slide(*table, 5);
  Click(*table, "ButtonBuyIn");
  const std::vector<CTndVariant> rebuys = Sent("mttrebuy");
  ASSERT_EQ(rebuys.size(), 1u);
  EXPECT_EQ(JsonOf(rebuys[0]), Json(R"({"buyInType": "real", "instance": "cg000001", "multiplier": 5, "tid": 4711})"));
  EXPECT_FALSE(m_popup->IsShown()) << "no add-on to offer";
  EXPECT_GE(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED), 1u);
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN), 1u);
}

TEST_F(MttRebuyAddonPopupTest, TicketsShrinkingBelowTheMultiplierNeverSendFewerIdsThanItSays) {
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table && m_popup);
  Slide(*table, 3);
  ASSERT_EQ(m_popup->GetMultiplier(), 3);
  // A ticket was used elsewhere: the store says so to every window.
  Receive(kTwoTickets);
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(m_popup->GetUsableTicketCount(), 2u);
  EXPECT_EQ(Slider(*table)->GetMax(), 2);
  EXPECT_EQ(m_popup->GetMultiplier(), 2);
  Click(*table, "ButtonBuyIn");
  const std::vector<CTndVariant> rebuys = Sent("mttrebuy");
  ASSERT_EQ(rebuys.size(), 1u);
  EXPECT_EQ(JsonOf(rebuys[0]), Json(R"({"buyInType": "ticket", "instance": "cg000001", "multiplier": 2,
                                        "ticketId": [8101, 8102], "tid": 4711})"));
}

// What closing or confirming sends, offer by offer.
TEST_F(MttRebuyAddonPopupTest, ClosingAndConfirmingSendWhatTheOffersAskFor) {
  const struct {
    const char* name;
    std::vector<std::string> offers;
    const char* click;
    std::vector<std::string> rebuys;
    std::vector<std::string> addOns;
    int32_t modeAfter;
  } cases[] = {
      {"closing a broke rebuy declines it",
       {kBroke},
       "ButtonClose",
       {R"({"buyInType": null, "instance": "cg000001", "tid": 4711})"},
       {},
       CTndPokerMttRebuyAddonPopup::kClosed},
      {"closing an ordinary rebuy sends nothing",
       {R"("type": "rebuy", "maxmultiplier": 1, "cost": 1000, "rake": 0, "chips": 10000)"},
       "ButtonClose",
       {},
       {},
       CTndPokerMttRebuyAddonPopup::kClosed},
      {"a confirmed rebuy with an add-on open goes on to the add-on",
       {R"("type": "addon", "cost": 500, "rake": 0, "chips": 5000)", kBroke},
       "ButtonBuyIn",
       {R"({"buyInType": "ticket", "instance": "cg000001", "multiplier": 1, "ticketId": [8101], "tid": 4711})"},
       {},
       CTndPokerMttRebuyAddonPopup::kAddOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSent();
    const auto table = OpenWithOffer(c.offers[0]);
    ASSERT_TRUE(table);
    for (size_t i = 1; i < c.offers.size(); ++i) Notice(*table, c.offers[i]);
    // An ordinary rebuy opens from the seat's rebuy area.
    if (!m_popup || !m_popup->IsShown()) PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
    ASSERT_TRUE(m_popup && m_popup->IsShown());
    Click(*table, c.click);
    std::vector<std::string> rebuys;
    for (const CTndVariant& sent : Sent("mttrebuy")) rebuys.push_back(JsonOf(sent));
    std::vector<std::string> expected;
    for (const std::string& json : c.rebuys) expected.push_back(Json(json));
    EXPECT_EQ(rebuys, expected);
    EXPECT_EQ(Sent("mttaddon").size(), c.addOns.size());
    EXPECT_EQ(m_popup->GetMode(), c.modeAfter);
    if (c.modeAfter == CTndPokerMttRebuyAddonPopup::kAddOn) {
      EXPECT_EQ(m_popup->GetMultiplier(), 1);
      EXPECT_EQ(TextOf(*table, "TextOperationInfo"), "Add-on for " + Money(*table, 500));
      // The add-on: one purchase, a ticket of 10.00 does not pay 5.00.
      Click(*table, "PaymentMethodCashButton");
      Click(*table, "ButtonBuyIn");
      ASSERT_EQ(Sent("mttaddon").size(), 1u);
      EXPECT_EQ(JsonOf(Sent("mttaddon")[0]),
                Json(R"({"buyInType": "real", "instance": "cg000001", "multiplier": 1, "tid": 4711})"));
      EXPECT_FALSE(m_popup->IsShown());
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    m_popup.reset();
  }
}

TEST_F(MttRebuyAddonPopupTest, TheBrokeRebuysCountdownRunsOnTheServerClockAndClosesAtMinusOne) {
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table && m_popup);
  EXPECT_TRUE(Visible(*table, "TextTimeLeft"));
  EXPECT_EQ(TextOf(*table, "TextTimeLeft"), "Time left: 1:00");
  const struct {
    int64_t elapsed;
    const char* text;
  } ticks[] = {{1, "Time left: 0:59"}, {59, "Time left: 0:01"}, {60, "Time left: 0:00"}};
  for (const auto& tick : ticks) {
    m_wall = kWallNow + tick.elapsed;
    // The text's timer as the stage raises it (275 from the object).
    m_window->PostMessage(Part(*table, "TextTimeLeft")->GetSharedPtr(), 275, CTndVariant());
    SettleMtt(*table);
    EXPECT_EQ(TextOf(*table, "TextTimeLeft"), tick.text);
  }
  m_wall = kWallNow + 61;
  m_window->PostMessage(Part(*table, "TextTimeLeft")->GetSharedPtr(), 275, CTndVariant());
  SettleMtt(*table);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_TRUE(Sent("mttrebuy").empty()) << "running out declines nothing";
}

TEST_F(MttRebuyAddonPopupTest, TheBuyInCheckHoldsTheButtonUntilItsOwnAnswer) {
  m_jurisdiction->state = 1;
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table && m_popup);
  EXPECT_EQ(m_popup->GetCheckId(), 41);
  EXPECT_EQ(m_jurisdiction->requests.load(), 1) << "one check per opening";
  EXPECT_FALSE(Part(*table, "ButtonBuyIn")->IsEnabled());
  // Another popup's request: ignored.
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, CTndVariant(40));
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL), 0u);
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, CTndVariant("41"));
  ASSERT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL).size(), 1u);
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL)[0].ToInt64(), 41);
  m_jurisdiction->answered = 41;
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant(40));
  EXPECT_FALSE(Part(*table, "ButtonBuyIn")->IsEnabled()) << "another check's answer";
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant(41));
  EXPECT_TRUE(Part(*table, "ButtonBuyIn")->IsEnabled());
  // A failed check of another dialog still closes this one; its own check is released.
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, CTndVariant(40));
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_TRUE(table->Queued().empty()) << "no error for another check";
  {
    const std::lock_guard lock(m_mainMutex);
    ASSERT_EQ(m_mainPosts.size(), 1u);
    EXPECT_EQ(m_mainPosts[0],
              std::make_pair(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL, int64_t{41}));
  }
  // Reopened from the seat: its own check fails, the generic error shows.
  m_jurisdiction->answered = 0;
  m_jurisdiction->nextId = 42;
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetCheckId(), 42);
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, CTndVariant(42));
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(table->Queued(), std::vector<std::string>{"Your playing information could not be checked. Please try "
                                                      "again later."});
}

TEST_F(MttRebuyAddonPopupTest, NothingToPayWithOrAnOverflowingPriceDisablesBuying) {
  const struct {
    const char* name;
    const char* funding;
    const char* offer;
    bool noTicketsShown;
  } cases[] = {
      {"tickets only, none usable", R"("rebuyFunding": {"real": false, "ticket": true})",
       R"("type": "rebuybroke", "maxmultiplier": 1, "cost": 5000, "rake": 0, "chips": 10000)", true},
      {"a price beyond 64 bits", R"("rebuyFunding": {"real": true, "ticket": false})",
       R"("type": "rebuybroke", "maxmultiplier": 5, "cost": 4611686018427387904, "rake": 0, "chips": 10000)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tournament(c.funding);
    Receive(kThreeTickets);
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    Notice(*table, c.offer);
    ASSERT_TRUE(m_popup && m_popup->IsShown());
    if (Slider(*table)->GetMax() > 1) Slide(*table, 2);
    EXPECT_FALSE(Part(*table, "ButtonBuyIn")->IsEnabled());
    EXPECT_EQ(Visible(*table, "NoTicketsInfoContainer"), c.noTicketsShown);
    Click(*table, "ButtonBuyIn");
    EXPECT_TRUE(Sent("mttrebuy").empty());
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    m_popup.reset();
  }
}

TEST(MttRebuyAddonPopupAmounts, MultiplyingAnAmountReportsAnOverflow) {
  const struct {
    int32_t multiplier;
    int64_t amount;
    bool fits;
    int64_t product;
  } cases[] = {{3, 1000, true, 3000},
               {100, INT64_MAX / 100, true, (INT64_MAX / 100) * 100},
               {2, INT64_MAX / 2 + 1, false, 0},
               {-1, INT64_MIN, false, 0}};
  for (const auto& c : cases) {
    int64_t product = 0;
    EXPECT_EQ(CTndPokerMttRebuyAddonPopup::MultiplyAmount(c.multiplier, c.amount, product), c.fits) << c.amount;
    if (c.fits) {
      EXPECT_EQ(product, c.product);
    }
  }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// A Dutch player's broke rebuy with the real jurisdiction service, whose
// buy-in check asks the loopback server's reality-check endpoint; the
// service's posts reach the table's window as they would reach every window.
class MttRebuyAddonCheckTest : public MttRebuyAddonPopupTest {
 protected:
  void SetUp() override {
    m_useJurisdictionDouble = false;
    MttRebuyAddonPopupTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_server.IsRunning());
    Login("NL");
    auto* config =
        tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_db.get(), tndpokerlib::kAppConfigTableGuid);
    ASSERT_NE(config, nullptr);
    CTndVariant url;
    url.SetString(m_server.Url("/canned"));
    config->SetValue("pokercapi", url);
    tndpokerlib::STndTableServicesContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_db.get()); };
    context.poster = m_servicePosts.get();
    context.juggler = [this] { return &m_juggler; };
    context.findService = [this](const char* guid) -> tndpokerlib::ITndPokerLibService* {
      return std::string(guid) == tndpokerlib::kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    m_service = std::make_shared<tndpokerlib::CTndPokerJurisdictionService>(context);
    ASSERT_TRUE(m_service->Init(
        tndpokerlib::testing::ParseJson(R"({"jurisdictionService": {"mandatoryRealityCheckBeforeBuyIn": ["NL"]}})")));
    ASSERT_TRUE(m_service->Start());
    m_container->RegisterService(tndpokerlib::kJurisdictionServiceGuid, m_service);
  }
  void TearDown() override {
    m_service.reset();
    m_pool->Shutdown();
    MttRebuyAddonPopupTest::TearDown();
  }
  void SetReply(const std::string& body) {
    ASSERT_EQ("set\n", tndpokerlib::testing::HttpCall(m_server.Url("/canned-reply/poker/token/getrcinfo?status=200"),
                                                      body, true));
  }
  // The service's post of `id` for the request, handed to the table's window.
  void Forward(CTestMttTable& table, uint32_t id, int64_t requestId) {
    ASSERT_TRUE(m_servicePosts->WaitForPost(id, [requestId](const CTndVariant& data) {
      return data.ToInt64() == requestId;
    })) << id;
    CTndVariant data;
    data.SetInt64(requestId);
    PostWithoutSender(table, id, data);
  }

  CTestHttpServer m_server;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_servicePosts = std::make_shared<tndpokerlib::CRecordingPoster>();
  libvint::CJuggler m_juggler;
  std::shared_ptr<tndpokerlib::CTndPokerJurisdictionService> m_service;
};

TEST_F(MttRebuyAddonCheckTest, TheLoopbackChecksAnswerOpensTheDutchPopupAndItsAcknowledgementEnablesBuying) {
  SetReply(R"({"status": "ok", "rcinfo": {"session": 12}})");
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table && m_popup && m_popup->IsShown());
  const int64_t id = m_popup->GetCheckId();
  ASSERT_GT(id, 0) << "the dialog started the check";
  EXPECT_FALSE(Part(*table, "ButtonBuyIn")->IsEnabled());
  Forward(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, id);
  const std::vector<CTndVariant> asks = table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL);
  ASSERT_EQ(asks.size(), 1u) << "the table is asked for the Dutch popup";
  EXPECT_EQ(asks[0].ToInt64(), id);
  EXPECT_FALSE(Part(*table, "ButtonBuyIn")->IsEnabled()) << "held until the player has seen it";
  // The Dutch popup's confirmation.
  ASSERT_TRUE(m_service->AcknowledgeRealityCheck(id));
  Forward(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, id);
  EXPECT_TRUE(Part(*table, "ButtonBuyIn")->IsEnabled());
  Click(*table, "ButtonBuyIn");
  EXPECT_EQ(Sent("mttrebuy").size(), 1u);
  {
    const std::lock_guard lock(m_mainMutex);
    ASSERT_EQ(m_mainPosts.size(), 1u) << "the closed dialog releases its check";
    EXPECT_EQ(m_mainPosts[0].second, id);
  }
}

TEST_F(MttRebuyAddonCheckTest, AFailedLoopbackCheckShowsTheGenericErrorAndCloses) {
  SetReply(R"({"status": "error", "errorcode": 7})");
  const auto table = OpenWithOffer(kBroke);
  ASSERT_TRUE(table && m_popup && m_popup->IsShown());
  const int64_t id = m_popup->GetCheckId();
  ASSERT_GT(id, 0);
  Forward(*table, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, id);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(table->Queued().size(), 1u) << "the generic error box";
  EXPECT_TRUE(Sent("mttrebuy").empty());
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The tournament table's dialog sending its commands over prosody to the
// operator double: the player u1 logged in at the double and connected, the
// table's address one of the double's.
class MttRebuyAddonDoubleTest : public MttRebuyAddonPopupTest {
 protected:
  static constexpr const char* kDoubleTable = "table-4711@poker.localhost";

  void SetUp() override {
    MttRebuyAddonPopupTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    auto loginPoster = std::make_shared<tndpokerlib::testing::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED;
    }));
    const CTndVariant reply = loginPoster->PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_xmppPoster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && p.data.GetMap().count("state") != 0 &&
             p.data.GetMap().at("state")->ToInt32() == 3;
    }));
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    MttRebuyAddonPopupTest::TearDown();
  }
  std::shared_ptr<CTestMttTable> OpenAtTheDouble(const std::string& offer) {
    Tournament(R"("tournamentTags": ["mtt"])");
    Receive(kThreeTickets);
    std::shared_ptr<CTestMttTable> table =
        OpenMttTable([](ITndPokerTable::CPokerTableParameters& parameters) { parameters.tableJid = kDoubleTable; });
    if (table) NoticeFromDouble(*table, offer);
    return table;
  }
  // A tournament notice the double sends from its table address (which the
  // table then sends its commands to), as the connection classified it,
  // handed to the table as the tables manager routes it.
  void NoticeFromDouble(CTestMttTable& table, const std::string& fields) {
    ASSERT_TRUE(m_double.SendToClient(
        kDoubleTable, R"({"tags": ["notify", "tour"], "payLoad": {"instance": "cg000001", )" + fields + "}}"));
    const size_t wanted = ++m_noticesSent;
    // The tournament notices among the messages the connection received.
    std::vector<CTndVariant> notices;
    ASSERT_TRUE(PassUntil([&] {
      notices.clear();
      for (const auto& post : m_xmppPoster->PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)) {
        CTndVariant* data = nullptr;
        if (!post.data.GetShared() || !post.data.GetShared()->TryGet("data", &data)) continue;
        if (TndRecord::Text(TndRecord::Element(TndRecord::Member(*data, "tags"), 1)) == "tour") {
          notices.push_back(*data);
        }
      }
      return notices.size() >= wanted;
    }));
    const CTndVariant record = notices[wanted - 1];
    ASSERT_TRUE(TndRecord::IsMap(record));
    const int drains = table.Drains();
    {
      const std::lock_guard lock(table.GetModuleMutex());
      table.QueueServerMessage(CTndObject(&record.GetMap()));
    }
    ASSERT_TRUE(PassUntil([&] { return table.Drains() > drains && table.GetQueuedServerMessageCount() == 0; }));
    SettleMtt(table);
  }
  // The params of the double's records of the action, once `count` arrived.
  std::vector<std::string> Received(const std::string& action, int count) {
    const CTndVariant records = tndpokerlib::testing::ParseJson(
        m_double.Received("kind=xmpp&to=" + std::string(kDoubleTable) + "&action=" + action, count));
    std::vector<std::string> params;
    for (const TndVariantPtr& record : TndRecord::Elements(records)) {
      params.push_back(JsonOf(TndRecord::Member(*record, "params")));
    }
    return params;
  }

  COperatorDouble m_double;
  size_t m_noticesSent = 0;
  std::shared_ptr<tndpokerlib::testing::CRecordingPoster> m_xmppPoster =
      std::make_shared<tndpokerlib::testing::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
};

TEST_F(MttRebuyAddonDoubleTest, TheDoubleReceivesTheTicketRebuyTheDeclineAndTheAddOn) {
  const auto table = OpenAtTheDouble(kBroke);
  ASSERT_TRUE(table && m_popup && m_popup->IsShown());
  Slide(*table, 3);
  Click(*table, "ButtonBuyIn");
  EXPECT_EQ(Received("mttrebuy", 1),
            std::vector<std::string>{Json(R"({"buyInType": "ticket", "instance": "cg000001", "multiplier": 3,
                                               "ticketId": [8101, 8102, 8103], "tid": 4711})")});
  // A new broke rebuy, declined by the close button, then the add-on by cash.
  NoticeFromDouble(*table, R"("type": "addon", "cost": 500, "rake": 0, "chips": 5000)");
  NoticeFromDouble(*table, kBroke);
  ASSERT_TRUE(m_popup->IsShown());
  ASSERT_EQ(m_popup->GetMode(), CTndPokerMttRebuyAddonPopup::kRebuy);
  Click(*table, "ButtonClose");
  const std::vector<std::string> rebuys = Received("mttrebuy", 2);
  ASSERT_EQ(rebuys.size(), 2u);
  EXPECT_EQ(rebuys[1], Json(R"({"buyInType": null, "instance": "cg000001", "tid": 4711})"));
  ASSERT_EQ(m_popup->GetMode(), CTndPokerMttRebuyAddonPopup::kAddOn);
  Click(*table, "ButtonBuyIn");
  EXPECT_EQ(Received("mttaddon", 1),
            std::vector<std::string>{Json(R"({"buyInType": "real", "instance": "cg000001", "multiplier": 1,
                                               "tid": 4711})")});
  EXPECT_FALSE(m_popup->IsShown());
}

}  // namespace
}  // namespace tabletest
