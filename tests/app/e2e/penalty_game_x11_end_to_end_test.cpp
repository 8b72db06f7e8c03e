#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "minigames/penalty/penalty_promotion_game.h"
#include "minigames/penalty/penalty_prize_ladder_ctrl.h"
#include "platform/sound_output_capture.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

using tandu_penalty::CTndPenaltyPromotionGame;

// The ladder's won level (assets/games/penalty/penalty-Desktop.rdf).
constexpr uint8_t kWonLevel[] = {0x3A, 0xAA, 0x35};
// The header's info button's disc, also the mute button's while sounds
// play, and the mute button's while muted (tools/penaltyart).
constexpr uint8_t kInfoBlue[] = {30, 110, 200};
constexpr uint8_t kMutedGrey[] = {110, 118, 130};
constexpr const char* kMuteButton = "promoGameButtonMuteSounds";
// The goalie's kit (tools/spineskel/make_goalie_skeleton.py).
constexpr uint8_t kKit[] = {150, 60, 220};
// The goal's top-left kick zone, clicked near its outer edge.
constexpr int32_t kOuterZone = 0;

std::shared_ptr<CTndPenaltyPromotionGame> RunningPenalty() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndPenaltyPromotionGame>(module)) return game;
  }
  return nullptr;
}

// The penalty opened as a player opens it: the promotions view by XTest
// clicks, its penalty tab until the page offers its play button, that
// button, then the game's module once it is ready in its own window. One
// test's step, called at each frame of the run.
class CPenaltyOpener {
 public:
  enum class EStep { kOpening, kOpened, kFailed };

  EStep Step(CX11ClientRun& run, libvint::IStage* stage) {
    const EStep late = m_deadline.Passed() ? EStep::kFailed : EStep::kOpening;
    if (m_step == 0) {
      const CPromotionsViewWalk::EStep walked =
          m_walk.Step(run, stage, [](libvint::IStage* shown) -> libvint::IDisplayObject* {
            // Each game's page has rows of the same names: the shown one counts.
            auto* row =
                dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(shown, "promoGamesPageItem0"));
            auto* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
            return play != nullptr && play->IsVisible() ? play : nullptr;
          });
      if (walked == CPromotionsViewWalk::EStep::kFailed) return EStep::kFailed;
      if (walked == CPromotionsViewWalk::EStep::kWalking) return EStep::kOpening;
      return Next();
    }
    if (m_step == 1) {
      platform::SPoint point{};
      if (!run.ScreenPointOfObject(stage, m_walk.Found(), 0.5f, 0.5f, point)) return late;
      run.Click(point);
      return Next();
    }
    // The game enters its ready state once its window shows the tiers (and the first-time popup).
    m_game = RunningPenalty();
    if (!m_game || m_game->IsLoading() || m_game->GetState() != CTndPenaltyPromotionGame::kStateReady) return late;
    return EStep::kOpened;
  }
  const std::shared_ptr<CTndPenaltyPromotionGame>& Game() const { return m_game; }
  const CPromotionsViewWalk& Walk() const { return m_walk; }

 private:
  EStep Next() {
    ++m_step;
    m_deadline.Restart();
    return EStep::kOpening;
  }

  int32_t m_step = 0;
  e2etest::CStepDeadline m_deadline;
  CPromotionsViewWalk m_walk{"penalty"};
  std::shared_ptr<CTndPenaltyPromotionGame> m_game;
};

// A control of the game's window, shown and no longer moving: a click on it
// meets it where it stays.
bool ClickStill(CX11ClientRun& run, CTndPenaltyPromotionGame& game, const std::string& name, float fx = 0.5f,
                float fy = 0.5f) {
  const auto shown = CX11ClientRun::FindShownOn(game, name);
  platform::SPoint point{};
  if (shown.stage == nullptr || !e2etest::CObjectRest::Still(shown.stage, shown.object) ||
      !run.ScreenPointOfObject(shown.stage, shown.object, fx, fy, point)) {
    return false;
  }
  run.Click(point);
  return true;
}

// In demo mode with the double's promotion games: the promotions view by
// XTest clicks, its tabs until the penalty's page offers its play button,
// that button, then in the game's own window the info popup read back from
// the X server and closed, the second tier's button and the first's again
// (the tier without tokens drawn faded), the top-left kick zone near its
// outer corner (clear of the tier buttons at 1024x576) and the start button;
// the double scores the shot, and the win show read back from the X server
// shows the ladder's first level won and the ball in the goal.
TEST(PenaltyGameX11EndToEndTest, AShotFromTheMiniGamesPageScoresAndClimbsTheLadder) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPenaltyOpener opener;
  platform::SRect ladderItem{};
  platform::SRect ball{};
  platform::SRect readyBall{};
  platform::SRect infobar{};
  platform::SRect goal{};
  platform::gpu::SRgbaImage picture;
  platform::gpu::SRgbaImage readyPicture;
  platform::gpu::SRgbaImage popupPicture;
  platform::gpu::SRgbaImage tiersPicture;
  platform::SRect popup{};
  platform::SRect plates[3]{};
  platform::SRect info{};
  bool secondTierMarked = false;
  // The window's client size when the outer zone took the click.
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  std::shared_ptr<CTndPenaltyPromotionGame> game;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    if (step < 4) {
      const CPenaltyOpener::EStep opened = opener.Step(run, stage);
      if (opened != CPenaltyOpener::EStep::kOpened) return opened == CPenaltyOpener::EStep::kFailed;
      game = opener.Game();
      step = 4;
      deadline.Restart();
    }
    switch (step) {
      case 4: {
        // The first-time popup goes first, photographed once it has come in.
        const auto shown = CX11ClientRun::FindShownOn(*game, "penaltyGameInfoPopup");
        if (shown.object == nullptr) {
          step = 6;
          deadline.Restart();
          return false;
        }
        if (!e2etest::CObjectRest::AtRest(shown.stage, shown.object) ||
            !run.ClientRectOf(shown.stage, "penaltyGameInfoPopup", popup) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        popupPicture = run.ReadWindow(shown.stage->GetWindow());
        return ClickStill(run, *game, "penaltyGameInfoPopupButtonClose") ? next() : late;
      }
      case 5:
        return CX11ClientRun::FindShownOn(*game, "penaltyGameInfoPopup").object == nullptr ? next() : late;
      case 6:
        // The second tier's button, then its mark and the faded third tier photographed.
        return ClickStill(run, *game, "penaltyTierButton1Plate") ? next() : late;
      case 7: {
        // A selected tier's button shows its mark.
        const auto mark = CX11ClientRun::FindShownOn(*game, "penaltyTierButton1Current");
        secondTierMarked = mark.object != nullptr;
        if (mark.stage == nullptr || !e2etest::CObjectRest::Still(mark.stage, mark.object)) return late;
        for (int32_t tier = 0; tier < 3; ++tier) {
          if (!run.ClientRectOf(mark.stage, "penaltyTierButton" + std::to_string(tier) + "Plate", plates[tier]))
            return late;
        }
        if (!run.ClientRectOf(mark.stage, "promoGameButtonInfo", info) ||
            !run.ServerShowsTheChange(mark.stage->GetWindow())) {
          return late;
        }
        tiersPicture = run.ReadWindow(mark.stage->GetWindow());
        return next();
      }
      case 8:
        // Back to the first tier, whose ladder the shot climbs.
        return ClickStill(run, *game, "penaltyTierButton0Plate") ? next() : late;
      case 9: {
        const auto mark = CX11ClientRun::FindShownOn(*game, "penaltyTierButton0Current");
        if (mark.stage == nullptr || !e2etest::CObjectRest::Still(mark.stage, mark.object)) return late;
        // The goalie on his line and the ball on its spot before the pick.
        const auto net = CX11ClientRun::FindShownOn(*game, "image_net");
        if (net.stage == nullptr || !run.ClientRectOf(net.stage, "image_net", goal) ||
            !run.ClientRectOf(net.stage, "penaltyBall", readyBall) ||
            !run.ServerShowsTheChange(net.stage->GetWindow())) {
          return late;
        }
        const auto bar = CX11ClientRun::FindShownOn(*game, "penaltyInfobarPlate");
        if (bar.stage == nullptr || !run.ClientRectOf(bar.stage, "penaltyInfobarPlate", infobar)) return late;
        readyPicture = run.ReadWindow(net.stage->GetWindow());
        return next();
      }
      case 10: {
        // The top-left zone near its outer bottom corner, where the first
        // tier button reaches at this window's width unless the goal shrinks
        // clear of it.
        const std::string zone = "button_kick_zone" + std::to_string(kOuterZone);
        const auto shown = CX11ClientRun::FindShownOn(*game, zone);
        if (shown.stage == nullptr || !ClickStill(run, *game, zone, 0.1f, 0.9f)) return late;
        if (libvint::IWindow* window = shown.stage->GetWindow()) {
          windowWidth = window->GetClientWidth();
          windowHeight = window->GetClientHeight();
        }
        return next();
      }
      case 11:
        return game->GetTarget() == kOuterZone ? next() : late;
      case 12:
        if (game->GetState() != CTndPenaltyPromotionGame::kStateReady ||
            !ClickStill(run, *game, "penaltyButtonStart")) {
          return late;
        }
        return next();
      case 13:
        return game->GetState() == CTndPenaltyPromotionGame::kStateReady ? late : next();
      default:
        break;
    }
    if (game->GetState() != CTndPenaltyPromotionGame::kStateWinShow) return late;
    const auto ladder = CX11ClientRun::FindShownOn(*game, "penaltyPrizeLadderViewItem0");
    const auto shown = CX11ClientRun::FindShownOn(*game, "penaltyBall");
    if (ladder.stage == nullptr || shown.stage == nullptr ||
        !e2etest::CObjectRest::Still(ladder.stage, ladder.object) ||
        !run.ClientRectOf(ladder.stage, "penaltyPrizeLadderViewItem0", ladderItem) ||
        !run.ClientRectOf(shown.stage, "penaltyBall", ball) || !run.ServerShowsTheChange(ladder.stage->GetWindow())) {
      return late;
    }
    picture = run.ReadWindow(ladder.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no win show (step " << step << ", " << opener.Walk().Where() << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "penalty game: " << CX11ClientRun::SavePng("penalty_game.png", picture) << "\n";
  ASSERT_GT(popupPicture.width, 0) << "the info popup never showed";
  std::cout << "info popup: " << CX11ClientRun::SavePng("penalty_info_popup.png", popupPicture) << "\n";
  std::cout << "tier buttons: " << CX11ClientRun::SavePng("penalty_tier_buttons.png", tiersPicture) << "\n";
  EXPECT_GT(CountNear(popupPicture, 0xFF, 0xFF, 0xFF, 40, popup), 200) << "the info popup's title and text";
  EXPECT_TRUE(secondTierMarked) << "the second tier's button shows its mark once clicked";
  EXPECT_EQ(windowWidth, 1024) << "the outer zone clicked at the game's own window size";
  EXPECT_EQ(windowHeight, 576);
  // The tier without tokens is drawn at the buttons' faded alpha.
  const auto brightness = [&](const platform::SRect& area) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, tiersPicture.height); ++y) {
      for (int32_t x = std::max(area.left, 0); x < std::min(area.right, tiersPicture.width); ++x) {
        const uint8_t* p = &tiersPicture.pixels[(static_cast<size_t>(y) * tiersPicture.width + x) * 4];
        sum += p[0] + p[1] + p[2];
        ++count;
      }
    }
    return count == 0 ? 0.0 : static_cast<double>(sum) / static_cast<double>(count);
  };
  EXPECT_LT(brightness(plates[2]), 0.8 * brightness(plates[0])) << "the third tier, without tokens, faded";
  const int32_t infoArea = (info.right - info.left) * (info.bottom - info.top);
  EXPECT_GT(CountNear(tiersPicture, kInfoBlue[0], kInfoBlue[1], kInfoBlue[2], 16, info), infoArea / 3)
      << "the header's info button's picture";
  EXPECT_GT(CountNear(picture, kWonLevel[0], kWonLevel[1], kWonLevel[2], 12, ladderItem), 100) << "the first level won";
  EXPECT_GT(CountNear(picture, 0xFF, 0xFF, 0xFF, 12, ball), 20) << "the ball in the goal";
  ASSERT_GT(readyPicture.width, 0);
  std::cout << "goalie: " << CX11ClientRun::SavePng("penalty_goalie_ready.png", readyPicture) << "\n";
  EXPECT_GT(CountNear(readyPicture, kKit[0], kKit[1], kKit[2], 40, goal), 100) << "the goalie in the goal";
  // The spot lies below the goal's middle, far from the window's corner,
  // where a ball placed by the layout alone would show.
  const int32_t ballSide = readyBall.right - readyBall.left;
  EXPECT_GT(ballSide, 0);
  EXPECT_GT(readyBall.top, goal.bottom - ballSide) << "the ball under the goal";
  EXPECT_LT(readyBall.left, (goal.left + goal.right) / 2) << "the ball's left edge left of the goal's middle";
  EXPECT_GT(readyBall.right, (goal.left + goal.right) / 2) << "the ball's right edge right of the goal's middle";
  EXPECT_GT(CountNear(readyPicture, 0xFF, 0xFF, 0xFF, 12, readyBall), ballSide * ballSide / 8)
      << "the ball on its spot";
  // The message strip, laid out in window pixels, leaves the scaled pitch's
  // ball whole: its lower half as white as its upper half.
  EXPECT_LE(readyBall.bottom, infobar.top) << "the ball above the info bar";
  const int32_t middle = (readyBall.top + readyBall.bottom) / 2;
  const platform::SRect upper{readyBall.left, readyBall.top, readyBall.right, middle};
  const platform::SRect lower{readyBall.left, middle, readyBall.right, readyBall.bottom};
  EXPECT_GT(CountNear(readyPicture, 0xFF, 0xFF, 0xFF, 12, lower),
            CountNear(readyPicture, 0xFF, 0xFF, 0xFF, 12, upper) / 2)
      << "the ball's lower half uncovered";
  const platform::SRect corner{0, 0, 2 * ballSide, 2 * ballSide};
  EXPECT_LT(CountNear(readyPicture, 0xFF, 0xFF, 0xFF, 12, corner), 4) << "no ball at the window's top-left";
}

// What the header showed and the game played at one of the mute test's points.
struct SMuteReading {
  platform::gpu::SRgbaImage picture;
  platform::SRect button{};
  bool muted = false;
  bool stored = false;
  int64_t crowd = -1;
  // The mix written since the reading before, heard (not all silence).
  bool heard = false;
};

bool StoredMuted() {
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return settings != nullptr && settings->GetValue("penaltySoundsMuted", value) && value.ToBool();
}

// The penalty opened from the promotions view; in its own window the header's
// mute button, read back from the X server, shows the speaker on its blue
// disc while the crowd's loop is heard in the client's mix. An XTest click
// on it mutes the game: the player's setting keeps it, the crowd stops and
// the mix falls silent, and the button shows the crossed speaker on its grey
// disc. A second click unmutes: the speaker again, the crowd heard again.
TEST(PenaltyGameX11EndToEndTest, TheHeaderMuteButtonMutesTheGameAndShowsItsState) {
  const auto mix = std::make_shared<platform::CCaptureSoundOutput::SStore>();
  platform::UseSoundOutputForTests([mix] { return std::make_unique<platform::CCaptureSoundOutput>(mix); });
  struct SRestoreOutput {
    ~SRestoreOutput() { platform::UseSoundOutputForTests({}); }
  } restoreOutput;
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  // Where the mix stood when the reading's wait began; none while unset.
  std::optional<size_t> mixedBefore;
  CPenaltyOpener opener;
  std::shared_ptr<CTndPenaltyPromotionGame> game;
  std::vector<SMuteReading> readings;
  // A reading listens to the mix from a second of the mixer's output after
  // the game took the click (the mixer's 50 ms ticks go on writing what
  // played before it for a little while) for a second of output more.
  constexpr size_t kSettleFrames = platform::kSoundOutputRate;
  // The mix's frame count from which the reading's state has settled.
  std::optional<size_t> settledFrom;
  bool popupClosed = false;
  const auto read = [&](const CX11ClientRun::SShown& shown) {
    SMuteReading reading;
    if (!run.ClientRectOf(shown.stage, kMuteButton, reading.button) ||
        !run.ServerShowsTheChange(shown.stage->GetWindow())) {
      return false;
    }
    reading.picture = run.ReadWindow(shown.stage->GetWindow());
    reading.muted = game->AreSoundsMuted();
    reading.stored = StoredMuted();
    reading.crowd = game->GetAmbientSound();
    const std::vector<int16_t> samples = mix->Samples();
    const size_t from = std::min(mixedBefore.value_or(0), samples.size());
    reading.heard = std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(),
                                [](int16_t sample) { return sample != 0; });
    readings.push_back(std::move(reading));
    return true;
  };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    if (!game) {
      const CPenaltyOpener::EStep opened = opener.Step(run, lobby->GetMainStage());
      if (opened != CPenaltyOpener::EStep::kOpened) return opened == CPenaltyOpener::EStep::kFailed;
      game = opener.Game();
      deadline.Restart();
    }
    const bool late = deadline.Passed();
    if (CX11ClientRun::FindShownOn(*game, "penaltyGameInfoPopup").object != nullptr) {
      if (!popupClosed) popupClosed = ClickStill(run, *game, "penaltyGameInfoPopupButtonClose");
      return late;
    }
    const auto shown = CX11ClientRun::FindShownOn(*game, kMuteButton);
    if (shown.object == nullptr || !e2etest::CObjectRest::Still(shown.stage, shown.object)) return late;
    // Odd steps click, even ones read once the mix of the settled state is
    // written: before the clicks, muted, unmuted.
    if (step % 2 == 1) {
      if (!ClickStill(run, *game, kMuteButton)) return late;
      ++step;
      settledFrom.reset();
      deadline.Restart();
      return false;
    }
    // The game has taken the click (none before the first reading).
    if (game->AreSoundsMuted() != (step == 2)) return late;
    const size_t written = mix->FrameCount();
    if (!settledFrom) settledFrom = written + kSettleFrames;
    if (written < *settledFrom) return late;
    if (!mixedBefore) mixedBefore = written * static_cast<size_t>(platform::kSoundOutputChannels);
    if (written < *settledFrom + kSettleFrames || !read(shown)) return late;
    mixedBefore.reset();
    settledFrom.reset();
    ++step;
    deadline.Restart();
    return step == 5;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(readings.size(), 3u) << "step " << step << ", " << opener.Walk().Where() << "\n"
                                 << run.Client().Log().substr(0, 4000);
  const char* const names[] = {"penalty_sound_on.png", "penalty_sound_muted.png", "penalty_sound_on_again.png"};
  for (size_t n = 0; n < readings.size(); ++n) {
    SCOPED_TRACE(names[n]);
    const SMuteReading& reading = readings[n];
    std::cout << names[n] << ": " << CX11ClientRun::SavePng(names[n], reading.picture) << "\n";
    const bool muted = n == 1;
    const platform::SRect& button = reading.button;
    const int32_t area = (button.right - button.left) * (button.bottom - button.top);
    EXPECT_EQ(button.right - button.left, 64) << "at the header's size";
    EXPECT_EQ(reading.muted, muted);
    EXPECT_EQ(reading.stored, muted) << "kept in the player's settings";
    EXPECT_EQ(reading.crowd > 0, !muted) << "the crowd's loop";
    EXPECT_EQ(reading.heard, !muted) << "the client's mix";
    const uint8_t(&disc)[3] = muted ? kMutedGrey : kInfoBlue;
    const uint8_t(&other)[3] = muted ? kInfoBlue : kMutedGrey;
    EXPECT_GT(CountNear(reading.picture, disc[0], disc[1], disc[2], 16, button), area / 4) << "the button's disc";
    EXPECT_LT(CountNear(reading.picture, other[0], other[1], other[2], 16, button), area / 50);
    EXPECT_GT(CountNear(reading.picture, 0xFF, 0xFF, 0xFF, 16, button), area / 8) << "the speaker";
  }
}

}  // namespace
