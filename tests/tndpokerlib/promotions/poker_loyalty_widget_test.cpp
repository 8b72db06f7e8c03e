#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promotions/named_object.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"

namespace tndpokerlib::testing {
namespace {

// The loyalty table as the widget reads it; the message thread and the test
// thread only meet through the widget's calls, made from the test thread.
class CFakeLoyaltyTable : public ITndPokerDBLoyaltyFrTable {
 public:
  bool IsEnabled() override { return enabled; }
  int32_t GetLoyaltyLevel() override { return level; }
  int32_t GetLoyaltyLevelRetained() override { return retained; }
  bool GetData(CTndVariant& out) override {
    if (!enabled) return false;
    out = data;
    return true;
  }
  void Refresh(bool) override {}

  bool enabled = true;
  int32_t level = 0;
  int32_t retained = 0;
  CTndVariant data;
};

template <class T>
std::shared_ptr<T> NamedAs(const std::string& name) {
  auto object = std::make_shared<T>();
  object->SetName(name.c_str());
  return object;
}

CTndVariant Record(double points, int32_t level, const std::vector<double>& thresholds, double multiplier = 0) {
  std::string levels;
  for (double threshold : thresholds)
    levels += (levels.empty() ? "" : ",") + std::string(R"({"levelUpPoints": )") + std::to_string(threshold) + "}";
  std::string text = R"({"points": )" + std::to_string(points) + R"(, "loyaltyLevel": )" + std::to_string(level) +
                     R"(, "rewards": {"loyaltyLevels": [)" + levels + "]}";
  if (multiplier != 0) text += R"(, "pointsValueMultiplier": )" + std::to_string(multiplier);
  return ParseJson(text + "}");
}

TEST(LoyaltyProgressTest, ProgressTowardsTheNextLevel) {
  struct SCase {
    const char* what;
    CTndVariant record;
    float progress;
  };
  const SCase cases[] = {
      {"level 1, first threshold", Record(150, 1, {600, 1500}), 0.25f},
      {"level 2, between the thresholds", Record(1050, 2, {600, 1500}), 0.5f},
      {"a multiplier scales points and thresholds", Record(150, 1, {600, 1500}, 2), 0.25f},
      {"the top level has no positive threshold", Record(5000, 3, {600, 1500, 0}), 0.0f},
      {"level 0 has no entry", Record(150, 0, {600, 1500}), 0.0f},
      {"a level past the list", Record(150, 4, {600, 1500}), 0.0f},
      {"equal thresholds, reached", Record(700, 2, {600, 600}), 1.0f},
      {"equal thresholds, not reached", Record(500, 2, {600, 600}), 0.0f},
      {"points beyond the target", Record(2000, 1, {600}), 1.0f},
      {"points in the int64 range beyond int32", Record(6e9, 1, {1e10}), 0.6f},
  };
  for (const SCase& c : cases) {
    float progress = -1;
    ASSERT_TRUE(CTndPokerLoyaltyWidgetCtrl::ProgressOf(c.record, progress)) << c.what;
    EXPECT_FLOAT_EQ(progress, c.progress) << c.what;
  }
  float untouched = -1;
  EXPECT_FALSE(CTndPokerLoyaltyWidgetCtrl::ProgressOf(ParseJson(R"({"points": 5, "loyaltyLevel": 1})"), untouched));
  EXPECT_FALSE(CTndPokerLoyaltyWidgetCtrl::ProgressOf(ParseJson(R"({"rewards": {}})"), untouched));
}

// A badge "loyaltyTableWidget" with every part on a headless engine's main
// stage (and a copy on a second stage), driven by a fake loyalty table.
class LoyaltyWidgetTest : public nativetest::CNativeEngineTest {
 protected:
  struct SBadge {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CImage> background;
    std::shared_ptr<libvint::CDisplayObject> progressContainer;
    std::shared_ptr<CCircleProgressBar> bar;
    std::shared_ptr<libvint::CTextField> level;
    std::shared_ptr<libvint::CDisplayObject> multiplierContainer;
    std::shared_ptr<libvint::CImage> multiplierImage;
    std::shared_ptr<libvint::CTextField> multiplierText;
    std::shared_ptr<libvint::CDisplayObject> cover;
  };

  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_stage = m_window->GetMainStage();
    m_other = m_window->CreateStage();
    m_window->AddMessageCallback(m_messages);
    m_table.data = Record(150, 1, {600, 1500});
    m_table.level = 1;
    libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
    ASSERT_NE(texts, nullptr);
    texts->AddTexts(ParseJson(R"({"common": {"text": {"levelAbrrevWithNumber": "LVL {0}"}}})"), "");
  }
  void TearDown() override {
    m_widget.reset();
    nativetest::CNativeEngineTest::TearDown();
  }
  SBadge Build(libvint::IStage* stage, const std::string& tag = "{}") {
    const std::string name = "loyaltyTableWidget";
    SBadge badge{Named(name),
                 NamedAs<libvint::CImage>(name + "WidgetBackground"),
                 Named(name + "ProgressContainer"),
                 NamedAs<CCircleProgressBar>(name + "ProgressBar"),
                 NamedAs<libvint::CTextField>(name + "TextLoyaltyLevel"),
                 Named(name + "MultiplierContainer"),
                 NamedAs<libvint::CImage>(name + "ImageMultiplier"),
                 NamedAs<libvint::CTextField>(name + "TextMultiplierValue"),
                 Named(name + "ImageDisabledCover")};
    badge.root->GetTag() = ParseJson(tag);
    badge.root->AddChild(badge.background);
    badge.root->AddChild(badge.progressContainer);
    badge.progressContainer->AddChild(badge.bar);
    badge.root->AddChild(badge.level);
    badge.root->AddChild(badge.multiplierContainer);
    badge.multiplierContainer->AddChild(badge.multiplierImage);
    badge.multiplierContainer->AddChild(badge.multiplierText);
    badge.cover->SetVisible(false);
    badge.root->AddChild(badge.cover);
    auto& root = dynamic_cast<libvint::CDisplayObject&>(stage->GetStageObject());
    root.Lock();
    root.AddChild(badge.root);
    root.Unlock();
    return badge;
  }
  void Make(const SBadge& badge, const std::string& definitions = "{}") {
    m_widget = std::make_shared<CTndPokerLoyaltyWidgetCtrl>(&m_table);
    ASSERT_TRUE(m_widget->Create(badge.root, ParseJson(definitions)));
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  libvint::IStage* m_other = nullptr;
  CFakeLoyaltyTable m_table;
  std::shared_ptr<libvint_test::CMessageRecorder> m_messages = std::make_shared<libvint_test::CMessageRecorder>();
  std::shared_ptr<CTndPokerLoyaltyWidgetCtrl> m_widget;
};

TEST_F(LoyaltyWidgetTest, MultiplierShowsTruncatedTenthsAndHidesAtZero) {
  SBadge badge = Build(m_stage, R"({"showMultiplier": true})");
  Make(badge);
  struct SCase {
    float value;
    const char* text;
    bool hideZero;
    bool visible;
  };
  const SCase cases[] = {
      {1.5f, "1.5", true, true}, {2.0f, "2", true, true},  {1.25f, "1.2", true, true},
      {-3.0f, "0", true, false}, {0.0f, "0", false, true}, {10.0f, "10", false, true},
  };
  for (const SCase& c : cases) {
    m_widget->SetHideZeroMultiplier(c.hideZero);
    m_widget->SetMultiplierValue(c.value);
    EXPECT_EQ(badge.multiplierText->GetText(), c.text) << c.value;
    EXPECT_EQ(badge.multiplierContainer->IsVisible(), c.visible) << c.value;
  }
  EXPECT_EQ(m_widget->GetMultiplierTenths(), 100);
  m_widget->SetMultiplierValue(-1.0f);
  EXPECT_EQ(m_widget->GetMultiplierTenths(), 0) << "a negative multiplier is stored as 0";
}

TEST_F(LoyaltyWidgetTest, ShowFollowsTheTableAndTheTagsAutomaticFlags) {
  SBadge badge = Build(m_stage, R"({"showProgress": true, "automaticLevelUpdate": true,
      "automaticProgressUpdate": true})");
  badge.root->SetVisible(false);
  m_table.enabled = false;
  Make(badge);
  EXPECT_FALSE(m_widget->Show(true)) << "the table is not ready";
  EXPECT_FALSE(badge.root->IsVisible());
  m_table.enabled = true;
  ASSERT_TRUE(m_widget->Show(true));
  EXPECT_TRUE(badge.root->IsVisible());
  EXPECT_EQ(m_widget->GetLoyaltyLevel(), 1);
  EXPECT_FLOAT_EQ(badge.bar->GetRatio(), 0.25f);
  EXPECT_TRUE(badge.progressContainer->IsVisible());

  m_table.level = 2;
  m_table.data = Record(1050, 2, {600, 1500});
  EXPECT_EQ(m_widget->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(m_widget->GetLoyaltyLevel(), 2);
  EXPECT_FLOAT_EQ(badge.bar->GetRatio(), 0.5f);
  m_table.data = Record(1500, 3, {600, 1500, 0});
  m_widget->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED, CTndVariant());
  EXPECT_FLOAT_EQ(badge.bar->GetRatio(), 0.0f) << "the top level shows an empty bar";

  m_widget->SetProgress(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(m_widget->GetProgress(), 0.0f) << "NaN is refused";
  m_widget->SetProgress(7.0f);
  EXPECT_FLOAT_EQ(m_widget->GetProgress(), 1.0f);
}

TEST_F(LoyaltyWidgetTest, The2026VariantShowsTheRetainedLevelAndItsColour) {
  SBadge badge = Build(m_stage, R"({"showMultiplier": true, "showProgress": true, "automaticLevelUpdate": true,
      "automaticProgressUpdate": true})");
  m_table.level = 2;
  m_table.retained = 4;
  m_table.data = Record(1050, 2, {600, 1500, 3000, 6000});
  Make(badge, R"({"loyalty2026Variables": {"iconWidgetTexturePrefix": "loyalty/level",
      "colorsLoyaltyWidget": [4278190335, "4278255360", "oops", 4294901760]}})");
  EXPECT_TRUE(m_widget->IsLoyalty2026());
  badge.root->SetVisible(false);
  m_widget->Show(false);
  ASSERT_TRUE(m_widget->Show(true));
  EXPECT_EQ(m_widget->GetLoyaltyLevel(), 4) << "the retained level is higher";
  EXPECT_FLOAT_EQ(badge.bar->GetRatio(), 0.5f) << "the progress is still that of level 2";
  m_widget->SetMultiplierValue(1.5f);
  EXPECT_EQ(badge.multiplierImage->GetColor(), 0xFFFF0000u) << "level 4's colour";
  m_widget->SetLevel(5);
  m_widget->SetMultiplierValue(2.0f);
  EXPECT_EQ(badge.multiplierImage->GetColor(), 0xFFFF0000u) << "a level past the colours leaves it";
  m_widget->SetLevel(3);
  m_widget->SetMultiplierValue(2.5f);
  EXPECT_EQ(badge.multiplierImage->GetColor(), 0xFFFFFFFFu) << "an unreadable colour is white, never a throw";
  m_widget->SetLevel(0);
  m_widget->SetMultiplierValue(3.0f);
  EXPECT_EQ(badge.multiplierImage->GetColor(), 0xFFFFFFFFu);
}

TEST_F(LoyaltyWidgetTest, ZNumbersImagesAndTextsDepthFirst) {
  SBadge badge = Build(m_stage);
  Make(badge);
  m_widget->SetZ(10);
  EXPECT_EQ(badge.background->GetZ(), 10);
  EXPECT_EQ(badge.bar->GetZ(), 11) << "the bar is an image too";
  EXPECT_EQ(badge.level->GetZ(), 12);
  EXPECT_EQ(badge.multiplierImage->GetZ(), 13);
  EXPECT_EQ(badge.multiplierText->GetZ(), 14);
  EXPECT_EQ(badge.progressContainer->GetZ(), 0) << "containers keep theirs";
  m_widget->SetZOrderBase(0);
  for (libvint::CDisplayObject* object :
       std::vector<libvint::CDisplayObject*>{badge.background.get(), badge.level.get(), badge.multiplierText.get()})
    EXPECT_EQ(object->GetZ(), 0);
  m_widget->SetDepthTest(true);
  EXPECT_TRUE(badge.multiplierText->IsDepthTest());
  EXPECT_FALSE(badge.cover->IsDepthTest());
}

TEST_F(LoyaltyWidgetTest, AClickOnTheBadgePostsTheLoyaltyBriefWithTheClickData) {
  SBadge badge = Build(m_stage);
  Make(badge);
  ASSERT_TRUE(m_widget->IsShown());
  m_widget->SetClickData(ParseJson(R"({"from": "table"})"));
  EXPECT_EQ(m_widget->OnMessage(badge.level.get(), platform::kMsgLeftButtonUp, CTndVariant()), -1);
  EXPECT_EQ(m_widget->OnMessage(badge.root.get(), platform::kMsgLeftButtonDown, CTndVariant()), -1);
  EXPECT_EQ(m_widget->OnMessage(badge.root.get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  bool found = false;
  for (size_t seen = 0; !found && m_messages->WaitFor(seen + 1); ++seen) {
    const auto messages = m_messages->Messages();
    if (messages[seen].id != VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO) continue;
    found = true;
    EXPECT_EQ(TndRecord::Text(TndRecord::Member(messages[seen].data, "from")), "table");
  }
  EXPECT_TRUE(found);
}

TEST_F(LoyaltyWidgetTest, ALayoutChangeMovesTheBadgeWithItsStateAndRetriesAMissingRoot) {
  SBadge badge = Build(m_stage, R"({"showProgress": true, "showMultiplier": true, "setMultiplierValue": 1.5,
      "setLoyaltyLevel": "3"})");
  Make(badge);
  EXPECT_EQ(m_widget->GetLoyaltyLevel(), 3);
  m_widget->SetEnabled(false);
  EXPECT_TRUE(badge.cover->IsVisible());
  EXPECT_FALSE(badge.root->IsTouchable());
  m_widget->SetProgress(0.75f);
  m_widget->SetOrientation(2);
  EXPECT_FALSE(badge.root->IsVisible());
  m_widget->Resize(2, m_other);
  EXPECT_EQ(m_widget->GetRootObject(), nullptr) << "no badge on the other stage yet";
  SBadge other = Build(m_other);
  other.root->SetVisible(false);
  m_widget->Resize(2, m_other);
  ASSERT_EQ(m_widget->GetRootObject().get(), other.root.get());
  EXPECT_TRUE(other.root->IsVisible());
  EXPECT_TRUE(other.cover->IsVisible());
  EXPECT_FALSE(other.root->IsTouchable());
  EXPECT_FLOAT_EQ(other.bar->GetRatio(), 0.75f);
  EXPECT_EQ(other.multiplierText->GetText(), "1.5");
  EXPECT_EQ(other.level->GetText(), "LVL 3");
}

}  // namespace
}  // namespace tndpokerlib::testing
