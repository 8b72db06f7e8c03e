#include "tndpokerlib/table/formats/lumora20_progress_to_level_up_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/table/formats/lumora20_views_fixture.h"
#include "tndpokerlib/table/formats/ilumora20_progress_to_level_up_view.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CLumora20ProgressToLevelUpView;

constexpr int32_t kWidth = 360;
constexpr int32_t kHeight = 72;
// The asset set's level colours, level 1 first.
constexpr uint32_t kLevelColors[] = {0xFF4CAF50, 0xFF03A9F4, 0xFF9C27B0, 0xFFFF9800, 0xFFF44336};

class CLevelViewTest : public fastcashtest::CLumora20ViewsTest {
 protected:
  void SetUp() override {
    fastcashtest::CLumora20ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = PlaceRecord("stageUILayoutLandscape", "lumora20ProgressToLevelUpView", kWidth, kHeight);
    ASSERT_TRUE(m_root);
    ASSERT_TRUE(m_factories.fastCashLevelUpView);
    m_view = std::dynamic_pointer_cast<CLumora20ProgressToLevelUpView>(m_factories.fastCashLevelUpView(m_table));
    ASSERT_TRUE(m_view);
    ASSERT_TRUE(m_view->Create(m_root, m_definitions));
  }
  void TearDown() override {
    m_view.reset();
    fastcashtest::CLumora20ViewsTest::TearDown();
  }
  libvint::CDisplayObject* Part(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_framedStage->FindObjectByName(("lumora20ProgressToLevelUpView" + suffix).c_str()));
  }
  float Clip(const std::string& suffix) {
    CTndVariant value;
    return Part(suffix)->GetProperty("clipAreaRight", value) ? value.ToFloat() : -1.0f;
  }
  uint32_t Avatar(const std::string& suffix) { return AvatarOf(Part(suffix)); }
  bool Visible(const std::string& suffix) { return Part(suffix)->IsVisible(); }
  // A "lumora20" message as the table hands it over, then shown.
  void Server(const char* command, const std::string& payload) {
    m_view->Update(ParseJson(payload), command);
    m_view->Show(true);
  }
  void Xp(int32_t level, int32_t count, int32_t points = 10) {
    Server("xp", "{\"level\": " + std::to_string(level) + ", \"count\": " + std::to_string(count) +
                     ", \"levelUp\": " + std::to_string(points) + "}");
  }
  // The hero in seat 2 with 3000 behind and 500 in front.
  void SeatTheHero() {
    ASSERT_TRUE(m_table.Apply(
        R"({"tags":["deal"],"payLoad":{"instance":"inst","hid":12,"p":["inst",2,0],"c":["a|b|hero|||",)"
        R"([1,1,1,0,0,0],[1000,1000,3000,0,0,0],[0,0,500,0,0,0],[],"","","",0,11,0,0,0,0,[0,0,0,0,0,0],100,)"
        R"([0,0,0,0,0,0],50]}})"));
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CLumora20ProgressToLevelUpView> m_view;
};

TEST_F(CLevelViewTest, OnlyLevelDataShowTheViewAndTheFirstSetsTheBarAtOnce) {
  Server("topstack", R"({"has_sensei": false, "topstack": 100})");
  Server("senseiupdate", R"({"sensei": false})");
  EXPECT_FALSE(m_view->IsShown()) << "no level data yet";
  EXPECT_FALSE(m_root->IsVisible());
  Server("level", R"({"level": 3})");
  EXPECT_FALSE(m_view->IsShown()) << "another command is ignored";
  Xp(2, 3);
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_FALSE(m_view->IsFilling()) << "the first data set the bar without animation";
  EXPECT_FLOAT_EQ(Clip("ContainerLevelProgressFill"), 0.7f);
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 5002u) << "the next level's avatar";
  EXPECT_EQ(Avatar("AvatarSensei"), 5009u);
  EXPECT_TRUE(Visible("ContainerLevelProgressBars"));
  EXPECT_FALSE(Visible("ContainerMasteredLumora"));
  EXPECT_FALSE(Visible("ContainerSenseiData")) << "no sensei at the table";
}

TEST_F(CLevelViewTest, APointMoreFillsInATenthOfTheBarTimeAndALevelChangeFillsTheBarFirst) {
  Xp(2, 3);
  Xp(2, 4);
  ASSERT_TRUE(m_view->IsFilling());
  EXPECT_FLOAT_EQ(Clip("ContainerLevelProgressFill"), 0.7f);
  Advance(50);
  EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.65f, 1e-4) << "linear, 1000 / 10 ms";
  Advance(50);
  EXPECT_FALSE(m_view->IsFilling());
  EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.6f, 1e-6);
  EXPECT_EQ(m_view->GetCurrentCount(), 4);

  Xp(2, 9);
  Advance(100);
  Xp(3, 0);
  ASSERT_TRUE(m_view->IsFilling());
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 5002u) << "level 3's avatar shows only once the bar is full";
  Advance(50);
  EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.05f, 1e-4) << "towards a full bar";
  Advance(50);
  EXPECT_FALSE(m_view->IsFilling());
  EXPECT_FLOAT_EQ(Clip("ContainerLevelProgressFill"), 1.0f) << "then level 3's empty bar";
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 5003u);
  EXPECT_EQ(m_view->GetCurrentLevel(), 3);

  m_view->Show(false);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 0u) << "the pictures are let go";
  Xp(3, 0);
  EXPECT_FALSE(m_view->IsFilling()) << "hiding kept the reached level: no replay";
  EXPECT_FLOAT_EQ(Clip("ContainerLevelProgressFill"), 1.0f);
}

TEST_F(CLevelViewTest, TheTopLevelIsMasteredAndBadLevelsStayInsideTheColours) {
  Xp(4, 9);
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 5004u) << "level 4 shows the way to level 5";
  Xp(5, 0);
  ASSERT_TRUE(m_view->IsFilling()) << "the bar fills before the mastered state";
  EXPECT_TRUE(Visible("ContainerLevelProgressBars"));
  Advance(100);
  EXPECT_FALSE(Visible("ContainerLevelProgressBars"));
  EXPECT_TRUE(Visible("ContainerMasteredLumora"));
  EXPECT_EQ(Avatar("AvatarLevelProgress"), 5004u) << "the top level's own avatar";
  Xp(5, 3);
  EXPECT_FALSE(m_view->IsFilling()) << "at the top level nothing animates";
  // Levels outside 1..5 and a quota of 0 read no colour outside the list and divide by nothing.
  const struct {
    int32_t level;
    int32_t count;
    int32_t points;
    uint32_t avatar;
  } cases[] = {{0, 3, 10, 5001}, {-7, 0, 10, 5001}, {2, 5, 0, 5002}, {99, 1, 10, 5004}};
  for (const auto& c : cases) {
    Xp(c.level, c.count, c.points);
    Advance(200);
    EXPECT_FALSE(m_view->IsFilling()) << c.level;
    EXPECT_EQ(Avatar("AvatarLevelProgress"), c.avatar) << c.level;
  }
  Xp(2, 5, 0);
  EXPECT_FLOAT_EQ(Clip("ContainerLevelProgressFill"), 1.0f) << "no quota: an empty bar at once";
}

TEST_F(CLevelViewTest, TheSenseiBarMeasuresTheHeroAgainstTheTopStack) {
  SeatTheHero();
  Xp(2, 3);
  Server("topstack", R"({"has_sensei": true, "topstack": 7000})");
  EXPECT_TRUE(Visible("ContainerSenseiData"));
  EXPECT_FLOAT_EQ(Clip("ContainerSenseiProgressFill"), 0.5f) << "3000 + 500 of 7000";
  CTndVariant margin;
  ASSERT_TRUE(Part("ContainerSenseiMovingItem")->GetProperty("layout_marginLeft", margin));
  EXPECT_EQ(margin.ToInt32(), 120 - 8) << "half of the 240 bar, from the marker's own margin";
  EXPECT_TRUE(Visible("ContainerSenseiProgressObjects"));
  EXPECT_FALSE(Visible("ContainerYouAreSensei"));
  EXPECT_FALSE(Visible("AvatarLevelProgress")) << "the sensei row shows the hero's level instead";

  Server("senseiupdate", R"({"sensei": true})");
  EXPECT_TRUE(Visible("ContainerYouAreSensei"));
  EXPECT_FALSE(Visible("ContainerSenseiProgressObjects"));
  EXPECT_FLOAT_EQ(Clip("ContainerSenseiProgressFill"), 0.0f) << "a full sensei bar";
  EXPECT_TRUE(Visible("AvatarLevelProgress"));

  Server("senseiupdate", R"({"sensei": false})");
  Server("topstack", R"({"has_sensei": true, "topstack": 0})");
  EXPECT_FLOAT_EQ(Clip("ContainerSenseiProgressFill"), 1.0f) << "no top stack: empty";
  ASSERT_TRUE(Part("ContainerSenseiMovingItem")->GetProperty("layout_marginLeft", margin));
  EXPECT_EQ(margin.ToInt32(), -8) << "the marker at its start";
  Server("topstack", R"({"has_sensei": false})");
  EXPECT_FALSE(Visible("ContainerSenseiData"));
}

// The sensei row shows for the first time with the message that places
// its marker, before any layout pass has sized the bar (the running table
// lays out at its next frame): the marker still goes by the bar's width.
TEST_F(CLevelViewTest, TheMarkerGoesByTheBarsLayoutWidthBeforeTheBarIsLaidOut) {
  SeatTheHero();
  Xp(2, 3);
  m_framedStage->Lock();
  Part("ContainerSenseiProgressObjects")->SetSize(0, 0);
  m_framedStage->Unlock();
  Server("topstack", R"({"has_sensei": true, "topstack": 14000})");
  CTndVariant margin;
  ASSERT_TRUE(Part("ContainerSenseiMovingItem")->GetProperty("layout_marginLeft", margin));
  EXPECT_EQ(margin.ToInt32(), 60 - 8) << "3500 of 14000: a quarter of the 240 bar";
}

TEST_F(CLevelViewTest, TheBarIsDrawnFromTheLevelsColourToTheNextOnes) {
  SeatTheHero();
  Xp(3, 5);
  Server("topstack", R"({"has_sensei": true, "topstack": 7000})");
  const platform::gpu::SRgbaImage frame = FramedFrame(*m_root, kWidth, kHeight);
  Keep(frame, "lumora20_level_view.png");
  libvint::SRect bounds;
  m_root->GetBounds(nullptr, bounds);
  const int32_t x0 = bounds.left;
  const int32_t y0 = bounds.top;
  // The level bar spans x 60..300 on rows 44..60 of the view; half of it is filled.
  const SPixel left = PixelAt(frame, x0 + 61, y0 + 52);
  const SPixel right = PixelAt(frame, x0 + 179, y0 + 52);
  const uint32_t from = kLevelColors[2];
  const uint32_t to = kLevelColors[3];
  EXPECT_NEAR(left.r, (from >> 16) & 0xFF, 12) << "level 3's colour at the bar's start";
  EXPECT_NEAR(left.g, (from >> 8) & 0xFF, 12);
  EXPECT_NEAR(left.b, from & 0xFF, 12);
  // At the middle of the whole bar the colour is half way to level 4's.
  EXPECT_NEAR(right.r, (((from >> 16) & 0xFF) + ((to >> 16) & 0xFF)) / 2, 16) << "half way to level 4's colour";
  EXPECT_NEAR(right.b, ((from & 0xFF) + (to & 0xFF)) / 2, 16);
  EXPECT_GT(right.r, left.r + 40) << "redder towards level 4";
  const SPixel empty = PixelAt(frame, x0 + 260, y0 + 52);
  EXPECT_LT(empty.r + empty.g + empty.b, 150) << "the clipped half shows the dark track";
  const SPixel sensei = PixelAt(frame, x0 + 80, y0 + 12);
  EXPECT_GT(sensei.r, 200) << "the sensei bar's filled half";
  EXPECT_GT(sensei.g, 150);
  EXPECT_LT(PixelAt(frame, x0 + 250, y0 + 12).r, 100) << "and its empty half";
}

TEST_F(CLevelViewTest, ARotationFinishesTheFillAndTheNewStageShowsTheSameLevel) {
  Xp(2, 3);
  Xp(2, 6);
  ASSERT_TRUE(m_view->IsFilling());
  m_view->SetOrientation(1);
  EXPECT_FALSE(m_view->IsFilling()) << "finished at once";
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_EQ(m_view->GetCurrentCount(), 6);
  m_view->Resize(2, m_framedStage.get());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_NEAR(Clip("ContainerLevelProgressFill"), 0.4f, 1e-6);
  EXPECT_EQ(Avatar("AvatarSensei"), 5009u);
}

// The table closed during a fill: the window destroyed the stage, and the
// tween's end that comes later settles nothing.
TEST_F(CLevelViewTest, AFillEndingAfterTheStageIsDestroyedLeavesTheViewAlone) {
  Xp(2, 3);
  Xp(2, 4);
  ASSERT_TRUE(m_view->IsFilling());
  const std::shared_ptr<libvint::IDisplayObject> avatar =
      m_framedStage->FindObjectByNameShared("lumora20ProgressToLevelUpViewAvatarLevelProgress");
  ASSERT_TRUE(avatar);
  const uint32_t shown = AvatarOf(avatar.get());
  ASSERT_TRUE(DestroyFramedStage());
  Advance(100);
  EXPECT_TRUE(m_view->IsFilling()) << "the fill's end was not applied";
  EXPECT_EQ(m_view->GetCurrentCount(), 3);
  EXPECT_EQ(AvatarOf(avatar.get()), shown);
  // Without a quota the bar would be set at once.
  m_view->Update(ParseJson(R"({"level": 2, "count": 6, "levelUp": 0})"), "xp");
  EXPECT_EQ(m_view->GetCurrentCount(), 3) << "a server command after the stage is gone is let go";
}

TEST_F(CLevelViewTest, CreateAndShowRefuseWhatCannotWork) {
  CLumora20ProgressToLevelUpView view(m_table);
  EXPECT_FALSE(view.Create(nullptr, m_definitions));
  EXPECT_FALSE(view.Create(m_root, CTndVariant())) << "no definitions record";
  const CTndVariant tag = m_root->GetTag();
  m_root->GetTag() = ParseJson(R"({"configurationDefId": "missing"})");
  ASSERT_TRUE(view.Create(m_root, m_definitions)) << "defaults without a configuration";
  m_root->GetTag() = tag;
  view.Update(ParseJson(R"({"level": 1, "count": 1, "levelUp": 10})"), "xp");
  view.Show(true);
  EXPECT_FALSE(view.IsShown()) << "without level colours the view never shows";
  view.Update(ParseJson("[1, 2]"), "xp");
  view.Update(ParseJson(R"("text")"), "topstack");
}

}  // namespace
