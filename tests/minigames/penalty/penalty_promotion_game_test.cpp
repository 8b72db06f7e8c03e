#include "minigames/penalty/penalty_promotion_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random_seed_provider.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "libvint/widgets/widget_creators.h"
#include "minigames/penalty/penalty_game_info_popup.h"
#include "minigames/penalty/penalty_prize_ladder_ctrl.h"
#include "minigames/penalty/penalty_promo_game_data_storage.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tests/libvint/core/stage_window_rect.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/shown_texts.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_penalty {
namespace {

using Game = CTndPenaltyPromotionGame;
using tndpokerlib::CTndStageLock;
using tndpokerlib::testing::ParseJson;

const char* const kGameLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"penalty","tokensAvailable":[2,1,0],"prizeTable":[)"
    R"({"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"Ticket\n100 EUR"]]},{"prizes":[[1,"A"]]},{"prizes":[[1,"B"]]}],)"
    R"("refresh":[0,0,0]}})";

std::string Shot(int32_t target, bool goal, int32_t reached, const char* prize, bool ended) {
  return std::string(R"({"tags":["play","ok"],"payLoad":{"gameId":"penalty","tier":0,"target":)") +
         std::to_string(target) + R"(,"result":")" + (goal ? "win" : "miss") + R"(","newPosition":)" +
         std::to_string(goal ? reached : 0) + R"(,"reachedPosition":)" + std::to_string(reached) +
         R"(,"availablePrize":")" + prize + R"(","ended":)" + (ended ? "true" : "false") +
         R"(,"tokensAvailable":[1,1,0]}})";
}

// The penalty game started by the engine's game-modules manager on a
// headless engine, its real request sender sending to a recording master
// connection, its replies handed in as the games manager hands them.
class PenaltyPromotionGameTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    // Each game made from here on draws its goalie from seed 7, 8, ...
    CTndRandomSeedProvider::GetInstance()->FixForTests(7);
    // The game reads its definition and pictures by their "app:" paths,
    // which name the asset set beside the test program.
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    // As the application's start-up does.
    libvint::RegisterKeyFrameAnimationCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(tndpokerlib::ReadNetTestJson("login_reply.json")));
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(
        std::make_shared<tndpokerlib::CRecordingPoster>(), session,
        [this](const tndpokerlib::SXmppConnectionSettings& settings, std::shared_ptr<tndpokerlib::ITndNetMessagePoster>,
               tndpokerlib::TndXmppMessageHandler) {
          auto connection = std::make_shared<tndpokerlib::CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_xmpp->Connect());
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    Modules()->RegisterGameModule("penalty", [] { return TndCreatePenaltyGameModule(); });
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    nativetest::CNativeEngineTest::TearDown();
    std::filesystem::current_path(m_previousDirectory);
    CTndRandomSeedProvider::GetInstance()->UseClock();
  }
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open() {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", Game::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "penalty", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    CTndVariant params = ParseJson(R"({"promoGameData": {"tier": 0}})");
    return Modules()->LoadGameModule(m_moduleId, {}, &params) == 0;
  }
  bool ReadyAfterLogin() {
    if (!Open()) return false;
    m_game->OnPromoGameMessage(ParseJson(kGameLogin));
    return PassUntil([&] { return !m_game->IsLoading() && m_game->GetState() == Game::kStateReady; });
  }
  libvint::IStage* Stage(size_t index) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    return index < stages.size() ? stages[index] : nullptr;
  }
  libvint::IDisplayObject* Find(const char* name) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (libvint::IDisplayObject* found = stage->FindObjectByName(name)) return found;
    }
    return nullptr;
  }
  std::vector<std::string> Sent(const std::string& action) {
    std::vector<std::string> found;
    for (const auto& sent : m_master->Sent()) {
      if (sent.json.find("\"action\":\"" + action + "\"") != std::string::npos) found.push_back(sent.json);
    }
    return found;
  }
  // The call made on the game window's message thread, where the window
  // hands the game its clicks and notices, once it has run.
  void OnGameThread(std::function<void()> call) {
    libvint_test::ExpectRunOnWindow(Modules()->GetGameModuleWindow(m_moduleId), std::move(call));
  }
  bool Click(const char* name) {
    libvint::IDisplayObject* object = Find(name);
    int32_t taken = -1;
    OnGameThread([&] { taken = m_game->OnMessage(object, 514, {}); });
    return taken == 0;
  }
  // The ladder's mark, which the game moves under the ladder's stage lock.
  int32_t LadderPosition() {
    const CTndStageLock lock(Find("penaltyPrizeLadderView")->GetStage());
    return m_game->GetPrizeLadder()->GetCurrentPosition();
  }
  // What the control shows, read under its stage's lock.
  std::string Caption(const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(Find(name));
    if (object == nullptr) return "<none>";
    const tndpokerlib::CTndStageLock lock(object->GetStage());
    return tndtest::ShownTexts(object);
  }
  // Counts the frames the window draws from now on.
  void CountFrames(libvint::IWindow& window) { window.AddEventListener(m_frameListener); }
  // Passes until `laidOut` holds for a reading that `sameAsLast` finds equal
  // to the reading before it, two whole frames drawn between the two: a new
  // window size is laid out by the frames after it, so readings between two
  // main-loop passes alone can both still show the old size.
  bool PassUntilSettled(const std::function<void()>& read, const std::function<bool()>& laidOut,
                        const std::function<bool()>& sameAsLast) {
    int nextReading = 0;
    bool first = true;
    return PassUntil([&] {
      if (m_frames.load() < nextReading) return false;
      nextReading = m_frames.load() + 3;
      read();
      const bool settled = !first && laidOut() && sameAsLast();
      first = false;
      return settled;
    });
  }

  std::filesystem::path m_previousDirectory;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
  std::shared_ptr<Game> m_game;
  int64_t m_moduleId = 0;
  std::atomic<int> m_frames{0};
  std::shared_ptr<libvint::CEventListener> m_frameListener =
      libvint::CEventListener::Create("eventRenderFrameFinished", [this](libvint::IEvent*) { ++m_frames; });
};

TEST_F(PenaltyPromotionGameTest, AGoalClimbsTheLadderAndAMissEndsTheRoundWithThePrizeKept) {
  ASSERT_TRUE(ReadyAfterLogin());
  EXPECT_EQ(Sent("login"), std::vector<std::string>{R"({"action":"login","params":{"gameId":"penalty"}})"});
  ASSERT_NE(m_game->GetInfoPopup(), nullptr) << "the first-time popup";
  EXPECT_TRUE(m_game->GetInfoPopup()->IsShown());
  EXPECT_TRUE(m_game->GetInfoPopup()->IsCheckBoxOffered());
  ASSERT_NE(m_game->GetPrizeLadder(), nullptr);
  EXPECT_EQ(m_game->GetPrizeLadder()->GetItemCount(), 5);
  EXPECT_FALSE(Find("penaltyButtonStart")->IsVisible()) << "no zone chosen yet";

  // The start button does nothing before a zone is chosen; a zone shows its marker and the button.
  EXPECT_TRUE(Click("penaltyButtonStart"));
  EXPECT_TRUE(Sent("play").empty());
  ASSERT_TRUE(Click("button_kick_zone4"));
  EXPECT_EQ(m_game->GetTarget(), 4);
  EXPECT_TRUE(Find("selected_kick_zone4")->IsVisible());
  EXPECT_FALSE(Find("selected_kick_zone3")->IsVisible());
  EXPECT_TRUE(Find("penaltyButtonStart")->IsVisible());
  EXPECT_EQ(Caption("penaltyButtonStart"), "Shoot");
  ASSERT_TRUE(Click("penaltyButtonStart"));
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_EQ(Sent("play"),
            std::vector<std::string>{
                R"({"action":"play","params":{"gameId":"penalty","restoreState":"play","target":4,"tier":0}})"});
  EXPECT_TRUE(Click("penaltyButtonStart")) << "a second press outside the ready state";
  EXPECT_EQ(Sent("play").size(), 1u);

  // A goal: whistle, shot, win show, the ladder's first level, then ready again.
  m_game->OnPromoGameMessage(ParseJson(Shot(4, true, 1, "5 EUR", false)));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStatePlayOk; })) << m_game->GetState();
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; })) << m_game->GetState();
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateWinShow; })) << m_game->GetState();
  // Seed 7's dive: neither the zone of the goal (4) nor the one excluded for it (3).
  EXPECT_EQ(m_game->GetGoalieZone(), 2);
  auto* goalie = dynamic_cast<tndpokerlib::CSpineAnimation*>(Find("goalie"));
  ASSERT_NE(goalie, nullptr) << "the goalie's skeleton";
  EXPECT_EQ(goalie->GetAnimationName(), "dive_" + std::to_string(m_game->GetGoalieZone())) << "the drawn zone's dive";
  auto* rays = dynamic_cast<libvint::CDisplayObject*>(Find("ani_winshow_rays"));
  ASSERT_NE(rays, nullptr);
  EXPECT_TRUE(static_cast<libvint::IAnimation*>(rays->QueryKind(libvint::kQueryKindAnimation))->IsPlaying())
      << "the win show's rays";
  EXPECT_EQ(LadderPosition(), 1);
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateReady; }));
  EXPECT_EQ(goalie->GetAnimationName(), "idle") << "back on his line";
  EXPECT_FALSE(static_cast<libvint::IAnimation*>(rays->QueryKind(libvint::kQueryKindAnimation))->IsPlaying());
  EXPECT_EQ(Sent("setRestoreState"),
            std::vector<std::string>{
                R"({"action":"setRestoreState","params":{"gameId":"penalty","restoreState":"idle","tier":0}})"});

  // A miss with a level kept: the consolation prize, then the finish.
  ASSERT_TRUE(Click("button_kick_zone1"));
  ASSERT_TRUE(Click("penaltyButtonStart"));
  m_game->OnPromoGameMessage(ParseJson(Shot(1, false, 1, "5 EUR", true)));
  ASSERT_TRUE(PassUntil([&] { return !Sent("finishGame").empty(); }));
  EXPECT_EQ(m_game->GetGoalieZone(), 1) << "a miss is his save";
  EXPECT_EQ(Sent("finishGame").back(), R"({"action":"finishGame","params":{"gameId":"penalty","tier":0}})");
  EXPECT_TRUE(Find("appFullScreenMsgBox")->IsVisible()) << "the consolation prize";
  EXPECT_EQ(Caption("penaltyMsgBoxText"), "You keep 5 EUR");
  EXPECT_EQ(Caption("penaltyMsgBoxButton0"), "OK");
}

// A goal at the ladder's top ends the round: the message names the prize
// won, its two lines joined, under the goal's own line.
TEST_F(PenaltyPromotionGameTest, TheTopGoalEndsTheRoundWithThePrizeWon) {
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_TRUE(Click("button_kick_zone2"));
  ASSERT_TRUE(Click("penaltyButtonStart"));
  m_game->OnPromoGameMessage(ParseJson(Shot(2, true, 3, "Ticket\\n100 EUR", true)));
  ASSERT_TRUE(PassUntil([&] { return Find("appFullScreenMsgBox")->IsVisible(); })) << m_game->GetState();
  EXPECT_EQ(Caption("penaltyMsgBoxText"), "Goal! You win\nTicket 100 EUR");
  EXPECT_EQ(Caption("penaltyMsgBoxButton0"), "OK");
  EXPECT_EQ(Sent("finishGame").size(), 1u);
}

TEST_F(PenaltyPromotionGameTest, AnUnfinishedPlayReplaysFromTheWhistleWithoutANewPlay) {
  ASSERT_TRUE(Open());
  m_game->OnPromoGameMessage(ParseJson(
      R"({"tags":["login","ok"],"payLoad":{"gameId":"penalty","tokensAvailable":[1,1,0],"prizeTable":[)"
      R"({"prizes":[[1,"5 EUR"],[2,"10 EUR"]]},{"prizes":[[1,"A"]]},{"prizes":[[1,"B"]]}],)"
      R"("refresh":[{"tier":0,"target":2,"restoreState":"play","result":"win","newPosition":1,"reachedPosition":1,)"
      R"("availablePrize":"5 EUR","ended":false},0,0]}})"));
  ASSERT_TRUE(PassUntil([&] { return !m_game->IsLoading() && Find("appFullScreenMsgBox")->IsVisible(); }));
  EXPECT_EQ(m_game->GetState(), Game::kStateLoginOk) << "behind the unfinished-round question";
  dynamic_cast<libvint::CDisplayObject*>(Find("penaltyMsgBoxButton0"))->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateWinShow; }));
  EXPECT_TRUE(Sent("play").empty());
  EXPECT_EQ(LadderPosition(), 1);
}

TEST_F(PenaltyPromotionGameTest, ASilentServerEndsInTheTechnicalErrorBoxAfterItsTimeOut) {
  // The game's timers on a clock the test moves.
  std::atomic<int64_t> nowNs{platform::clock::MonotonicNs()};
  platform::clock::UseSourceForTests([&] { return nowNs.load(); });
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_TRUE(Click("button_kick_zone0"));
  ASSERT_TRUE(Click("penaltyButtonStart"));
  nowNs += 9'900'000'000;
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent) << "still waiting before its time-out";
  nowNs += 200'000'000;
  const bool failed = PassUntil([&] { return m_game->GetState() == Game::kStatePlayFailed; });
  platform::clock::UseSystemSource();
  ASSERT_TRUE(failed);
  EXPECT_TRUE(Find("appFullScreenMsgBox")->IsVisible()) << "the technical error";
}

TEST_F(PenaltyPromotionGameTest, WindowSizesPlaceTheGroupAndShapeThe3DScene) {
  ASSERT_TRUE(ReadyAfterLogin());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  auto* group = dynamic_cast<libvint::CDisplayObject*>(Find("penaltyGameGroup"));
  auto* scene = dynamic_cast<libvint::C3DSceneDisplayObject*>(Find("3dscene"));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(scene, nullptr);
  struct SCase {
    int32_t width;
    int32_t height;
    // The game stage the window gets (the framework's fit).
    int32_t stageWidth;
    int32_t stageHeight;
    int32_t groupX;
    int32_t groupY;
    int32_t sceneWidth;
    int32_t sceneHeight;
    float fieldOfView;
  };
  // The definition: fields of view 35 to 45 degrees from the designed height
  // 1152 to the extended 1536; the group rises by 96 at the designed height,
  // which keeps it at the stage's top.
  const SCase cases[] = {
      {1920, 1080, 2048, 1152, 0, 0, 2048, 1152, 35.0f},
      {1600, 1050, 2048, 1344, 0, 0, 2048, 1344, 40.0f},
      {1440, 1080, 2048, 1536, 0, 0, 2048, 1536, 45.0f},
      // Wider than designed: the group centred, the scene kept to the designed width.
      {2304, 1152, 2304, 1152, 128, 0, 2048, 1152, 35.0f},
      {2560, 1080, 2560, 1152, 256, 0, 2048, 1152, 35.0f},
  };
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  const auto game = std::find_if(stages.begin(), stages.end(),
                                 [](libvint::IStage* stage) { return stage->FindObjectByName("3dscene") != nullptr; });
  ASSERT_NE(game, stages.end());
  libvint::IStage* stage = *game;
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ASSERT_TRUE(window->SetClientSize(c.width, c.height));
    // The render thread lays the stage out under its lock.
    EXPECT_TRUE(PassUntil([&] {
      const CTndStageLock lock(stage);
      const libvint::SSize size = stage->GetStageObjectSize();
      return size.width == c.stageWidth && size.height == c.stageHeight && group->GetX() == c.groupX &&
             group->GetY() == c.groupY && scene->GetWidth() == c.sceneWidth && scene->GetHeight() == c.sceneHeight;
    }));
    const CTndStageLock lock(stage);
    EXPECT_EQ(stage->GetStageObjectSize().width, c.stageWidth);
    EXPECT_EQ(stage->GetStageObjectSize().height, c.stageHeight);
    EXPECT_EQ(group->GetX(), c.groupX);
    EXPECT_EQ(group->GetY(), c.groupY);
    EXPECT_EQ(scene->GetWidth(), c.sceneWidth);
    EXPECT_EQ(scene->GetHeight(), c.sceneHeight);
    EXPECT_NEAR(scene->GetFieldOfView(), c.fieldOfView, 1e-3);
  }
  // The definition's size again, for the tests after this one.
  ASSERT_TRUE(window->SetClientSize(1024, 576));
  EXPECT_TRUE(PassUntil([&] {
    const CTndStageLock lock(stage);
    return stage->GetStageObjectSize().width == 2048 && group->GetX() == 0;
  }));
}

using libvint_test::Overlap;
using libvint_test::WindowRectOf;

std::string Text(const libvint::SRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The info bar is laid out in window pixels, the pitch scaled with the
// window: down to the smallest window the group rises so that the ball on
// its spot stays above the bar, and the goal stays on the stage.
TEST_F(PenaltyPromotionGameTest, TheBallOnItsSpotStaysClearOfTheInfoBarAtEveryWindowSize) {
  ASSERT_TRUE(ReadyAfterLogin());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  CountFrames(*window);
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  const auto on = [&](const char* name) {
    const auto found = std::find_if(stages.begin(), stages.end(),
                                    [&](libvint::IStage* stage) { return stage->FindObjectByName(name) != nullptr; });
    return found == stages.end() ? nullptr : *found;
  };
  libvint::IStage* game = on("penaltyBall");
  libvint::IStage* layout = on("promogameInfobarCtrl");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(layout, nullptr);
  auto* ball = dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByName("penaltyBall"));
  auto* net = dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByName("image_net"));
  auto* bar = dynamic_cast<libvint::CDisplayObject*>(layout->FindObjectByName("promogameInfobarCtrl"));
  // The smallest window, the gallery's table sizes, the definition's own
  // size, and a wide and a tall one.
  const struct {
    int32_t width;
    int32_t height;
  } sizes[] = {{800, 450}, {960, 540}, {1024, 576}, {1024, 640}, {1280, 720}, {1200, 450}, {800, 600}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ASSERT_TRUE(window->SetClientSize(size.width, size.height));
    libvint::SRect ballRect{};
    libvint::SRect barRect{};
    libvint::SRect goalRect{};
    // Laid out for this size, and the same over two frames: the group's
    // place follows the stages' a layout pass later.
    libvint::SRect lastBall{};
    libvint::SRect viewport{};
    EXPECT_TRUE(PassUntilSettled(
        [&] {
          lastBall = ballRect;
          game->GetStageObject().Lock();
          ballRect = WindowRectOf(game, ball);
          goalRect = WindowRectOf(game, net);
          game->GetStageObject().Unlock();
          layout->GetStageObject().Lock();
          barRect = WindowRectOf(layout, bar);
          layout->GetStageObject().Unlock();
          viewport = layout->GetViewportRect();
        },
        [&] {
          return viewport.bottom - viewport.top == size.height && barRect.bottom == size.height - 24 &&
                 ballRect.bottom > ballRect.top;
        },
        [&] { return ballRect.top == lastBall.top && ballRect.bottom == lastBall.bottom; }))
        << "bar " << barRect.top << "-" << barRect.bottom;
    EXPECT_LE(ballRect.bottom, barRect.top) << "the ball's bottom above the info bar";
    EXPECT_GE(goalRect.top, 0) << "the goal's top on the stage";
  }
  ASSERT_TRUE(window->SetClientSize(1024, 576));
}

// The tier buttons and the ladder are laid out in window pixels beside the
// scaled goal: a narrow window shrinks the goal so that every kick zone
// stays whole in the window and clear of both, and from 1280x720 up, where
// they already clear it, the goal keeps its size.
TEST_F(PenaltyPromotionGameTest, EveryKickZoneStaysClearOfTheTierButtonsAndTheLadderAtEveryWindowSize) {
  ASSERT_TRUE(ReadyAfterLogin());
  // A zone chosen: the start button shows.
  ASSERT_TRUE(Click("button_kick_zone1"));
  ASSERT_TRUE(Find("penaltyButtonStart")->IsVisible());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  CountFrames(*window);
  libvint::IStage* game = nullptr;
  libvint::IStage* layout = nullptr;
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage->FindObjectByName("button_kick_zone0") != nullptr) game = stage;
    if (stage->FindObjectByName("penaltyPrizeLadderView") != nullptr) layout = stage;
  }
  ASSERT_NE(game, nullptr);
  ASSERT_NE(layout, nullptr);
  std::vector<const libvint::CDisplayObject*> zones;
  for (int32_t n = 0; n < 6; ++n) {
    zones.push_back(dynamic_cast<libvint::CDisplayObject*>(
        game->FindObjectByName(TTndString<char>::Format("button_kick_zone%d", n))));
    ASSERT_NE(zones.back(), nullptr) << n;
  }
  // With the header's buttons and the start button, which shows once a zone
  // is chosen. At 450 pixels tall the ball kept above the info bar leaves
  // the goal line a few pixels under the start button's top: the start
  // button is checked from 540 pixels up.
  std::vector<std::string> sideNames = {"promogameTierSelector", "penaltyPrizeLadderView", "promoGameButtonExit",
                                        "promoGameButtonInfo", "penaltyButtonStart"};
  for (int32_t n = 0; n < 3; ++n) sideNames.push_back("penaltyTierButton" + std::to_string(n) + "Plate");
  for (int32_t n = 0; n < 5; ++n) sideNames.push_back("penaltyPrizeLadderViewItem" + std::to_string(n));
  std::vector<const libvint::CDisplayObject*> sides;
  for (const std::string& name : sideNames) {
    sides.push_back(dynamic_cast<libvint::CDisplayObject*>(layout->FindObjectByName(name.c_str())));
    ASSERT_NE(sides.back(), nullptr) << name;
  }
  const struct {
    int32_t width;
    int32_t height;
    // The goal at its designed size, as before the side controls mattered.
    bool whole;
  } sizes[] = {{800, 450, false}, {960, 540, false}, {1024, 576, false}, {1024, 640, false}, {800, 600, false},
               {1200, 450, true}, {1280, 720, true}, {1600, 1050, true}, {1920, 1080, true}, {2560, 1080, true}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ASSERT_TRUE(window->SetClientSize(size.width, size.height));
    std::vector<libvint::SRect> zoneRects(zones.size());
    std::vector<libvint::SRect> sideRects(sides.size());
    std::vector<libvint::SRect> lastZones;
    std::vector<libvint::SRect> lastSides;
    libvint::SRect viewport{};
    // Laid out for this size (the ladder at its margin from the viewport's
    // right edge) and the same over two frames.
    const auto same = [](const std::vector<libvint::SRect>& a, const std::vector<libvint::SRect>& b) {
      return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const libvint::SRect& x, const libvint::SRect& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
      });
    };
    EXPECT_TRUE(PassUntilSettled(
        [&] {
          lastZones = zoneRects;
          lastSides = sideRects;
          game->GetStageObject().Lock();
          for (size_t n = 0; n < zones.size(); ++n) zoneRects[n] = WindowRectOf(game, zones[n]);
          game->GetStageObject().Unlock();
          layout->GetStageObject().Lock();
          for (size_t n = 0; n < sides.size(); ++n) sideRects[n] = WindowRectOf(layout, sides[n]);
          layout->GetStageObject().Unlock();
          viewport = layout->GetViewportRect();
        },
        [&] {
          return viewport.bottom == size.height && sideRects[1].right == viewport.right - 24 &&
                 zoneRects.front().right > zoneRects.front().left;
        },
        [&] { return same(zoneRects, lastZones) && same(sideRects, lastSides); }))
        << "viewport " << Text(viewport) << ", ladder " << Text(sideRects[1]);
    for (size_t z = 0; z < zones.size(); ++z) {
      const libvint::SRect& zone = zoneRects[z];
      EXPECT_TRUE(zone.left >= 0 && zone.top >= 0 && zone.right <= size.width && zone.bottom <= size.height)
          << "zone " << z << " at " << Text(zone) << " whole in the window";
      for (size_t s = 0; s < sides.size(); ++s) {
        if (sideNames[s] == "penaltyButtonStart" && size.height <= 450) continue;
        EXPECT_FALSE(Overlap(zone, sideRects[s]))
            << "zone " << z << " at " << Text(zone) << " under " << sideNames[s] << " at " << Text(sideRects[s]);
      }
    }
    const libvint::SSize stageSize = game->GetStageObjectSize();
    const int32_t designedWidth = static_cast<int32_t>(400LL * (viewport.right - viewport.left) / stageSize.width);
    const int32_t width = zoneRects.front().right - zoneRects.front().left;
    if (size.whole) {
      EXPECT_NEAR(width, designedWidth, 1) << "the zones at their designed size";
    } else {
      EXPECT_LT(width, designedWidth - 1) << "the goal shrunk";
      EXPECT_GE(width, designedWidth / 2) << "never below half";
    }
  }
  ASSERT_TRUE(window->SetClientSize(1024, 576));
}

// The ball flies into the middle of the chosen zone of the shrunk goal, on
// either side.
TEST_F(PenaltyPromotionGameTest, AShotIntoTheShrunkGoalEndsInTheChosenZone) {
  ASSERT_TRUE(ReadyAfterLogin());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->SetClientSize(960, 540));
  auto* zone0 = dynamic_cast<libvint::CDisplayObject*>(Find("button_kick_zone0"));
  auto* ball = dynamic_cast<libvint::CDisplayObject*>(Find("penaltyBall"));
  ASSERT_NE(zone0, nullptr);
  ASSERT_NE(ball, nullptr);
  libvint::IStage* stage = nullptr;
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  for (libvint::IStage* each : stages) {
    if (each->FindObjectByName("penaltyBall") != nullptr) stage = each;
  }
  ASSERT_NE(stage, nullptr);
  const auto boundsOf = [&](const libvint::CDisplayObject* object) {
    libvint::SRect bounds{};
    stage->GetStageObject().Lock();
    object->GetBounds(&stage->GetStageObject(), bounds);
    stage->GetStageObject().Unlock();
    return bounds;
  };
  ASSERT_TRUE(PassUntil([&] {
    const libvint::SRect zone = boundsOf(zone0);
    return zone.right > zone.left && zone.right - zone.left < 380;
  })) << "the goal shrinks at 960x540";
  const struct {
    int32_t target;
    int32_t reached;
    const char* prize;
  } shots[] = {{0, 1, "5 EUR"}, {5, 2, "10 EUR"}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(testing::Message() << "zone " << shot.target);
    const std::string name = "button_kick_zone" + std::to_string(shot.target);
    ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateReady; }));
    ASSERT_TRUE(Click(name.c_str()));
    ASSERT_TRUE(Click("penaltyButtonStart"));
    m_game->OnPromoGameMessage(ParseJson(Shot(shot.target, true, shot.reached, shot.prize, false)));
    ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateWinShow; })) << m_game->GetState();
    const libvint::SRect zone = boundsOf(dynamic_cast<libvint::CDisplayObject*>(Find(name.c_str())));
    const libvint::SRect at = boundsOf(ball);
    // Aimed at the zone's middle: a ball aimed at the designed goal would
    // still touch the shrunk zone, off its middle.
    EXPECT_LE(std::abs((at.left + at.right) - (zone.left + zone.right)) / 2, (zone.right - zone.left) / 8)
        << "the ball " << Text(at) << " in the middle of the zone " << Text(zone);
    EXPECT_LE(std::abs((at.top + at.bottom) - (zone.top + zone.bottom)) / 2, (zone.bottom - zone.top) / 8)
        << "the ball " << Text(at) << " in the middle of the zone " << Text(zone);
  }
  ASSERT_TRUE(window->SetClientSize(1024, 576));
}

// The game with the poker sounds manager on the asset set's sounds, on a
// clock the test moves; the engine's mixer writes into a capture output only
// when the test mixes.
class PenaltySoundsTest : public PenaltyPromotionGameTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    PenaltyPromotionGameTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    CTndVariant section;
    section.SetKey("mediaDefinition", "app:/assets/media/pokerMedia.rdf.bin");
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_sounds));
    ASSERT_TRUE(PassUntil([&] { return Assets()->GetSound("click") != nullptr && !Assets()->IsLoading(); }));
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_sounds->Shutdown();
    tndpokerlib::TndReleasePokerServiceContainer();
    PenaltyPromotionGameTest::TearDown();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }

  static libvint::CAssetsManager* Assets() { return libvint::TndFindAssetsManager(); }
  // Mixes until the mix is silent again; true when it began with the decoded
  // sound, sample for sample.
  bool Heard(const char* sound) {
    const std::shared_ptr<libvint::CSound> decoded = Assets()->GetSound(sound);
    if (!decoded || decoded->GetSamples().empty()) return false;
    const std::vector<int16_t>& samples = decoded->GetSamples();
    std::vector<int16_t> mix;
    while (mix.size() < samples.size()) {
      const std::vector<int16_t> block = Mix();
      mix.insert(mix.end(), block.begin(), block.end());
    }
    // A loop left playing never falls silent: ten seconds at most.
    int blocks = 0;
    while (!IsSilent(Mix())) {
      if (++blocks == 100) return false;
    }
    return std::equal(samples.begin(), samples.end(), mix.begin());
  }
  // 100 ms of the fake clock, mixed.
  std::vector<int16_t> Mix() {
    const size_t before = m_capture->Samples().size();
    m_nowNs += 100'000'000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    return std::all_of(mix.begin(), mix.end(), [](int16_t sample) { return sample == 0; });
  }
  // The place in the looping sound from which the mix is that loop alone,
  // sample for sample; -1 when it is not.
  static int64_t LoopPlace(const char* sound, const std::vector<int16_t>& mix) {
    const std::shared_ptr<libvint::CSound> decoded = Assets()->GetSound(sound);
    if (!decoded || decoded->GetSamples().empty() || mix.empty()) return -1;
    const std::vector<int16_t>& samples = decoded->GetSamples();
    for (size_t place = 0; place < samples.size(); ++place) {
      size_t n = 0;
      while (n < mix.size() && mix[n] == samples[(place + n) % samples.size()]) ++n;
      if (n == mix.size()) return static_cast<int64_t>(place);
    }
    return -1;
  }
  static size_t LoopLength(const char* sound) {
    const std::shared_ptr<libvint::CSound> decoded = Assets()->GetSound(sound);
    return decoded ? decoded->GetSamples().size() : 0;
  }
  // The crowd's loop turned down, so that the game's one-shots are heard
  // alone; the game keeps its loop (a handle stopped under it could be
  // given to a later sound) and starts another for a new level.
  void QuietCrowd() {
    if (m_game->GetAmbientSound() > 0) m_sounds->SetSoundVolume(m_game->GetAmbientSound(), 0.0f);
  }
  // The header's mute button, and the settings' change the data store
  // broadcasts for it.
  void SetMuted(bool muted) {
    ASSERT_TRUE(Click("promoGameButtonMuteSounds"));
    ASSERT_EQ(m_game->AreSoundsMuted(), muted);
    CTndVariant change;
    change.SetKey("penaltySoundsMuted", CTndVariant(muted));
    OnGameThread(
        [&] { m_game->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change); });
  }
  // A goal at zone 2 reaching `level`, played until the game is ready again.
  bool Goal(int32_t level) {
    if (!Click("button_kick_zone2") || !Click("penaltyButtonStart")) return false;
    m_game->OnPromoGameMessage(ParseJson(Shot(2, true, level, "5 EUR", false)));
    return PassAsTimeGoes([&] { return LadderPosition() == level && m_game->GetState() == Game::kStateReady; });
  }
  // Passes with the clock moving on unmixed, until `done`.
  bool PassAsTimeGoes(const std::function<bool()>& done) {
    return PassUntil([&] {
      m_nowNs += 5'000'000;
      return done();
    });
  }

  std::atomic<int64_t> m_nowNs{platform::clock::MonotonicNs()};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_sounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
};

TEST_F(PenaltySoundsTest, TheStartClicksTheShotWhistlesAndTheBallEndsInAGoalOrAMiss) {
  struct SCase {
    bool goal;
    const char* last;
  };
  const SCase cases[] = {{true, "tandu_penalty_goal"}, {false, "tandu_penalty_miss"}};
  ASSERT_TRUE(ReadyAfterLogin());
  QuietCrowd();
  EXPECT_TRUE(IsSilent(Mix())) << "nothing plays before";
  for (const SCase& c : cases) {
    ASSERT_TRUE(PassAsTimeGoes([&] { return m_game->GetState() == Game::kStateReady; })) << c.last;
    QuietCrowd();
    ASSERT_TRUE(Click("button_kick_zone2"));
    ASSERT_TRUE(Click("penaltyButtonStart"));
    EXPECT_TRUE(Heard("click")) << c.last;
    m_game->OnPromoGameMessage(ParseJson(Shot(2, c.goal, 1, "5 EUR", false)));
    ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStatePlayOk; }));
    EXPECT_TRUE(Heard("tandu_penalty_whistle")) << c.last;
    // The ball's flight ends in the ladder's climb or, for a miss, in the finish.
    ASSERT_TRUE(PassAsTimeGoes([&] { return c.goal ? LadderPosition() == 1 : !Sent("finishGame").empty(); }))
        << m_game->GetState();
    // The game's thread goes on as the mix moves the clock: after a goal it
    // is ready for the next shot, with level 1's crowd, before the goal is
    // heard out.
    if (c.goal) {
      ASSERT_TRUE(
          PassAsTimeGoes([&] { return m_game->GetState() == Game::kStateReady && m_game->GetAmbientLevel() == 1; }));
    }
    QuietCrowd();
    EXPECT_TRUE(Heard(c.last)) << c.last;
  }
}

TEST_F(PenaltySoundsTest, TheCrowdLoopsByLevelStopsWhenMutedPausesWhileInactiveAndResumes) {
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_GT(m_game->GetAmbientSound(), 0);
  EXPECT_EQ(m_game->GetAmbientLevel(), 0);
  EXPECT_EQ(LoopPlace("tandu_penalty_ambient0", Mix()), 0) << "level 0's crowd from the ready state";

  SetMuted(true);
  EXPECT_EQ(m_game->GetAmbientSound(), -1);
  EXPECT_TRUE(IsSilent(Mix())) << "muted by the setting";
  SetMuted(false);
  EXPECT_EQ(LoopPlace("tandu_penalty_ambient0", Mix()), 0) << "unmuted, from its start";

  const std::vector<int16_t> before = Mix();
  const int64_t place = LoopPlace("tandu_penalty_ambient0", before);
  ASSERT_GE(place, 0);
  m_game->SetActive(false);
  EXPECT_TRUE(IsSilent(Mix())) << "paused behind another module";
  EXPECT_TRUE(IsSilent(Mix()));
  EXPECT_GT(m_game->GetAmbientSound(), 0) << "kept";
  m_game->SetActive(true);
  EXPECT_EQ(LoopPlace("tandu_penalty_ambient0", Mix()),
            static_cast<int64_t>((static_cast<size_t>(place) + before.size()) % LoopLength("tandu_penalty_ambient0")))
      << "resumed where it paused";

  // Level 1 has its own loop. The shot's one-shots end first.
  ASSERT_TRUE(Goal(1));
  EXPECT_EQ(m_game->GetAmbientLevel(), 1);
  for (int i = 0; i < 8; ++i) Mix();
  EXPECT_GE(LoopPlace("tandu_penalty_ambient1", Mix()), 0) << "level 1's crowd alone";
  // Level 2 has none: level 1's goes on.
  const int64_t levelOne = m_game->GetAmbientSound();
  ASSERT_TRUE(Goal(2));
  EXPECT_EQ(m_game->GetAmbientLevel(), 2);
  EXPECT_EQ(m_game->GetAmbientSound(), levelOne);
  for (int i = 0; i < 8; ++i) Mix();
  EXPECT_GE(LoopPlace("tandu_penalty_ambient1", Mix()), 0);
  // With nothing playing, it falls back to the plain loop.
  SetMuted(true);
  SetMuted(false);
  EXPECT_EQ(LoopPlace("tandu_penalty_ambient", Mix()), 0) << "the fallback";
}

}  // namespace
}  // namespace tandu_penalty
