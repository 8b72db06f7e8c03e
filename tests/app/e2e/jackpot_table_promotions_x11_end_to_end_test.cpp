#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_system.h"
#include "tests/app/e2e/jackpot_table_opener.h"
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
  run.Client().m_maxFrames = 6000;
  enum EPhase { kTableOpens, kNudge, kResult, kDone };
  EPhase phase = kTableOpens;
  e2etest::CJackpotTableOpener opener(run);
  int32_t since = 0;
  std::string failure;
  std::string instance;
  std::optional<STridora21ProgressUpdate> firstSeen;
  // Frames that found the step waiting for its announcement with the table UI shown.
  int32_t waitedWithUI = 0;
  int32_t progressAtStep = 0;
  int32_t progressAtResult = 0;
  bool nudgeAtResult = true;
  std::string footer;
  platform::SRect nudgeRect{};
  platform::SRect closeRect{};
  platform::SRect barRect{};
  platform::SRect footerImageRect{};
  platform::SRect footerTextRect{};
  platform::gpu::SRgbaImage nudgePicture;
  platform::gpu::SRgbaImage resultPicture;
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = phase == kTableOpens ? opener.Waited() : run.Client().Frames() - since;
    // The draw, the hand and the six seconds of the wheel's step take about fifteen seconds.
    const std::shared_ptr<CTridoraTableLibBase> table = opener.Table();
    if (waited > 1800) return fail("phase " + std::to_string(phase) + " timed out");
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

  // The nudge at the reveal: its teal close button, its title's light cyan
  // letters and the multiplier's white ones at the bar's end.
  const int32_t closeArea = closeRect.Width() * closeRect.Height();
  EXPECT_GT(CountNear(nudgePicture, 0x00, 0x83, 0x8F, 16, Within(closeRect, 2)), closeArea / 2) << "the close button";
  const platform::SRect title{nudgeRect.left, nudgeRect.top, nudgeRect.right, barRect.top};
  EXPECT_GT(CountNear(nudgePicture, 0x80, 0xDE, 0xEA, 40, title), 40) << "the title's letters";
  EXPECT_GT(CountNear(nudgePicture, 0xFF, 0xFF, 0xFF, 40, barRect), 20) << "the bar's multiplier";

  // The result: the nudge went with the game; the footer names queue 401's
  // jackpot (its buy-in times the queue's 1000) and the four games of five
  // left, in the gold of the definition's launch entry beside its ticket.
  EXPECT_FALSE(nudgeAtResult);
  EXPECT_EQ(footer, "Jackpot €1,000: 4 games left at €1 Hold'em");
  EXPECT_GT(CountNear(resultPicture, 255, 170, 40, 12, footerImageRect), 100) << "the footer's ticket";
  EXPECT_GT(CountNear(resultPicture, 255, 213, 79, 40, footerTextRect), 40) << "the footer's gold letters";
}

}  // namespace
