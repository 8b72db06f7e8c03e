#include "tndpokerlib/table/promowidgets/poker_loyalty_brief_info_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CTndPokerLoyaltyBriefInfoPopup;
using tndpokerlib::testing::ParseJson;

constexpr const char* kPopupName = "loyaltyBriefInfoPopup";

// The cash table definition's loyalty brief on the views' 800 x 600 stage,
// made through the factory entry the start-up fills, with the store's real
// playthrough-bonus table; each case gives the popup its loyalty record.
class CLoyaltyBriefTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/cashGameTable-Desktop.rdf.bin"; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadClientFont());
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.loyaltyPopup);
  }
  void TearDown() override {
    Drop();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  // The popup over a fresh copy of the definition's objects, its root's
  // tag changed by `tag` and the configuration by `configuration`.
  void Make(const char* tag = "{}", const char* configuration = "{}") {
    Drop();
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    CTndVariant* list = definitions.GetOrAdd("loyaltyBriefInfoPopupUIObjects");
    const CTndVariant changes = ParseJson(tag);
    for (const auto& [key, value] : changes.GetMap())
      list->GetVector()[0]->GetOrAdd("tag")->SetKey(key.c_str(), *value);
    definitions.SetKey("defLoyalty2026BriefInfoPopupConfiguration", ParseJson(configuration));
    std::swap(definitions, m_definitions);
    m_stage->Lock();
    m_root = PlaceList("loyaltyBriefInfoPopupUIObjects", 800, 600);
    m_stage->Unlock();
    std::swap(definitions, m_definitions);
    ASSERT_TRUE(m_root);
    m_popup = std::dynamic_pointer_cast<CTndPokerLoyaltyBriefInfoPopup>(m_factories.loyaltyPopup(m_table));
    ASSERT_TRUE(m_popup);
    ASSERT_TRUE(m_popup->Create(m_root, definitions));
    Window(0).Get()->AddMessageCallback(m_popup);
  }
  void Drop() {
    if (m_popup) Window(0).Get()->RemoveMessageCallback(m_popup);
    m_popup.reset();
    if (!m_root) return;
    m_stage->Lock();
    m_stage->RemoveChild(m_root.get());
    m_stage->Unlock();
    m_root.reset();
  }
  libvint::CDisplayObject* Part(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(kPopupName + suffix));
  }
  std::string Text(const std::string& suffix) {
    auto* text = dynamic_cast<libvint::CTextField*>(Part(suffix));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  float Width(const std::string& suffix) { return Part(suffix)->GetLayoutParams()->m_widthFraction; }
  float Left(const std::string& suffix) { return Part(suffix)->GetLayoutParams()->m_leftMarginValue; }
  // The record shown and refreshed as the table's data would be, on the
  // window's thread.
  void ShowRecord(const std::string& json) {
    OnWindow([&] {
      m_popup->SetLoyaltyData(ParseJson(json));
      m_stage->Lock();
      m_popup->RefreshLoyalty();
      m_stage->Unlock();
    });
  }
  // Shown or hidden on the window's thread, as the table does.
  bool Show(bool show) {
    bool result = false;
    OnWindow([&] { result = m_popup->Show(show); });
    return result;
  }
  std::string Credits(int64_t amount, int32_t kind) {
    return std::string(m_formatter->FormatCredits(amount, kind).c_str()) + " XP";
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerLoyaltyBriefInfoPopup> m_popup;
};

// Levels of 1000, 5000 and 9000 points, four step prizes on level 2.
constexpr const char* kLevels = R"("rewards": {"loyaltyLevels": [{"levelUpPoints": 1000}, {"levelUpPoints": 5000,
    "stepPrizes": [[10, [["10 free spins"]]], [20, [["Bronze chest"], ["5 XP boost"]]], [30, [["Silver chest"]]],
                   [40, [["Gold chest"]]]]}, {"levelUpPoints": 9000}]})";

TEST_F(CLoyaltyBriefTest, TheLevelsBarsTextsAndStepsFollowTheRecord) {
  const struct {
    const char* why;
    std::string record;
    bool monetary;
    bool loyalty2026;
    float progress;
    std::string currentLevel, nextLevel, points;
    bool nextShown;
    std::string line;  // "" when the line is hidden
  } rows[] = {
      {"level 1 of 1000 with 250 points",
       R"({"loyaltyLevel": 1, "points": 250, "pointsToNextStep": 50, )" + std::string(kLevels) + "}", true, false,
       0.25f, Credits(0, 11), Credits(1000, 11), Credits(250, 10), true, "50 XP to your next prize"},
      {"level 2 from 1000 to 5000 at 3000", R"({"loyaltyLevel": 2, "points": 3000, )" + std::string(kLevels) + "}",
       true, false, 0.5f, Credits(1000, 11), Credits(5000, 11), Credits(3000, 10), true, "0 XP to your next prize"},
      {"beyond the level's end the bar is full", R"({"loyaltyLevel": 2, "points": 7000, )" + std::string(kLevels) + "}",
       true, false, 1.0f, Credits(1000, 11), Credits(5000, 11), Credits(7000, 10), true, "0 XP to your next prize"},
      {"multiplier 10 with 12.34 points",
       R"({"loyaltyLevel": 1, "points": 12.34, "pointsValueMultiplier": 10, )" + std::string(kLevels) + "}", true,
       false, 0.0123f, Credits(0, 11), Credits(10000, 11), Credits(123, 10), true, "0 XP to your next prize"},
      {"the top level", R"({"loyaltyLevel": 3, "points": 9500, "pointsToNextLevel": 5, )" + std::string(kLevels) + "}",
       true, true, 1.0f, Credits(5000, 11), "", Credits(9500, 10), false, ""},
      {"2026: a kept level above the reached one",
       R"({"loyaltyLevel": 1, "loyaltyLevelRetained": 2, "points": 100,
           "pointsToNextLevel": 900, )" +
           std::string(kLevels) + "}",
       true, true, 0.1f, Credits(0, 11), Credits(1000, 11), Credits(100, 10), true, ""},
      {"2026: points to the next level rounded up",
       R"({"loyaltyLevel": 2, "loyaltyLevelRetained": 2, "points": 1000,
           "pointsToNextLevel": 99.2, )" +
           std::string(kLevels) + "}",
       true, true, 0.0f, Credits(1000, 11), Credits(5000, 11), Credits(1000, 10), true, "100 XP to level 3 (Gold)"},
      {"non-monetary: the same points cut",
       R"({"loyaltyLevel": 2, "points": 1000, "pointsToNextLevel": 99.2, )" + std::string(kLevels) + "}", false, false,
       0.0f, Credits(1000, 11), Credits(5000, 11), Credits(1000, 10), true, "99 XP to the next level"},
      {"equal thresholds divide nothing", R"({"loyaltyLevel": 2, "points": 1000, "rewards": {"loyaltyLevels": [
           {"levelUpPoints": 1000}, {"levelUpPoints": 1000}, {"levelUpPoints": 2000}]}})",
       true, false, 0.0f, Credits(1000, 11), Credits(1000, 11), Credits(1000, 10), true, "0 XP to your next prize"},
      {"a level outside the list", R"({"loyaltyLevel": 7, "points": 1000, )" + std::string(kLevels) + "}", true, false,
       0.0f, Credits(0, 11), "", Credits(1000, 10), false, "0 XP to your next prize"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    ASSERT_NO_FATAL_FAILURE(Make(row.monetary ? "{}" : R"({"filterNonMonetaryMarkets": [{"available": false}]})",
                                 row.loyalty2026 ? R"({"useLoyalty2026": true})" : "{}"));
    EXPECT_EQ(m_popup->IsMonetaryMarket(), row.monetary);
    ShowRecord(row.record);
    EXPECT_NEAR(Width("CurrentProgressBar"), row.progress, 1e-4);
    EXPECT_NEAR(Left("CurrentPointsProgressIndicator"), row.progress, 1e-4);
    EXPECT_EQ(Text("TextCurrentLevelPoints"), row.currentLevel);
    EXPECT_EQ(Part("TextNextLevelPoints")->IsVisible(), row.nextShown);
    if (row.nextShown) {
      EXPECT_EQ(Text("TextNextLevelPoints"), row.nextLevel);
    }
    EXPECT_EQ(Text("TextCurrentPointsValue"), row.points);
    EXPECT_EQ(Part("TextPointsToNextLevelInfo")->IsVisible(), !row.line.empty());
    if (!row.line.empty()) {
      EXPECT_EQ(Text("TextPointsToNextLevelInfo"), row.line);
    }
    EXPECT_EQ(Part("ContainerMonetary")->IsVisible(), row.monetary);
    EXPECT_EQ(Part("ContainerNonMonetary")->IsVisible(), !row.monetary);
  }
}

TEST_F(CLoyaltyBriefTest, FourStepPrizesAtStepTwoPlaceThreeMarkersAndListTheStepsPrizes) {
  ASSERT_NO_FATAL_FAILURE(Make());
  ShowRecord(R"({"loyaltyLevel": 2, "points": 3000, "currentStep": 1, )" + std::string(kLevels) + "}");
  EXPECT_EQ(Text("TextPointsToNextLevelInfoPrizes"), "Bronze chest\n5 XP boost");
  ShowRecord(R"({"loyaltyLevel": 2, "points": 3000, "currentStep": 2, )" + std::string(kLevels) + "}");
  EXPECT_TRUE(Part("ContainerStepPrizes")->IsVisible());
  const float places[] = {0.25f, 0.5f, 0.75f};
  for (int i = 0; i < 3; ++i) {
    const std::string index = std::to_string(i);
    EXPECT_TRUE(Part("ContainerStepPrize" + index)->IsVisible()) << i;
    EXPECT_FLOAT_EQ(Left("ContainerStepPrize" + index), places[i]) << i;
    EXPECT_EQ(Part("StepPrizeCompleted" + index)->IsVisible(), i < 2) << i;
  }
  EXPECT_EQ(Text("TextPointsToNextLevelInfoPrizes"), "Silver chest");
  // Level 1 has no steps: the markers go, and come back with level 2's.
  ShowRecord(R"({"loyaltyLevel": 1, "points": 300, "currentStep": 0, )" + std::string(kLevels) + "}");
  EXPECT_FALSE(Part("ContainerStepPrizes")->IsVisible());
  EXPECT_FALSE(Part("ContainerStepPrize0")->IsVisible());
  ShowRecord(R"({"loyaltyLevel": 2, "points": 3000, "currentStep": 2, )" + std::string(kLevels) + "}");
  EXPECT_TRUE(Part("ContainerStepPrize0")->IsVisible());
}

TEST_F(CLoyaltyBriefTest, TheActivePlaythroughBonusShowsItsStepsShareAndNextPayout) {
  const struct {
    const char* steps;
    int progress;
    bool active;
    float bar;
  } rows[] = {
      {"[[100, 500], [200, 1500]]", 160, true, 0.3f},
      {"[[100, 500], [0, 1500]]", 160, true, 0.0f},  // a step with nothing to play through
      {"[[100, 500], [200, 1500]]", 160, false, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.steps);
    const std::string status = row.active ? "active" : "pending";
    ASSERT_NO_FATAL_FAILURE(Receive(R"({"tags": ["getbonuses", "ok"], "payLoad": {"bonuses": [[7, 2, "welcome", )" +
                                    std::string(row.steps) + ", 4102444800, 1, " + std::to_string(row.progress) +
                                    R"(, ")" + status + R"(", 8, 9, 10, 11]]}})"));
    ASSERT_NO_FATAL_FAILURE(Make());
    ShowRecord(R"({"loyaltyLevel": 2, "points": 3000, )" + std::string(kLevels) + "}");
    EXPECT_EQ(Part("ContainerActivePlaythoughBonus")->IsVisible(), row.active);
    EXPECT_EQ(Part("TextNoActivePlaythoughBonus")->IsVisible(), !row.active);
    if (!row.active) continue;
    EXPECT_NEAR(Width("PlaythoughBonusProgress"), row.bar, 1e-4);
    EXPECT_EQ(Text("TextPlaythoughBonusNextPayout"),
              "Next payout: " + std::string(m_formatter->FormatMoney(1500, 1).c_str()));
  }
}

TEST_F(CLoyaltyBriefTest, ShowingAnnouncesItAndEitherButtonLeavesForTheLobby) {
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until shown";
  ASSERT_TRUE(Show(true));
  EXPECT_FALSE(Show(true));
  EXPECT_TRUE(m_root->IsVisible());
  ShowRecord(R"({"loyaltyLevel": 2, "points": 3000, "currentStep": 2, )" + std::string(kLevels) + "}");
  m_stage->Lock();
  m_root->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_root->Layout(0, 0, 800, 600);
  const platform::gpu::SRgbaImage frame = Frame();
  m_stage->Unlock();
  Keep(frame, "table_loyalty_brief_view.png");
  // Half of the bar green from the popup's left, the rest the bar's blue.
  const auto green = [](const SPixel& p) { return p.g > 150 && p.r < 120 && p.b < 140; };
  int32_t left = 0, right = 0;
  for (int32_t x = 412; x < 550; ++x) left += green(PixelAt(frame, x, 230)) ? 1 : 0;
  for (int32_t x = 560; x < 696; ++x) right += green(PixelAt(frame, x, 230)) ? 1 : 0;
  EXPECT_GT(left, 120) << "the first half of level 2";
  EXPECT_LT(right, 10);
  EXPECT_TRUE(m_popup->ContainsObject(Part("ButtonOpenLoyalty")));
  EXPECT_FALSE(m_popup->ContainsObject(Part("TextBonusPoints")));
  Window(0).Get()->PostMessage(Part("ButtonOpenGameLab")->GetSharedPtr(), platform::kMsgLeftButtonUp, CTndVariant());
  const std::vector<uint32_t> first = Delivered();
  EXPECT_FALSE(m_popup->IsShown());
  ASSERT_TRUE(Show(true));
  Window(0).Get()->PostMessage(Part("ButtonOpenLoyalty")->GetSharedPtr(), platform::kMsgLeftButtonUp, CTndVariant());
  std::vector<uint32_t> ids = first;
  for (uint32_t id : Delivered()) ids.push_back(id);
  // What the popup posted while its click was handled comes after.
  for (uint32_t id : Delivered()) ids.push_back(id);
  const std::vector<uint32_t> among = {
      tndpokerlib::VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_SHOWN, tndpokerlib::VRM_TNDPOKERLIB_LOYALTY_BRIEF_INFO_HIDDEN,
      tndpokerlib::VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION, tndpokerlib::VRM_TNDPOKERLIB_LOYALTY_INFO_OPEN_PROFILE};
  std::vector<uint32_t> seen;
  for (uint32_t id : ids) {
    if (std::find(among.begin(), among.end(), id) != among.end()) seen.push_back(id);
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{among[0], among[1], among[2], among[0], among[1], among[3]}));
  OnWindow([&] { m_popup->CloseByOutsideTouch(); });
  EXPECT_FALSE(m_popup->IsShown());
}

// The same popup with the player logged in at the operator double (its
// promotions on) and connected to its prosody: the store hears the double's
// replies over the connection and its loyalty posts reach the window, as the
// table's window gets them.
class CLoyaltyBriefOverProsodyTest : public CLoyaltyBriefTest {
 protected:
  CLoyaltyBriefOverProsodyTest() : m_double({"--promotions"}) {}
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    CLoyaltyBriefTest::SetUp();
    if (HasFatalFailure()) return;
    m_harness.poster.onPost = [this](const tndpokerlib::testing::SPosted& post) {
      if (post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED)
        Window(0).Get()->PostMessage(nullptr, post.id, post.data);
    };
    m_xmppPoster->onPost = [this](const tndpokerlib::testing::SPosted& post) {
      if (post.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)
        m_store->OnMessage(nullptr, post.id, post.data);
    };
    ASSERT_NO_FATAL_FAILURE(Connect());
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    m_harness.poster.onPost = nullptr;
    m_xmppPoster->onPost = nullptr;
    CLoyaltyBriefTest::TearDown();
  }
  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::testing::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    const auto token = [](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED;
    };
    ASSERT_TRUE(loginPoster->WaitFor(token));
    const CTndVariant reply = loginPoster->PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    TndSetServerClockOffset(0);
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_xmppPoster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && p.data.GetMap().count("state") != 0 &&
             p.data.GetMap().at("state")->ToInt32() == 3;
    }));
  }
  size_t LoyaltyRequests(int count) {
    return ParseJson(m_double.Received("kind=xmpp&action=getnewloyalty", count, count == 0 ? 0 : 10000)).Count();
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::testing::CRecordingPoster> m_xmppPoster =
      std::make_shared<tndpokerlib::testing::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
};

TEST_F(CLoyaltyBriefOverProsodyTest, OverAnEmptyLoyaltyTableShowingAsksTheServerAndItsReplyFillsThePopup) {
  auto* table =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBLoyaltyFrTable>(m_store.get(), tndpokerlib::kLoyaltyFrTableGuid);
  ASSERT_NE(table, nullptr);
  CTndVariant held;
  ASSERT_FALSE(table->GetData(held)) << "nothing asked yet";
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_EQ(LoyaltyRequests(0), 0u);
  ASSERT_TRUE(Show(true));
  ASSERT_EQ(LoyaltyRequests(1), 1u) << "the empty table asks the server";
  ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED;
  }));
  Delivered();
  // The double's level 2 runs from 600 to 1500 points; the player has 1050.
  EXPECT_EQ(Text("TextCurrentPointsValue"), Credits(1050, 10));
  EXPECT_EQ(Text("TextCurrentLevelPoints"), Credits(600, 11));
  EXPECT_EQ(Text("TextNextLevelPoints"), Credits(1500, 11));
  EXPECT_NEAR(Width("CurrentProgressBar"), 0.5f, 1e-4);
  EXPECT_TRUE(Part("ContainerStepPrizes")->IsVisible());
  // Shown again with the table filled, the popup reads it and asks nothing.
  ASSERT_TRUE(Show(false));
  ASSERT_TRUE(Show(true));
  Delivered();
  EXPECT_EQ(LoyaltyRequests(0), 1u);
  EXPECT_EQ(Text("TextCurrentPointsValue"), Credits(1050, 10));
}

}  // namespace
