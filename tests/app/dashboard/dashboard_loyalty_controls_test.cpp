#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_control_loyalty.h"
#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "platform/gpu/png_writer.h"
#include "tests/support/temp_dir.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "libvint/display/text_field.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"

namespace dashboardviewtest {
namespace {

// The loyalty interface over a snapshot the test sets.
class CLoyaltyData : public IDashboardWidgetProviderLoyalty {
 public:
  int32_t GetLevel() override { return snapshot.level; }
  float GetPointMultiplier() override { return snapshot.pointMultiplier; }
  int64_t GetLevelStartPoints() override { return snapshot.levelStartPoints; }
  int32_t GetNextLevel() override { return snapshot.nextLevel; }
  float GetNextLevelPointMultiplier() override { return snapshot.nextLevelPointMultiplier; }
  int64_t GetNextLevelPoints() override { return snapshot.nextLevelPoints; }
  float GetLevelProgress() override { return snapshot.levelProgress; }
  int64_t GetPoints() override { return snapshot.points; }
  bool GetCurrentStep(int64_t& missing, TTndString<char>& prizes) override {
    missing = snapshot.pointsToNextStep;
    prizes = snapshot.currentStepPrizes;
    return true;
  }
  bool GetSteps(std::vector<SDashboardLoyaltyStep>& out) override { return out = snapshot.steps, true; }
  SDashboardLoyaltySnapshot GetSnapshot() override { return snapshot; }
  SDashboardLoyaltySnapshot snapshot;
};

std::string FilledText(const std::string& name, const std::string& extra = "") {
  return R"({"type": "text", "name": ")" + name + R"(", "font_size": 12, "text": "x")" + extra + "}";
}
std::string Box(const std::string& name, const std::string& extra = "") {
  return R"({"type": "framelayout", "name": ")" + name + R"(", "layout_width": 10, "layout_height": 10)" + extra + "}";
}

class DashboardLoyaltyControlsTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    std::string steps;
    for (int n = 0; n < 3; ++n) {
      steps += ", " + Box("cardStepPrizeContainer" + std::to_string(n),
                          R"(, "children": [{"type": "framelayout"}, {"type": "image"}, {"type": "framelayout"}])");
    }
    m_definitions.SetKey(
        "cardLandscape",
        ParseJson(Frame(
            "card", R"(, "children": [)" + Box("cardContainerProgress") + ", " + Box("cardCurrentProgressBar") + ", " +
                        FilledText("cardTextCurrentLevelPoints") + ", " + FilledText("cardTextNextLevelPoints") + ", " +
                        FilledText("cardTextCurrentPointsValue", R"(, "tag": {"predefinedMoveAreaWidth": 0.5})") +
                        ", " + Box("cardContainerCurrentPointsProgressIndicator") + ", " +
                        Box("cardCurrentPointsProgressIndicator") + ", " + FilledText("cardTextPointsToNextLevelInfo") +
                        ", " + FilledText("cardTextPointsToNextLevelInfoPrizes") + steps + "]")));
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    m_data.snapshot.level = 2;
    m_data.snapshot.nextLevel = 3;
    m_data.snapshot.points = 500;
    m_data.snapshot.steps = {{100, 1, "a", 0.1f}, {500, 3, "b", 0.5f}};
  }
  CDashboardWidgetControlLoyalty* Card() {
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 15, 1,
                             R"({"pageContainerDefPrefix": "card", "stepPrizeItemChildrenPatterns":
                                 {"landscape": {"progressBackground": "0", "imagePrize": "1",
                                                "indicatorPrizeCompleted": "2"}}})");
    provider->interfaces = {
        {kDashboardWidgetProviderLoyaltyInterfaceId, static_cast<IDashboardWidgetProviderLoyalty*>(&m_data)}};
    m_helper.winners = {{1, provider.get()}};
    Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
    return dynamic_cast<CDashboardWidgetControlLoyalty*>(m_view->GetTileControl(1));
  }
  libvint::CDisplayObject* Part(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByNameUnder(name.c_str(), m_view->GetTileControl(1)->GetRootObject().get()));
  }
  libvint::CDisplayObject* StepChild(int row, int child) {
    libvint::CDisplayObject* container = Part("cardStepPrizeContainer" + std::to_string(row));
    return container != nullptr ? dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(child).get()) : nullptr;
  }

  CLoyaltyData m_data;
};

TEST_F(DashboardLoyaltyControlsTest, TheCardShowsTheNextLevelOnlyBelowIt) {
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Part("cardTextNextLevelPoints")->IsVisible());
  EXPECT_EQ(Part("cardContainerProgress")->GetLayoutParams()->m_rightMarginValue, 0.0f)
      << "no level badge: no width is reserved";
  m_data.snapshot.nextLevel = 0;
  Card();
  EXPECT_FALSE(Part("cardTextNextLevelPoints")->IsVisible()) << "the top level";
}

TEST_F(DashboardLoyaltyControlsTest, StepsAreCompletedOnlyBelowThePlayersPoints) {
  // The prize pictures exist, so an image takes the name it is given.
  CTempDir files;
  const std::string file = files.Path() + "/prize.png";
  ASSERT_TRUE(platform::gpu::WritePngFile(file, platform::gpu::SRgbaImage{2, 2, std::vector<uint8_t>(16, 255)}));
  CTndVariant records;
  records.SetVector({});
  for (const char* id : {"newloyalty/loyaltyIconPrize0", "newloyalty/loyaltyIconPrize2"})
    records.PushBack(Texture(id, file));
  tndpokerlib::CCachedAssetsLoadingHelper loader;
  loader.SetOwner(&m_stage->GetStageObject(), m_stage);
  loader.SetTextures(records);
  ASSERT_TRUE(loader.Start());
  ASSERT_TRUE(PassUntil([&] { return Assets()->GetTexture("newloyalty/loyaltyIconPrize2") != nullptr; }));
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(StepChild(0, 2)->IsVisible()) << "100 points below 500";
  EXPECT_FALSE(StepChild(1, 2)->IsVisible()) << "500 points equal to the player's are not completed";
  EXPECT_FALSE(Part("cardStepPrizeContainer2")->IsVisible()) << "a row without a step";
  EXPECT_EQ(Part("cardStepPrizeContainer1")->GetLayoutParams()->m_leftMarginValue, 0.5f);
  auto* prize = dynamic_cast<libvint::CImage*>(StepChild(1, 1));
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->GetTextureName(), "newloyalty/loyaltyIconPrize2") << "prize value 3";
}

TEST_F(DashboardLoyaltyControlsTest, TheProgressAndItsMarkerFollowTheLevelProgress) {
  struct SCase {
    const char* name;
    float progress;
    float bar;
  };
  const SCase cases[] = {
      {"none", 0.0f, 0.0f},
      {"half", 0.5f, 0.5f},
      {"all", 1.0f, 1.0f},
      {"not a number counts as none", std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {"beyond the end is the end", 3.0f, 1.0f},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.snapshot.levelProgress = test.progress;
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Part("cardCurrentProgressBar")->GetLayoutParams()->m_widthFraction, test.bar);
    EXPECT_EQ(Part("cardCurrentPointsProgressIndicator")->GetLayoutParams()->m_leftMarginValue, test.bar);
    auto* marker = dynamic_cast<libvint::CTextField*>(Part("cardTextCurrentPointsValue"));
    // The test's stage may have no width yet: the marker then keeps its place.
    float expected = 0.0f;
    TndDashboardMarkerLeft(marker->GetMeasuredWidth(), m_stage->GetStageSize().width, 0.5f, test.bar, expected);
    EXPECT_FLOAT_EQ(marker->GetLayoutParams()->m_leftMarginValue, expected);
    EXPECT_FALSE(std::isnan(marker->GetLayoutParams()->m_leftMarginValue));
  }
}

TEST_F(DashboardLoyaltyControlsTest, TheGameLabShowsTheLevelsItHas) {
  m_definitions.SetKey(
      "labLandscape",
      ParseJson(Frame("lab", R"(, "children": [)" + FilledText("labTextCurrentLoyaltyLevel") + ", " +
                                 FilledText("labTextCurrentProgressLevel") + ", " +
                                 FilledText("labTextNextProgressLevel") + ", " + Box("labProgressToNextLevel") + "]")));
  struct SCase {
    int32_t level;
    int32_t next;
    bool levelShown;
    bool nextShown;
  };
  const SCase cases[] = {{0, 3, false, false}, {2, 3, true, true}, {5, 0, true, false}};
  const TTndString<char> pattern =
      libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->GetText("common.text.levelAbrrevWithNumber", true);
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.level);
    m_data.snapshot.level = test.level;
    m_data.snapshot.nextLevel = test.next;
    m_data.snapshot.levelProgress = 0.25f;
    auto provider =
        Provider(static_cast<int32_t>(m_providers.size()) + 1, 14, 1, R"({"pageContainerDefPrefix": "lab"})");
    provider->interfaces = {
        {kDashboardWidgetProviderLoyaltyInterfaceId, static_cast<IDashboardWidgetProviderLoyalty*>(&m_data)}};
    m_helper.winners = {{1, provider.get()}};
    Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
    ASSERT_NE(m_view->GetTileControl(1), nullptr);
    auto* current = dynamic_cast<libvint::CTextField*>(Part("labTextCurrentLoyaltyLevel"));
    EXPECT_EQ(current->IsVisible(), test.levelShown);
    EXPECT_EQ(Part("labTextCurrentProgressLevel")->IsVisible(), test.levelShown);
    EXPECT_EQ(Part("labTextNextProgressLevel")->IsVisible(), test.nextShown);
    if (test.levelShown) {
      EXPECT_EQ(current->GetText(), TTndString<char>::FormatIndexedArgs(
                                        pattern.c_str(), TTndString<char>::Format("%d", test.level).c_str()));
    }
    EXPECT_EQ(Part("labProgressToNextLevel")->GetLayoutParams()->m_widthFraction, 0.25f) << "set in every case";
  }
}

TEST(DashboardMarkerTest, TheMarkerStaysInsideItsAreaAndAStageWithoutWidthLeavesIt) {
  struct SCase {
    int32_t measured;
    int32_t stage;
    float progress;
    bool placed;
    float left;
  };
  // A 100 px text on a 1000 px stage: half its width is 0.05 of the stage.
  const SCase cases[] = {
      {100, 1000, 0.0f, true, 0.0f},  // the half width exceeds the position
      {100, 1000, 0.5f, true, 0.2f},  // centred: 0.25 - 0.05
      {100, 1000, 1.0f, true, 0.4f},  // kept inside: 0.5 - 2 x 0.05
      {101, 1000, 0.5f, true, 0.2f},  // the half width in whole pixels
      {100, 0, 0.5f, false, -1.0f},   // no width: nothing to centre on
      {100, -5, 0.5f, false, -1.0f},
  };
  for (const SCase& test : cases) {
    float left = -1.0f;
    EXPECT_EQ(TndDashboardMarkerLeft(test.measured, test.stage, 0.5f, test.progress, left), test.placed);
    EXPECT_NEAR(left, test.left, 1e-6f) << test.measured << " " << test.stage << " " << test.progress;
  }
}

}  // namespace
}  // namespace dashboardviewtest
