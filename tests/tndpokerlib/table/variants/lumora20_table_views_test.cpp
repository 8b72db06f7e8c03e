#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/clock.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/juggler_walks.h"
#include "tests/tndpokerlib/table/variants/lumora20_table_test_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/formats/lumora20_progress_to_level_up_view.h"
#include "tndpokerlib/table/formats/lumora20_table_big_pot_post_flop_scene.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/formats/view_random_seed.h"

namespace tabletest {
namespace {

using tndpokerlib::CLumora20ProgressToLevelUpView;
using tndpokerlib::CLumora20TableBigPotPostFlopScene;

// The fast cash table of the scripted hand with its own level view and
// big-pot scene (the other views recorded), the threshold configured at 30
// big blinds, on a fake monotonic clock that drives the window's juggler.
class Lumora20TableViewsTest : public CFastCashTableTest {
 protected:
  void SetUp() override {
    CFastCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndSetViewRandomSeedForTests(3);
    // The scene's objects are key-frame animations, as the start-up registers them.
    libvint::RegisterKeyFrameAnimationCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    tndpokerlib::STndTableControlFactories own;
    tndpokerlib::TndRegisterSpecialFormatViews(own);
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.fastCashBigPotScene = [this, make = own.fastCashBigPotScene](tndpokerlib::ITndPokerTable& table) {
      auto scene = make(table);
      m_scene = std::dynamic_pointer_cast<CLumora20TableBigPotPostFlopScene>(scene);
      return scene;
    };
    factories.fastCashLevelUpView = [this, make = own.fastCashLevelUpView](tndpokerlib::ITndPokerTable& table) {
      auto view = make(table);
      m_view = std::dynamic_pointer_cast<CLumora20ProgressToLevelUpView>(view);
      return view;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_store.Configure(R"({"lumora20BigPotPostFlopTotalPotValueBBScenarioActivaton": 30})");
  }
  void TearDown() override {
    platform::clock::UseSystemSource();
    m_scene.reset();
    m_view.reset();
    tndpokerlib::TndSetViewRandomSeedForTests(std::nullopt);
    CFastCashTableTest::TearDown();
  }
  size_t Posted(uint32_t id) { return m_recorder->Of(id).size(); }
  // From now on the window's juggler moves only when the test moves the
  // clock; returns once the frame that catches up with the switch has run.
  // The opening's resize pauses the frames for a while of the clock: they
  // have resumed before it stands still.
  void DriveClock(libvint::IJuggler& juggler) {
    ASSERT_TRUE(PassUntilWalked(juggler));
    m_nowNs = platform::clock::MonotonicNs();
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    ASSERT_TRUE(PassUntilWalked(juggler));
  }
  // A frame that read the clock after this call has run the juggler's calls.
  bool PassUntilWalked(libvint::IJuggler& juggler) {
    const std::shared_ptr<tndtest::CJugglerWalks> walks = tndtest::CJugglerWalks::AddTo(juggler);
    return PassUntil([&] { return walks->Count() >= 2; });
  }
  void AdvanceMs(int64_t ms) { m_nowNs += ms * 1'000'000; }
  // Read under the stage's lock, as the scene's delayed calls on the render
  // thread change it.
  bool SceneShown() {
    const std::shared_ptr<libvint::IDisplayObject> root = m_scene->GetRootObject();
    const tndpokerlib::CTndStageLock lock(root ? root->GetStage() : nullptr);
    return m_scene->IsShown();
  }

  std::shared_ptr<CLumora20TableBigPotPostFlopScene> m_scene;
  std::shared_ptr<CLumora20ProgressToLevelUpView> m_view;
  std::atomic<int64_t> m_nowNs{0};
};

TEST_F(Lumora20TableViewsTest, TheSceneShowsOnceAtThirtyBigBlindsOfCollectedPotsAndTheNextHandHidesIt) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_scene) << "the table made the scene of the asset set";
  EXPECT_EQ(table->GetBigPotThreshold(), 30);
  Play(*table, HandUntil("flop", {{"[[300,0]]", "[[2999,0]]"}}));
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[2999,0]]"}})});
  EXPECT_FALSE(SceneShown()) << "2999: one cent short of 30 big blinds of 100";
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[3000,0]]"}})});
  EXPECT_TRUE(SceneShown()) << "3000";
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN, 1));
  const CTndVariant frames = m_scene->GetGeneratedKeyFrames("bigPotPostFlopSceneBurst", 2);
  std::vector<int32_t> times;
  for (const TndVariantPtr& frame : frames.GetVector()) {
    CTndVariant* rotation = nullptr;
    CTndVariant* time = nullptr;
    if (frame->TryGet("rotation", &rotation) && frame->TryGet("time", &time)) times.push_back(time->ToInt32());
  }
  EXPECT_EQ(times, (std::vector<int32_t>{0, 250, 500, 750, 1000})) << "the seeded random frames, 250 ms apart";
  Play(*table, {HandLine("turn", {{"[[700,0]]", "[[9000,0]]"}})});
  EXPECT_EQ(Posted(tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN), 1u) << "once per hand";
  Play(*table, HandUntil("blinds", {{"\"hid\":9001", "\"hid\":9002"}}));
  EXPECT_FALSE(SceneShown()) << "a new hand hides it";
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN, 1));
  Play(*table, HandUntil("flop", {{"\"hid\":9001", "\"hid\":9003"}, {"[[300,0]]", "[[5000,0]]"}}));
  Play(*table, {HandLine("flop", {{"\"hid\":9001", "\"hid\":9003"}, {"[[300,0]]", "[[5000,0]]"}})});
  EXPECT_TRUE(SceneShown()) << "the next hand may show it again";
}

TEST_F(Lumora20TableViewsTest, TheSceneHidesItselfAfterItsTimeOnTheWindowsJuggler) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table && m_scene);
  libvint::IJuggler* juggler = m_window->GetJuggler();
  ASSERT_NE(juggler, nullptr);
  // The juggler's time stands still while the hand plays: the scene's
  // timer starts at the time read below.
  DriveClock(*juggler);
  ASSERT_FALSE(HasFatalFailure());
  Play(*table, HandUntil("flop", {{"[[300,0]]", "[[4000,0]]"}}));
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[4000,0]]"}})});
  ASSERT_TRUE(SceneShown());
  const int64_t shownAt = juggler->GetElapsedTime();
  AdvanceMs(1999);
  ASSERT_TRUE(PassUntilWalked(*juggler));
  ASSERT_EQ(juggler->GetElapsedTime(), shownAt + 1999);
  EXPECT_TRUE(SceneShown()) << "still shown at 1999 ms";
  AdvanceMs(1);
  ASSERT_TRUE(PassUntil([&] { return !SceneShown(); })) << "hidden at 2000 ms";
  EXPECT_EQ(juggler->GetElapsedTime() - shownAt, 2000) << "the scene's 2000 ms";
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN, 1));
}

TEST_F(Lumora20TableViewsTest, TheLevelViewFollowsTheServersTextsAndDropsOtherGamesTopStacks) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  libvint::IStage* ui = table->GetUILayoutStage();
  ASSERT_NE(ui, nullptr);
  auto* root = dynamic_cast<libvint::CDisplayObject*>(ui->FindObjectByName("lumora20ProgressToLevelUpView"));
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->IsVisible()) << "out of sight until the server speaks";
  Play(*table, {R"({"tags":["lumora20","xp"],"payLoad":{"level":2,"count":3,"levelUp":10}})"});
  EXPECT_TRUE(root->IsVisible());
  ASSERT_TRUE(m_view);
  EXPECT_TRUE(m_view->IsShown());
  EXPECT_EQ(m_view->GetCurrentLevel(), 2);
  EXPECT_EQ(m_view->GetCurrentCount(), 3);
  Play(*table, {R"({"tags":["lumora20","topstack"],"payLoad":{"gameid":102,"has_sensei":true,"topstack":9000}})"});
  auto* sensei =
      dynamic_cast<libvint::CDisplayObject*>(ui->FindObjectByName("lumora20ProgressToLevelUpViewContainerSenseiData"));
  ASSERT_NE(sensei, nullptr);
  EXPECT_FALSE(sensei->IsVisible()) << "another game's top stack is dropped by the table";
  Play(*table, {R"({"tags":["lumora20","topstack"],"payLoad":{"gameid":101,"has_sensei":true,"topstack":9000}})"});
  EXPECT_TRUE(sensei->IsVisible()) << "the table's own game";
  Play(*table, {R"({"tags":["lumora20","xp"],"payLoad":{"level":2,"count":4,"levelUp":10}})"});
  ASSERT_TRUE(PassUntil([&] {
    // Filled by a tween's callback on the render thread, under the stage's lock.
    const tndpokerlib::CTndStageLock lock(ui);
    return m_view->GetCurrentCount() == 4;
  })) << "filled on the window's juggler";
}

}  // namespace
}  // namespace tabletest
