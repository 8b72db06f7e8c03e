#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/gamelab/lobby_player_profile_loyalty_fr_view.h"
#include "foundation/record_members.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/iprogress_bar.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/window_messages.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::testing::ParseJson;
using View = CLobbyPlayerProfileLoyaltyFrView;

// The session (in the loyalty programme) and the configuration the loyalty table reads.
class CSessionStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CSessionStore(const tndpokerlib::STndDataStoreContext& context) : config(this, context) {
    session.Parse(ParseJson(R"({"loyalty": "newloyalty"})"));
  }
  bool QueryTable(const char* guid, void** out) override {
    const std::string name = guid;
    if (name == tndpokerlib::kPokerTokenDataTableGuid) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&session);
      return true;
    }
    if (name == tndpokerlib::kAppConfigTableGuid) {
      *out = static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(&config);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerTokenData session;
  tndpokerlib::CTndCommonDBAppConfigTable config;
};

class CBonusPoints : public tndpokerlib::ITndPokerDBBalanceTable {
 public:
  TTndString<char> GetCurrency() override { return "EUR"; }
  int64_t GetEurAmount() override { return 0; }
  int64_t GetNativeAmount() override { return 0; }
  float GetCurrencyRate() override { return 1.0f; }
  double GetCurrencyRateDouble() override { return 1.0; }
  int64_t GetOdAmount() override { return 0; }
  int64_t GetBonusPoints() override { return points; }
  int64_t points = 0;
};

// The hub's opt-in state of the programme and the opt-ins asked for.
class COptInHub : public tndtest::CNullPromotionsHub {
 public:
  int32_t GetOptInState(const TTndString<char>& category) override { return category == "newloyalty" ? state : 0; }
  bool SelectOptIn(const TTndString<char>& category, bool optIn) override {
    selected.push_back(std::string(category.c_str()) + (optIn ? ":true" : ":false"));
    return true;
  }
  int32_t state = 0;
  std::vector<std::string> selected;
};

// Level 2 of four with 1050 points between 600 and 1500; the levels have
// one, three, five and no steps before their reward.
constexpr const char* kRecord = R"({
  "loyaltyLevel": 2, "loyaltyLevelRetained": 2, "points": 1050, "yearlyPoints": 4000, "pointMultiplier": 1.25,
  "pointsValueMultiplier": 1,
  "rewards": {"loyaltyLevels": [
    {"levelUpPoints": 600, "pointMultiplier": 1, "stepPrizes": [[50, [["10 free spins", 1]]], [100, [["Bronze chest", 4]]]]},
    {"levelUpPoints": 1500, "pointMultiplier": 1.25, "stepPrizes": [[25, [["Ticket 5", 2]]], [50, [["Spin bonus", 3]]],
                                                                    [75, [["Ticket 10", 2]]], [100, [["Silver chest", 4]]]]},
    {"levelUpPoints": 3000, "pointMultiplier": 2, "stepPrizes": [[10, [["A", 1]]], [30, [["B", 2]]], [50, [["C", 3]]],
                                                                 [70, [["D", 1]]], [90, [["E", 2]]], [100, [["Gold chest", 4]]]]},
    {"levelUpPoints": 6000, "pointMultiplier": 3, "stepPrizes": [[100, [["Diamond chest", 4]]]]}]}})";

// The view of the asset set on a 1200 x 640 stage under a host object, with
// the real loyalty table, the English texts, a juggler driven by the test's
// frames and the hub and balance stand-ins.
class LoyaltyViewTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions("gamelab/loyaltyView.rdf.bin", 1200, 640, {"fonts", "textures"}, m_definitions));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), nullptr);
    m_formatter->ConfigureForLanguage("en_US");
    m_host = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_host, nullptr);
    m_stage->AddChild(m_host);
    m_table = std::make_unique<tndpokerlib::CTndPokerDBLoyaltyFrTable>(
        &m_store, m_harness.Context(), [this] { return ++m_requests, true; }, [this] { return m_now; });
    m_table->ApplyLoyalty(ParseJson(kRecord));
  }
  void TearDown() override {
    m_view.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  SLoyaltyViewServices Services() {
    SLoyaltyViewServices services;
    services.loyalty = m_table.get();
    services.balance = &m_balance;
    services.hub = &m_hub;
    services.formatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.poster = &m_posted;
    services.openLink = [this](const TTndString<char>& link) { return m_links.emplace_back(link.c_str()), true; };
    services.platformId = m_platformId;
    return services;
  }
  // The tag of the view's object of that name, in the definitions the view is made from.
  CTndVariant& Tag(const char* name) {
    CTndVariant* object = Find(*m_definitions.GetOrAdd("loyaltyViewLandscape"), name);
    static CTndVariant none;
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? *object->GetOrAdd("tag") : none;
  }
  static CTndVariant* Find(CTndVariant& record, const char* name) {
    if (TndRecord::TextMember(record, "name") == name) return &record;
    for (const TndVariantPtr& child : TndRecord::ListMember(record, "children")) {
      if (!child) continue;
      if (CTndVariant* found = Find(*child, name)) return found;
    }
    return nullptr;
  }
  void MakeView(const char* configuration = R"({"pageContainerDefPrefix": "loyaltyView",
                                                 "configurationDefId": "loyaltyViewConfiguration"})") {
    m_view = std::make_unique<View>(Services());
    m_view->SetJuggler(&m_juggler);
    m_view->SetOrientationOverride(2);
    m_view->SetViewCreationData(ParseJson(configuration));
    ASSERT_TRUE(m_view->Create(m_host, m_definitions));
  }
  void ShowView() {
    ASSERT_NO_FATAL_FAILURE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    Advance(0);
  }
  // One frame: the juggler, then the stage's layout pass.
  void Advance(int64_t ms) {
    m_stage->Lock();
    m_juggler.AdvanceTime(ms);
    m_stage->AdvanceTime(ms);
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  // The table's reply, and its announcement handed to the view as the window would.
  void Reply(const CTndVariant& record) {
    const size_t before = m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED).size();
    m_table->ApplyLoyalty(record);
    if (m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED).size() > before)
      m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED, CTndVariant());
  }
  CDisplayObject* Object(const char* suffix) { return m_view->GetObject(suffix); }
  std::string Text(const char* suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Object(suffix));
    return field != nullptr ? std::string(field->GetText().c_str()) : "<none>";
  }
  bool Visible(const char* suffix) {
    CDisplayObject* object = Object(suffix);
    return object != nullptr && object->IsVisible();
  }
  int32_t Tap(CDisplayObject* object, uint32_t id = 514) { return m_view->OnMessage(object, id, CTndVariant()); }
  // A badge's tap as the window hands it on: from the stage, with the level index.
  int32_t TapLevel(int32_t level) {
    return m_view->OnMessage(&m_stage->GetStageObject(), tndpokerlib::VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO,
                             CTndVariant(level));
  }
  int32_t Width(CDisplayObject* object) { return object->GetLayoutParams()->m_layoutWidth; }
  libvint::SRect Bounds(CDisplayObject* object) {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  static void Keep(const platform::gpu::SRgbaImage& image, const char* name) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, image)) << picture;
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<CDisplayObject> m_host;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  CSessionStore m_store{m_harness.Context()};
  int m_requests = 0;
  int64_t m_now = 1'700'000'000;
  std::unique_ptr<tndpokerlib::CTndPokerDBLoyaltyFrTable> m_table;
  CBonusPoints m_balance;
  COptInHub m_hub;
  tndpokerlib::testing::CRecordingPoster m_posted;
  std::vector<std::string> m_links;
  int32_t m_platformId = 1;
  libvint::CJuggler m_juggler;
  std::unique_ptr<View> m_view;
};

TEST_F(LoyaltyViewTest, ShowFillsTheTextsAndOpensThePlayersLevel) {
  m_balance.points = 12345;
  m_now += 3600;
  const int before = m_requests;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_GT(m_requests, before) << "the show asks for fresh loyalty data";
  EXPECT_EQ(m_view->GetLevelItemCount(), 4u);
  EXPECT_EQ(m_view->GetOpenedLevel(), 1);
  EXPECT_EQ(Text("TextTotalPoints"), "1,050 XP");
  EXPECT_EQ(Text("TextNextReset"), "");
  EXPECT_EQ(Text("TextMinLevelPoints"), "600 XP");
  EXPECT_EQ(Text("TextMaxLevelPoints"), "1.5K XP");
  EXPECT_EQ(Text("TextCurrentLevelPoints"), "1,050 XP");
  EXPECT_EQ(Text("TextCurrentLevelWithName"), "Level 2: Silver");
  EXPECT_EQ(Text("TextCurrentLevelPrizes"), "• x1.2 points multiplier\n• Bronze chest");
  EXPECT_EQ(Text("TextNextLevelPrizes"), "• x2 points multiplier\n• Silver chest");
  EXPECT_TRUE(Visible("TextNextLevelLabel"));
  EXPECT_EQ(Text("TextBonusPoints"), "12,345");
  EXPECT_EQ(Text("TextLevelPointsExplanation"), "Level 2 (Silver): 450 points to level 3 (Gold).");
  EXPECT_TRUE(Visible("MainViewContainer"));
  EXPECT_FALSE(Visible("ContainerOptIn"));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m_view->GetLevelItem(i)->GetLoyaltyLevel(), static_cast<int32_t>(i + 1));
  EXPECT_EQ(m_view->GetCurrentLevelWidget()->GetLoyaltyLevel(), 2);
  // Three steps of level 2: at 25 % (reached: 825 <= 1050), 50 % (1050) and 75 %.
  for (size_t j = 0; j < 5; ++j) EXPECT_EQ(m_view->GetStepContainer(j)->IsVisible(), j < 3) << j;
  EXPECT_TRUE(Visible("StepPrizeCompletedIndicator0"));
  EXPECT_TRUE(Visible("StepPrizeCompletedIndicator1"));
  EXPECT_FALSE(Visible("StepPrizeCompletedIndicator2"));
  EXPECT_TRUE(m_posted.PostedWithId(GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN).size() == 1u);
  EXPECT_FALSE(m_view->Show(true)) << "showing a shown view changes nothing";
  EXPECT_EQ(m_posted.PostedWithId(GM_TNDPOKER_LOYALTY_FR_VIEW_SHOWN).size(), 1u);
}

// Changes to the record (merged into kRecord's top level or its level list) and
// the texts they give.
TEST_F(LoyaltyViewTest, FillDataWritesTheTextsOfEachCase) {
  struct SCase {
    const char* name;
    const char* change;
    const char* configuration;
    const char* suffix;
    const char* expected;
  };
  const SCase cases[] = {
      {"points to the next level", R"({})", nullptr, "TextLevelPointsExplanation",
       "Level 2 (Silver): 450 points to level 3 (Gold)."},
      {"kept level below the shown one", R"({"loyaltyLevel": 2, "loyaltyLevelRetained": 3, "nextQLoyaltyLevel": 2})",
       nullptr, "TextLevelPointsExplanation",
       "Level 3 (Gold) is kept: 450 points to keep it, 1,950 points to level 4 (Diamond)."},
      {"top level", R"({"loyaltyLevel": 4, "points": 7000})", nullptr, "TextLevelPointsExplanation",
       "Level 4 (Diamond): the top level is yours."},
      {"top level kept", R"({"loyaltyLevel": 4, "loyaltyLevelRetained": 4, "points": 7000, "nextQLoyaltyLevel": 3})",
       nullptr, "TextLevelPointsExplanation", "Level 4 (Diamond) is kept: -4,000 points to keep it."},
      {"retained above current", R"({"loyaltyLevel": 1, "loyaltyLevelRetained": 3, "points": 300})", nullptr,
       "TextCurrentLevelWithName", "Level 3: Gold"},
      {"multiplier 1.25", R"({"pointMultiplier": 1.25})", nullptr, "TextCurrentLevelPrizes",
       "• x1.2 points multiplier\n• Bronze chest"},
      {"multiplier 2", R"({"pointMultiplier": 2})", nullptr, "TextCurrentLevelPrizes",
       "• x2 points multiplier\n• Bronze chest"},
      {"multiplier 0.05", R"({"pointMultiplier": 0.05})", nullptr, "TextCurrentLevelPrizes", "• Bronze chest"},
      {"reset at 0", R"({"resets": 0})", nullptr, "TextNextReset", "Next reset: Jan 1"},
      {"reset far beyond year 9999", R"({"resets": 9000000000000000000})", nullptr, "TextNextReset",
       "Next reset: Dec 31"},
      {"reset 15 March 2027", R"({"resets": 1805068800})", nullptr, "TextNextReset", "Next reset: Mar 15"},
      {"no reset", R"({})", nullptr, "TextNextReset", ""},
      {"reset before 1970", R"({"resets": -86400})", nullptr, "TextNextReset", "Next reset: Jan 1"},
      {"points beyond 32 bits", R"({"points": 5000000000, "pointsValueMultiplier": 2})", nullptr, "TextTotalPoints",
       "10,000,000,000 XP"},
      {"points as a decimal text", R"({"points": "1200"})", nullptr, "TextTotalPoints", "1,200 XP"},
      {"points beyond 64 bits", R"({"points": 1e30})", nullptr, "TextTotalPoints", "9,223,372,036,854,775,807 XP"},
      {"points value multiplier", R"({"pointsValueMultiplier": 0.5})", nullptr, "TextTotalPoints", "525 XP"},
      {"yearly total", R"({})", "showYearlyXpProgress", "TextTotalPoints", "4,000 XP"},
      {"yearly total keeps the level's points", R"({})", "showYearlyXpProgress", "TextCurrentLevelPoints", "1,050 XP"},
      {"yearly explanation keeps the level's points", R"({})", "showYearlyXpProgress", "TextLevelPointsExplanation",
       "Level 2 (Silver): 450 points to level 3 (Gold)."},
      {"last level's maximum", R"({"loyaltyLevel": 4, "points": 7000})", nullptr, "TextMaxLevelPoints", ""},
      {"first level's minimum", R"({"loyaltyLevel": 1, "points": 100})", nullptr, "TextMinLevelPoints", "0 XP"},
      {"no levels", R"({"rewards": {}})", nullptr, "TextCurrentLevelPrizes", ""},
      {"levels of the wrong shape", R"({"rewards": {"loyaltyLevels": [1, "x", [], {"stepPrizes": [7]}]}})", nullptr,
       "TextNextLevelPrizes", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTndVariant record = ParseJson(kRecord);
    const CTndVariant change = ParseJson(c.change);
    for (const auto& [key, value] : change.GetMap()) record.SetKey(key.c_str(), *value);
    m_table->ApplyLoyalty(record);
    if (c.configuration != nullptr)
      m_definitions.GetOrAdd("loyaltyViewConfiguration")->SetKey(c.configuration, CTndVariant(true));
    m_view.reset();
    m_host->RemoveChildren();
    ASSERT_NO_FATAL_FAILURE(ShowView());
    EXPECT_EQ(Text(c.suffix), c.expected);
    if (c.configuration != nullptr)
      m_definitions.GetOrAdd("loyaltyViewConfiguration")->SetKey(c.configuration, CTndVariant(false));
  }
}

// Equal thresholds (a level without span) and points beyond a level give
// full or empty bars, never a division by zero.
TEST_F(LoyaltyViewTest, ALevelWithoutSpanIsFullOnceReached) {
  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 3, "loyaltyLevelRetained": 0, "points": 600,
      "rewards": {"loyaltyLevels": [{"levelUpPoints": 600}, {"levelUpPoints": 600}, {"levelUpPoints": 600},
                                    {"levelUpPoints": 900}]}})"));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  for (int32_t i = 0; i < 3; ++i) {
    CDisplayObject* bar = Object(("LevelProgressbar" + std::to_string(i)).c_str());
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetLayoutParams()->m_widthFraction, 1.0f) << i;
  }
  EXPECT_FLOAT_EQ(Object("LevelProgressbar3")->GetLayoutParams()->m_widthFraction, 0.0f);
  // Opened level 3 (index 2) spans 600 to 600: the indicator sits at its end.
  const float edge = -20.0f;
  const float width = m_view->GetOpenedLevelWidth(-1, 2, 2);
  EXPECT_EQ(Object("CurrentPosIndicator")->GetLayoutParams()->m_leftMargin, static_cast<int32_t>(width + edge));
}

// Closed levels without width and a margin: the badges right of the opened
// one overlap, only the next one shows its multiplier and takes taps.
TEST_F(LoyaltyViewTest, ClosedLevelsWithoutWidthOverlapTheirBadges) {
  Tag("loyaltyViewLevelScalaContainer").SetKey("scalaWidthClosedLevels", CTndVariant(0));
  Tag("loyaltyViewLevelScalaContainer").SetKey("levelItemClosedMarginLeft", CTndVariant(30));
  m_table->ApplyLoyalty(ParseJson(
      std::string(kRecord).replace(std::string(kRecord).find("\"loyaltyLevel\": 2"), 17, "\"loyaltyLevel\": 1")));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_EQ(m_view->GetOpenedLevel(), 0);
  struct SBadge {
    bool enabled;
    int32_t multiplierShown;
    int32_t margin;
  };
  const SBadge expected[] = {{true, 1, 0}, {true, 1, 0}, {false, 0, -30}, {false, 0, -30}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    tndpokerlib::CTndPokerLoyaltyWidgetCtrl* badge = m_view->GetLevelItem(i);
    EXPECT_EQ(badge->IsEnabled(), expected[i].enabled);
    auto* root = dynamic_cast<CDisplayObject*>(badge->GetRootObject().get());
    EXPECT_EQ(root->GetLayoutParams()->m_leftMargin, expected[i].margin);
    EXPECT_EQ(Visible(("LevelItemContainer" + std::to_string(i) + "MultiplierContainer").c_str()),
              expected[i].multiplierShown != 0);
  }
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(m_view->GetDelimiter(i)->IsVisible()) << i;
}

// The opened level's delimiter, the closed ones and the position indicator
// where the points put it, in the drawn picture.
TEST_F(LoyaltyViewTest, TheScaleIsDrawnWithTheIndicatorAtThePlayersPoints) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  Advance(0);
  EXPECT_EQ(Width(m_view->GetDelimiter(0)), 60);
  EXPECT_EQ(Width(m_view->GetDelimiter(1)), 420);
  EXPECT_EQ(Width(m_view->GetDelimiter(2)), 60);
  EXPECT_EQ(Width(m_view->GetDelimiter(3)), 0);
  const platform::gpu::SRgbaImage picture = Frame();
  Keep(picture, "loyalty_view_scale.png");
  // The delimiter of level 2 starts right of two badges and one closed delimiter.
  const libvint::SRect opened = Bounds(m_view->GetDelimiter(1));
  EXPECT_EQ(opened.left, 40 + 80 + 60 + 80);
  // 450 of 900 points: half of the 420 wide level, on the indicator's 4-pixel line.
  const int32_t column = opened.left + 210;
  const libvint::SRect indicator = Bounds(Object("CurrentPosIndicator"));
  const int32_t y = (indicator.top + indicator.bottom) / 2 + 20;
  const auto at = [&](int32_t x) {
    const size_t i = (static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4;
    return std::vector<int32_t>{picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
  };
  EXPECT_EQ(at(column), (std::vector<int32_t>{0x20, 0xE0, 0xFF}));
  EXPECT_NE(at(column - 4), (std::vector<int32_t>{0x20, 0xE0, 0xFF}));
  EXPECT_NE(at(column + 4), (std::vector<int32_t>{0x20, 0xE0, 0xFF}));
}

TEST_F(LoyaltyViewTest, PointsAboveTheLevelPutTheIndicatorBeyondTheScale) {
  m_table->ApplyLoyalty(
      ParseJson(std::string(kRecord).replace(std::string(kRecord).find("\"points\": 1050"), 14, "\"points\": 2400")));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  Advance(0);
  // (2400 - 600) / 900 of 420: twice the level's width, not clamped.
  EXPECT_EQ(Object("CurrentPosIndicator")->GetLayoutParams()->m_leftMargin, 840 - 20);
  CDisplayObject* points = Object("ContainerCurrentLevelPoints");
  const int32_t width = points->GetMeasuredWidth();
  EXPECT_EQ(points->GetLayoutParams()->m_leftMargin, -20 + 420 - 2 * (width / 2)) << "right-aligned to the end";
}

// The switch on the juggler's clock: 200 ms fade-out, 500 ms widths, 200 ms
// fade-in, badge taps ignored meanwhile.
TEST_F(LoyaltyViewTest, ATappedLevelOpensThroughFadeWidthsAndFade) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  CDisplayObject* expanded = Object("ExpandedLevelDataContainer");
  EXPECT_EQ(TapLevel(3), 0);
  EXPECT_TRUE(m_view->IsSwitching());
  Advance(100);
  EXPECT_NEAR(expanded->GetAlpha(), 0.5f, 0.01f);
  EXPECT_EQ(TapLevel(0), -1) << "a tap while switching is ignored";
  Advance(100);
  EXPECT_FLOAT_EQ(expanded->GetAlpha(), 0.0f);
  EXPECT_EQ(m_view->GetOpenedLevel(), 1);
  Advance(250);
  EXPECT_EQ(Width(m_view->GetDelimiter(1)), (420 + 60) / 2);
  EXPECT_EQ(Width(m_view->GetDelimiter(3)), (0 + 420 - 80) / 2) << "the last badge's width is the last level's";
  Advance(250);
  EXPECT_EQ(m_view->GetOpenedLevel(), 3);
  EXPECT_EQ(Width(m_view->GetDelimiter(1)), 60);
  EXPECT_EQ(Text("TextMaxLevelPoints"), "") << "the last level has no maximum";
  EXPECT_TRUE(m_view->IsSwitching());
  Advance(200);
  EXPECT_FALSE(m_view->IsSwitching());
  EXPECT_FLOAT_EQ(expanded->GetAlpha(), 1.0f);
  EXPECT_FALSE(Visible("CurrentPosIndicator")) << "not the player's level";

  // The opened level tapped closes onto the one before; the first one stays.
  EXPECT_EQ(TapLevel(3), 0);
  Advance(200);
  Advance(500);
  Advance(200);
  EXPECT_EQ(m_view->GetOpenedLevel(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    TapLevel(m_view->GetOpenedLevel());
    for (int32_t f = 0; f < 3; ++f) Advance(500);
  }
  EXPECT_EQ(m_view->GetOpenedLevel(), 0);
  EXPECT_EQ(TapLevel(0), -1) << "the opened first level does nothing";
  EXPECT_EQ(TapLevel(4), -1) << "no such badge";
  EXPECT_FALSE(m_view->IsSwitching());
}

TEST_F(LoyaltyViewTest, ASwitchFromNoOpenedLevelOnlyWidensTheNewOne) {
  m_table->ApplyLoyalty(ParseJson(
      std::string(kRecord).replace(std::string(kRecord).find("\"loyaltyLevel\": 2"), 17, "\"loyaltyLevel\": 0")));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_EQ(m_view->GetOpenedLevel(), -1);
  EXPECT_EQ(TapLevel(2), 0);
  Advance(200);
  Advance(500);
  Advance(200);
  EXPECT_EQ(m_view->GetOpenedLevel(), 2);
  EXPECT_EQ(Width(m_view->GetDelimiter(2)), 560) << "five steps open the wide level";
  EXPECT_FALSE(m_view->IsSwitching());
}

// A hide or an orientation change in each phase ends the switch at once.
TEST_F(LoyaltyViewTest, HideOrTurnMidSwitchEndsIt) {
  struct SCase {
    const char* name;
    int64_t elapsed;
    bool hide;
  };
  const SCase cases[] = {{"hide in the fade-out", 100, true}, {"hide in the widths", 400, true},
                         {"hide in the fade-in", 800, true},  {"turn in the fade-out", 100, false},
                         {"turn in the widths", 400, false},  {"turn in the fade-in", 800, false}};
  ASSERT_NO_FATAL_FAILURE(ShowView());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!m_view->IsShown()) {
      ASSERT_TRUE(m_view->Show(true));
    }
    m_view->Resize(2, m_stage.get());
    Advance(0);
    const int32_t target = m_view->GetOpenedLevel() == 3 ? 2 : 3;
    ASSERT_EQ(TapLevel(target), 0);
    for (int64_t t = 0; t < c.elapsed; t += 100) Advance(100);
    if (c.hide) {
      ASSERT_TRUE(m_view->Show(false));
      EXPECT_EQ(m_view->GetOpenedLevel(), -1);
    } else {
      m_view->SetOrientation(2);
      EXPECT_EQ(m_view->GetOpenedLevel(), target);
    }
    EXPECT_FALSE(m_view->IsSwitching());
    const int32_t opened = m_view->GetOpenedLevel();
    Advance(1000);
    EXPECT_EQ(m_view->GetOpenedLevel(), opened) << "nothing left running";
    EXPECT_FALSE(m_view->IsSwitching());
  }
}

TEST_F(LoyaltyViewTest, AViewDestroyedMidSwitchLeavesNothingRunning) {
  for (const int64_t elapsed : {100, 400, 800}) {
    SCOPED_TRACE(elapsed);
    m_host->RemoveChildren();
    ASSERT_NO_FATAL_FAILURE(ShowView());
    ASSERT_EQ(TapLevel(3), 0);
    for (int64_t t = 0; t < elapsed; t += 100) Advance(100);
    m_view.reset();
    Advance(500);
    Advance(500);
  }
}

// Three steps (below the threshold of four) show every prize above step 1;
// five show the selected one in the middle row above that step.
TEST_F(LoyaltyViewTest, TheStepPopupShowsAllPrizesOrTheSelectedOne) {
  // Below a bar, as in the lobby: the popup is placed in its parent's space.
  m_host->GetLayoutParams()->SetPixelMargins(0, 40, 0, 0);
  ASSERT_NO_FATAL_FAILURE(ShowView());
  CDisplayObject* popup = m_view->GetStepPrizePopup();
  ASSERT_NE(popup, nullptr);
  const auto row = [&](int32_t r) {
    return std::string("loyaltyLobbyProfileViewStepPrizesInfoPopupContainerTextPrize") + std::to_string(r);
  };
  const auto rowText = [&](int32_t r) {
    auto* field = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(
        TTndString<char>(("loyaltyLobbyProfileViewStepPrizesInfoPopupTextPrize" + std::to_string(r)).c_str())));
    return std::string(field->GetText().c_str());
  };
  const auto rowShown = [&](int32_t r) {
    return dynamic_cast<CDisplayObject*>(m_stage->FindObjectByName(TTndString<char>(row(r).c_str())))->IsVisible();
  };
  EXPECT_EQ(Tap(m_view->GetStepContainer(2)), 0);
  EXPECT_FALSE(popup->IsVisible()) << "taps open nothing where the pointer hovers";
  EXPECT_EQ(Tap(m_view->GetStepContainer(2), libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER), 0);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(m_view->HasPopupListener());
  Advance(0);
  EXPECT_FALSE(m_view->HasPopupListener());
  EXPECT_EQ(rowText(0), "Ticket 5");
  EXPECT_EQ(rowText(1), "Spin bonus");
  EXPECT_EQ(rowText(2), "Ticket 10");
  for (int32_t r = 0; r < 3; ++r) EXPECT_TRUE(rowShown(r)) << r;
  const libvint::SRect anchor = Bounds(m_view->GetStepContainer(1));
  const libvint::SRect placed = Bounds(popup);
  EXPECT_EQ(placed.left, anchor.left + (anchor.right - anchor.left) / 2 - popup->GetWidth() / 2);
  EXPECT_EQ(placed.bottom, anchor.top);
  // The arrow points at the hovered step 2, not at the anchor.
  const libvint::SRect step = Bounds(m_view->GetStepContainer(2));
  auto* arrow = dynamic_cast<CDisplayObject*>(
      m_stage->FindObjectByName(TTndString<char>("loyaltyLobbyProfileViewStepPrizesInfoPopupPointingArrow")));
  EXPECT_EQ(arrow->GetLayoutParams()->m_leftMargin, step.left + (step.right - step.left) / 2 - placed.left);
  Keep(Frame(), "loyalty_view_step_popup.png");
  EXPECT_EQ(Tap(m_view->GetStepContainer(2), platform::kMsgMouseLeave), 0);
  EXPECT_FALSE(popup->IsVisible());

  // Level 3 has five steps: only step 3's prize, in the middle row.
  TapLevel(2);
  for (int32_t f = 0; f < 3; ++f) Advance(500);
  ASSERT_EQ(m_view->GetOpenedLevel(), 2);
  EXPECT_EQ(Tap(m_view->GetStepContainer(3), libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER), 0);
  Advance(0);
  EXPECT_EQ(m_view->GetSelectedStep(), 3);
  EXPECT_EQ(rowText(1), "D");
  EXPECT_FALSE(rowShown(0));
  EXPECT_TRUE(rowShown(1));
  EXPECT_FALSE(rowShown(2));
  const libvint::SRect selected = Bounds(m_view->GetStepContainer(3));
  EXPECT_EQ(Bounds(popup).left, selected.left + (selected.right - selected.left) / 2 - popup->GetWidth() / 2);
}

TEST_F(LoyaltyViewTest, WithoutHoverStepsOpenTheirPopupByTap) {
  m_platformId = 2;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  CDisplayObject* popup = m_view->GetStepPrizePopup();
  EXPECT_EQ(Tap(m_view->GetStepContainer(0), libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER), -1);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(Tap(m_view->GetStepContainer(0)), 0);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(m_view->GetSelectedStep(), 0);
  EXPECT_EQ(Tap(popup), 0);
  EXPECT_FALSE(popup->IsVisible());
}

// The hub's opt-in states 0-3 and what each shows.
TEST_F(LoyaltyViewTest, OptInStatesChooseWhatShows) {
  struct SCase {
    int32_t state;
    bool main;
    bool excluded;
    bool optIn;
  };
  const SCase cases[] = {
      {0, true, false, false}, {1, true, false, true}, {2, false, true, false}, {3, false, false, false}};
  ASSERT_NO_FATAL_FAILURE(MakeView());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.state);
    m_hub.state = c.state;
    ASSERT_TRUE(m_view->Show(true));
    EXPECT_EQ(Visible("MainViewContainer"), c.main);
    EXPECT_EQ(Visible("ExcludedFromPromotionsText"), c.excluded);
    EXPECT_EQ(Visible("ContainerOptIn"), c.optIn);
    ASSERT_TRUE(m_view->Show(false));
  }
}

TEST_F(LoyaltyViewTest, TheOptInButtonOptsInOnceAndTheExcludedTextOpensItsLink) {
  m_hub.state = 1;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_EQ(Tap(Object("ButtonOptIn")), 0);
  EXPECT_EQ(Tap(Object("ButtonOptIn")), 0);
  EXPECT_EQ(m_hub.selected, (std::vector<std::string>{"newloyalty:true"}));
  EXPECT_FALSE(Visible("ContainerOptIn"));

  m_hub.state = 2;
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_TRUE(Visible("ExcludedFromPromotionsText"));
  EXPECT_EQ(Tap(Object("ExcludedFromPromotionsText")), 0);
  EXPECT_EQ(m_links, (std::vector<std::string>{"helpPage"}));
  Object("ExcludedFromPromotionsText")->GetTag() = CTndVariant();
  EXPECT_EQ(Tap(Object("ExcludedFromPromotionsText")), 0);
  EXPECT_EQ(m_links.size(), 1u) << "without a link id nothing opens";
}

// Leaving the opted-out or blocked state asks for fresh data; other changes only refill.
TEST_F(LoyaltyViewTest, LeavingTheOptOutAsksForFreshData) {
  m_hub.state = 2;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  const int afterShow = m_requests;
  m_now += 3600;
  m_hub.state = 1;
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ(m_requests, afterShow + 1);
  EXPECT_TRUE(Visible("MainViewContainer"));
  EXPECT_EQ(Text("TextTotalPoints"), "1,050 XP") << "the record was read again";
  m_hub.state = 0;
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ(m_requests, afterShow + 1) << "from offered to joined only refills";
}

// The table announces a reply that changes only the rewards, and the view
// shows the new level sizes; bonus points follow the balance.
TEST_F(LoyaltyViewTest, RepliesAndBalanceChangesRefreshTheView) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  CTndVariant record = ParseJson(kRecord);
  TndRecord::Member(TndRecord::Member(record, "rewards"), "loyaltyLevels")
      .GetVector()[1]
      ->SetKey("levelUpPoints", CTndVariant(2500));
  Reply(record);
  EXPECT_EQ(Text("TextMaxLevelPoints"), "2.5K XP");
  m_balance.points = 70;
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED, CTndVariant());
  EXPECT_EQ(Text("TextBonusPoints"), "70");

  // A disconnection forgets the record even while hidden; the next show reads it again.
  ASSERT_TRUE(m_view->Show(false));
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(m_view->GetHeldRecord().Count(), 0u);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_GT(m_view->GetHeldRecord().Count(), 0u);
}

TEST_F(LoyaltyViewTest, ThresholdTablesTakeNumbersAndPairsUntilTheFirstBadOne) {
  struct SCase {
    const char* value;
    std::vector<std::pair<int32_t, float>> pairs;
  };
  const SCase cases[] = {
      {"5", {{0, 5.0f}}},
      {"[[0, 1], [3, 2.5], [6, 4]]", {{0, 1.0f}, {3, 2.5f}, {6, 4.0f}}},
      {"[[0, 1], [3], [6, 4]]", {{0, 1.0f}}},
      {"\"7\"", {}},
      {"{}", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    View::TThresholdTable table;
    const CTndVariant value = ParseJson(std::string("{\"v\": ") + c.value + "}");
    View::ParseThresholdTable(TndRecord::Member(value, "v"), table);
    EXPECT_EQ(table, c.pairs);
  }
  const View::TThresholdTable table = {{0, 1.0f}, {3, 2.0f}, {6, 3.0f}};
  EXPECT_FLOAT_EQ(View::LookUp(table, 0), 1.0f);
  EXPECT_FLOAT_EQ(View::LookUp(table, 5), 2.0f);
  EXPECT_FLOAT_EQ(View::LookUp(table, 9), 3.0f);
  EXPECT_FLOAT_EQ(View::LookUp({{2, 1.0f}}, 1), 0.0f);
  EXPECT_FLOAT_EQ(View::LookUp({}, 1), 0.0f);
}

// A market the filter marks non-monetary shows the other header and no
// multipliers or prizes; the info popup says so.
TEST_F(LoyaltyViewTest, ANonMonetaryMarketHidesMultipliersAndPrizes) {
  ASSERT_NO_FATAL_FAILURE(MakeView(R"({"pageContainerDefPrefix": "loyaltyView",
                                       "filterNonMonetaryMarkets": [{"available": false}]})"));
  ASSERT_TRUE(m_view->Show(true));
  Advance(0);
  EXPECT_FALSE(m_view->IsMonetary());
  EXPECT_FALSE(Visible("TextHeader"));
  EXPECT_TRUE(Visible("TextHeaderNonMonetary"));
  EXPECT_FALSE(Visible("ContainerMonetaryBottom"));
  for (size_t i = 0; i < 4; ++i)
    EXPECT_FALSE(Visible(("LevelItemContainer" + std::to_string(i) + "MultiplierContainer").c_str())) << i;
  EXPECT_EQ(Tap(Object("ButtonInfo"), libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER), 0);
  EXPECT_TRUE(Visible("InfoPopup"));
  EXPECT_EQ(Text("InfoPopupText"), "Play to collect points and climb the loyalty levels.");
  EXPECT_EQ(Tap(Object("ButtonInfo"), platform::kMsgLeftButtonDown), -1);
  EXPECT_TRUE(Visible("InfoPopup")) << "a press on the button itself keeps it";
  EXPECT_EQ(Tap(Object("TextTotalPoints"), platform::kMsgLeftButtonDown), -1);
  EXPECT_FALSE(Visible("InfoPopup")) << "a press elsewhere hides it";
}

// Levels of other step counts close to other widths: the other delimiters
// follow in the switch, and a turn in the widths phase leaves none of their
// tweens running over the reset scale.
TEST_F(LoyaltyViewTest, TheOtherDelimitersFollowTheClosedWidthAndStopAtATurn) {
  const CTndVariant widths = ParseJson(R"({"v": [[0, 60], [4, 40]]})");
  Tag("loyaltyViewLevelScalaContainer").SetKey("scalaWidthClosedLevels", TndRecord::Member(widths, "v"));
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ASSERT_EQ(TapLevel(2), 0);
  Advance(200);
  Advance(250);
  EXPECT_EQ(Width(m_view->GetDelimiter(0)), 50) << "half way from 60 to the five-step level's 40";
  EXPECT_EQ(Width(m_view->GetDelimiter(3)), 0) << "the last delimiter stays closed";
  m_view->SetOrientation(2);
  EXPECT_FALSE(m_view->IsSwitching());
  EXPECT_EQ(Width(m_view->GetDelimiter(0)), 60) << "the reset scale";
  Advance(500);
  EXPECT_EQ(Width(m_view->GetDelimiter(0)), 60) << "no tween left running";
  Advance(500);
  EXPECT_EQ(Width(m_view->GetDelimiter(0)), 60);
}

}  // namespace
