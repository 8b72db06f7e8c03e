#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_system.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using namespace tndpokerlib;

IPromotionProviderItemTridora21* TokenWheel() {
  IPromotionsHelperService* hub = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) || hub == nullptr) return nullptr;
  void* found = nullptr;
  if (!hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)) return nullptr;
  return static_cast<IPromotionProviderItemTridora21*>(found);
}

// The wheel's first pending step for the instance; the double's pushes
// before the game name no instance, so the game's step is among the first ids.
std::optional<STridora21ProgressUpdate> PendingStepOf(const std::string& instance) {
  IPromotionProviderItemTridora21* wheel = TokenWheel();
  if (wheel == nullptr || instance.empty()) return std::nullopt;
  for (uint64_t id = 1; id <= 16; ++id) {
    STridora21ProgressUpdate update;
    if (wheel->GetProgressUpdate(id, update) && instance == update.instance.c_str()) return update;
  }
  return std::nullopt;
}

std::string TextOf(libvint::IDisplayObject* object) {
  auto* text = dynamic_cast<libvint::CTextField*>(object);
  return text != nullptr ? text->GetText().c_str() : "";
}

platform::SRect Within(const platform::SRect& outer, int32_t inset) {
  return {outer.left + inset, outer.top + inset, outer.right - inset, outer.bottom - inset};
}

// In the double's demo promotions ("--promotions") the player opens the
// jackpot table by real clicks (the main menu's jackpot entry, the page's
// Play, the buy-in popup's Play). The revealed table shows the token wheel's
// nudge; the table UI tells the wheel its instance, so that the double's
// "campaignUpdate" for the game, sent with the hand, is announced then
// rather than after the open table's guard, and is consumed before the
// result. The game's result dialog carries the launch promotion's footer:
// the active jackpot of queue 401 with its games left, dressed as the
// table's definition says. Both are read back from the X server.
TEST(JackpotTablePromotionsX11EndToEndTest, TheRevealedTableShowsTheWheelsNudgeAndItsResultTheLaunchFooter) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum EPhase { kTableOpens, kNudge, kResult, kDone };
  EPhase phase = kTableOpens;
  e2etest::CJackpotTableOpener opener(run);
  e2etest::CStepDeadline deadline;
  std::string failure;
  std::string instance;
  std::optional<STridora21ProgressUpdate> firstSeen;
  // Frames that found the step waiting for its announcement with the table UI shown.
  int32_t waitedWithUI = 0;
  int32_t progressAtStep = 0;
  int32_t progressAtResult = 0;
  bool nudgeAtResult = true;
  std::string footer;
  std::string barText;
  platform::SRect nudgeRect{};
  platform::SRect closeRect{};
  platform::SRect barRect{};
  platform::SRect footerImageRect{};
  platform::SRect footerTextRect{};
  platform::gpu::SRgbaImage nudgePicture;
  platform::gpu::SRgbaImage resultPicture;
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    // The draw, the hand and the six seconds of the wheel's step take about fifteen seconds.
    const bool late = phase == kTableOpens ? opener.Late() : deadline.Passed();
    const std::shared_ptr<CTridoraTableLibBase> table = opener.Table();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    if (phase > kTableOpens && !table) return fail("the table went");
    // The step as the wheel holds it. It may come before the table UI and
    // wait; the table UI tells the wheel its instance, which announces it at
    // once, so it never waits while the UI shows (a frame may fall between
    // the two), as it would for the open table's guard of 5 s.
    if (const std::optional<STridora21ProgressUpdate> pending = PendingStepOf(instance); pending && table) {
      if (!firstSeen) {
        firstSeen = pending;
        progressAtStep = run.Client().Received(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS);
      }
      const std::lock_guard lock(table->GetModuleMutex());
      waitedWithUI += table->IsUILayoutVisible() && !pending->announced ? 1 : 0;
    }
    switch (phase) {
      case kTableOpens:
        if (!opener.Step(lobby)) return false;
        instance = opener.Table()->GetInstanceId().c_str();
        // The lobby moved off the table's window, which is raised: the X
        // server reads a window's covered parts from what covers them.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        if (libvint::IStage* stage = opener.Table()->GetLandscapeStage()) {
          platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
        }
        return next(kNudge);
      case kNudge: {
        // The revealed table with the wheel's nudge.
        libvint::IStage* ui = table->GetUILayoutStage();
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (!table->IsUILayoutVisible() ||
              CX11ClientRun::FindShownObject(ui, "tridora21TableProgressNudge") == nullptr)
            return false;
        }
        if (!run.ClientRectOf(ui, "tridora21TableProgressNudge", nudgeRect) ||
            !run.ClientRectOf(ui, "tridora21TableProgressNudgeButtonClose", closeRect) ||
            !run.ClientRectOf(ui, "tridora21TableProgressNudgeBar", barRect))
          return false;
        if (!run.ServerShowsAFrameSince(ui->GetWindow())) return false;
        nudgePicture = run.ReadWindow(ui->GetWindow());
        {
          const std::lock_guard lock(table->GetModuleMutex());
          barText = TextOf(
              libvint::TndGetChildByIndexPath(ui->FindObjectByName("tridora21TableProgressNudgeBar"), "3/0").get());
        }
        return next(kResult);
      }
      case kResult: {
        libvint::IStage* ui = table->GetUILayoutStage();
        // Once the step was consumed, by the bar or by its time-out.
        if (!firstSeen || PendingStepOf(instance)) return false;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          const auto popup = table->GetPlayAgainPopup();
          if (!popup || !popup->IsShown()) return false;
          footer = TextOf(CX11ClientRun::FindShownObject(ui, "tridoraPlayAgainPopupBottomAreaInfoText"));
          nudgeAtResult = CX11ClientRun::FindShownObject(ui, "tridora21TableProgressNudge") != nullptr;
        }
        if (!run.ClientRectOf(ui, "tridoraPlayAgainPopupBottomAreaImage", footerImageRect) ||
            !run.ClientRectOf(ui, "tridoraPlayAgainPopupBottomAreaInfoText", footerTextRect))
          return false;
        if (!run.ServerShowsAFrameSince(ui->GetWindow())) return false;
        resultPicture = run.ReadWindow(ui->GetWindow());
        progressAtResult = run.Client().Received(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS);
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone);
  std::cout << "jackpot table's promotions: " << CX11ClientRun::SavePng("jackpot_table_promotions.png", nudgePicture)
            << "\njackpot table's result footer: "
            << CX11ClientRun::SavePng("jackpot_table_promotions_result.png", resultPicture) << "\n";

  // The step reached the wheel and was announced once the table UI told
  // the wheel its instance; its consumption posted the wheel's progress.
  ASSERT_TRUE(firstSeen.has_value()) << "the double's step for " << instance << " never reached the wheel";
  EXPECT_LE(waitedWithUI, 1) << "the step waited for the open table's guard";
  EXPECT_EQ(firstSeen->multiplier, 300);
  EXPECT_EQ(firstSeen->collectedMultiplier, 800);
  EXPECT_GT(progressAtResult, progressAtStep);

  // The nudge at the reveal: its teal close button with the white cross on
  // it, its title's light cyan letters and the multiplier's white ones at
  // the bar's end.
  const int32_t closeArea = closeRect.Width() * closeRect.Height();
  EXPECT_GT(CountNear(nudgePicture, 0x00, 0x83, 0x8F, 16, Within(closeRect, 2)), closeArea / 2) << "the close button";
  EXPECT_GT(CountNear(nudgePicture, 0xFF, 0xFF, 0xFF, 40, closeRect), closeArea / 24) << "the close button's cross";
  const platform::SRect title{nudgeRect.left, nudgeRect.top, nudgeRect.right, barRect.top};
  EXPECT_GT(CountNear(nudgePicture, 0x80, 0xDE, 0xEA, 40, title), 40) << "the title's letters";
  EXPECT_GT(CountNear(nudgePicture, 0xFF, 0xFF, 0xFF, 40, barRect), 20) << "the bar's multiplier";
  // The double's 5x before the game, or the game's step on to 8x: never "0.0".
  EXPECT_TRUE(barText == "5" || barText == "8") << barText;

  // The result: the nudge went with the game; the footer names queue 401's
  // jackpot (its buy-in times the queue's 1000) and the four games of five
  // left, in the gold of the definition's launch entry beside its ticket.
  EXPECT_FALSE(nudgeAtResult);
  EXPECT_EQ(footer, "Jackpot €1,000: 4 games left at €1 Hold'em");
  EXPECT_GT(CountNear(resultPicture, 255, 170, 40, 12, footerImageRect), 100) << "the footer's ticket";
  EXPECT_GT(CountNear(resultPicture, 255, 213, 79, 40, footerTextRect), 40) << "the footer's gold letters";
}

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where the stage puts an object laid out in its bottom-left corner, in the
// window's client pixels, whether it shows or not.
platform::SRect BottomLeftRect(libvint::IStage* stage, const char* name) {
  platform::SRect out{};
  stage->GetStageObject().Lock();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
  const libvint::CLayoutParams* params = object != nullptr ? object->GetLayoutParams() : nullptr;
  const libvint::SSize size = stage->GetStageObjectSize();
  if (params != nullptr && size.width > 0 && size.height > 0) {
    const libvint::SRect viewport = stage->GetViewportRect();
    const auto x = [&](int64_t at) {
      return viewport.left + static_cast<int32_t>(at * (viewport.right - viewport.left) / size.width);
    };
    const auto y = [&](int64_t at) {
      return viewport.top + static_cast<int32_t>(at * (viewport.bottom - viewport.top) / size.height);
    };
    const int32_t bottom = size.height - params->m_bottomMargin;
    out = {x(params->m_leftMargin), y(bottom - params->m_layoutHeight), x(params->m_leftMargin + params->m_layoutWidth),
           y(bottom)};
  }
  stage->GetStageObject().Unlock();
  return out;
}

// The revealed jackpot table's token-wheel nudge and the launch countdown's
// place in the bottom-left corner (the countdown shows there whenever a
// launch round comes due, also while the nudge shows) at the table's default
// size and at the smallest tiled one: apart, both inside the window, the
// nudge read back whole from the X server.
TEST(JackpotTablePromotionsX11EndToEndTest, TheWheelsNudgeLeavesTheLaunchCountdownsCornerFree) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CJackpotTableOpener opener(run);
  struct SShot {
    platform::SSize size;
    platform::SRect countdown;
    platform::SRect nudge;
    platform::SRect nudgeClose;
    platform::gpu::SRgbaImage picture;
  };
  std::vector<SShot> shots;
  const std::vector<platform::SSize> sizes = {{1024, 576}, {960, 540}};
  bool opened = false;
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opened) {
      if (opener.Late()) return true;
      if (!opener.Step(lobby)) return false;
      opened = true;
      deadline.Restart();
      platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                std::nullopt);
      if (libvint::IStage* stage = opener.Table()->GetLandscapeStage())
        platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
      return false;
    }
    const std::shared_ptr<CTridoraTableLibBase> table = opener.Table();
    if (!table || deadline.Passed()) return true;
    libvint::IStage* ui = table->GetUILayoutStage();
    const platform::SSize wanted = sizes[shots.size()];
    {
      const std::lock_guard lock(table->GetModuleMutex());
      if (!table->IsUILayoutVisible() || CX11ClientRun::FindShownObject(ui, "tridora21TableProgressNudge") == nullptr)
        return false;
    }
    libvint::IWindow* window = ui->GetWindow();
    if (window->GetClientWidth() != wanted.width || window->GetClientHeight() != wanted.height) {
      window->SetClientSize(wanted.width, wanted.height);
      return false;
    }
    SShot shot{wanted, BottomLeftRect(ui, "jpManiaTableNudgeCtrl"), {}, {}, {}};
    const libvint::SRect viewport = ui->GetViewportRect();
    if (viewport.right - viewport.left != wanted.width || shot.countdown.bottom != wanted.height - 8 ||
        !run.ClientRectOf(ui, "tridora21TableProgressNudge", shot.nudge) ||
        !run.ClientRectOf(ui, "tridora21TableProgressNudgeButtonClose", shot.nudgeClose) ||
        !run.ServerShowsAFrameSince(window))
      return false;
    shot.picture = run.ReadWindow(window);
    shots.push_back(std::move(shot));
    return shots.size() == sizes.size();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(shots.size(), sizes.size()) << "the nudge never showed at every size\n" << run.Client().Log();
  for (const SShot& shot : shots) {
    SCOPED_TRACE(testing::Message() << shot.size.width << "x" << shot.size.height);
    std::cout << "nudge: "
              << CX11ClientRun::SavePng("jackpot_table_nudge_" + std::to_string(shot.size.width) + ".png", shot.picture)
              << "\n";
    EXPECT_FALSE(Overlap(shot.countdown, shot.nudge))
        << "countdown " << shot.countdown.left << "," << shot.countdown.top << " nudge " << shot.nudge.left << ","
        << shot.nudge.top << "-" << shot.nudge.right << "," << shot.nudge.bottom;
    EXPECT_GT(shot.countdown.right, shot.countdown.left) << "the countdown laid out";
    for (const platform::SRect& panel : {shot.countdown, shot.nudge}) {
      EXPECT_TRUE(panel.left >= 0 && panel.top >= 0 && panel.right <= shot.picture.width &&
                  panel.bottom <= shot.picture.height)
          << "inside the window";
    }
    const int32_t closeArea = shot.nudgeClose.Width() * shot.nudgeClose.Height();
    EXPECT_GT(CountNear(shot.picture, 0x00, 0x83, 0x8F, 16, Within(shot.nudgeClose, 2)), closeArea / 2)
        << "the nudge's close button";
  }
}

}  // namespace
