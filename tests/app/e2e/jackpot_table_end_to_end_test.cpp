#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

std::shared_ptr<tndpokerlib::CTridoraTableLibBase> OpenJackpotTable() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  for (uint64_t i = 0; i < modules->GetGameModulesCount(); ++i) {
    if (auto table = std::dynamic_pointer_cast<tndpokerlib::CTridoraTableLibBase>(modules->GetGameModuleAt(i))) {
      return table;
    }
  }
  return nullptr;
}

// The player opens the jackpot page from the lobby's main menu and presses
// Play (XTest clicks on real X11 windows under Xvfb), which brings up the
// jackpot buy-in popup; the popup's own Play, pressed where it is drawn,
// joins the page's first queue (306, the cheapest) and closes the popup; the
// jackpot table opens in its own window, joins the double's queue, greets
// the double's table and starts the double's draw on the running engine
// until its UI shows. The table's window is read back from the X server
// during the draw and once its UI shows.
TEST(JackpotTableEndToEndTest, TheLobbysJackpotPageOpensTheTableWhichStartsTheDoublesDrawInItsOwnWindow) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5"});
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  COperatorDouble& operatorDouble = run.Client().Double();
  enum EPhase { kLogin, kJackpotPage, kBuyInPopup, kTableOpens, kDraw, kReveal, kDone };
  EPhase phase = kLogin;
  int32_t since = 0;
  std::string failure;
  platform::gpu::SRgbaImage drawPicture;
  platform::gpu::SRgbaImage revealedPicture;
  int32_t drawState = -1;
  int32_t revealedAt = -1;
  int32_t playPresses = 0;
  bool popupClosed = false;
  std::string instance;
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "jackpot table: " << why << "\n" << operatorDouble.ScriptStatus(0) << "\n";
    const std::string log = run.Client().Log();
    std::cerr << log.substr(log.size() > 12000 ? log.size() - 12000 : 0) << "\n";
    return true;
  };
  // The table's window as the X server shows it.
  const auto readTable = [&](tndpokerlib::CTridoraTableLibBase& table) {
    libvint::IStage* stage = table.GetLandscapeStage();
    return stage == nullptr ? platform::gpu::SRgbaImage() : run.ReadWindow(stage->GetWindow());
  };
  // The lobby's window moved off the table's and the table's raised: the X server reads a window's covered
  // parts from what covers them.
  const auto uncoverTable = [&](tndpokerlib::CTridoraTableLibBase& table) {
    platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                              std::nullopt);
    if (libvint::IStage* stage = table.GetLandscapeStage()) {
      platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
    }
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    // The buy-in popup is on the lobby's modal stage.
    libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
    if (waited > 900) {
      std::string shown;
      for (const char* name : {"tridoraPlayPage", "tridoraPlayPageButtonPlay"}) {
        shown += std::string(name) + (CX11ClientRun::FindShownObject(main, name) ? " shown " : " - ");
      }
      shown += std::string("tridoraBuyInPopupButtonPlay") +
               (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") ? " shown" : " -");
      if (auto* button = dynamic_cast<libvint::CDisplayObject*>(
              CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay"))) {
        platform::SPoint point;
        const bool found = run.ScreenPointOf(modal, "tridoraBuyInPopupButtonPlay", 0.5f, 0.5f, point);
        shown += std::string(" enabled ") + (button->IsEnabled() ? "1" : "0") + " touchable " +
                 (button->IsTouchable() ? "1" : "0") + " at " + std::to_string(found) + " " + std::to_string(point.x) +
                 "," + std::to_string(point.y);
      }
      return fail("phase " + std::to_string(phase) + " timed out: " + shown);
    }
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // "Tridora" is the main menu's fifth entry.
        if (menu == nullptr ||
            !run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 4 - menu->GetFirstShownPosition()))
          return false;
        return next(kJackpotPage);
      }
      case kJackpotPage:
        // The play page's button, pressed a second apart until the buy-in popup shows.
        if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return next(kBuyInPopup);
        if (waited % 30 == 29) run.ClickShown(main, "tridoraPlayPageButtonPlay");
        return false;
      case kBuyInPopup:
        if (OpenJackpotTable()) return next(kTableOpens);
        // The popup's Play where it is drawn, pressed a second apart until the table opens.
        if (waited % 30 == 29 && run.ClickShown(modal, "tridoraBuyInPopupButtonPlay")) ++playPresses;
        return false;
      case kTableOpens: {
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        if (table->IsLoading()) return false;
        const std::lock_guard lock(table->GetModuleMutex());
        instance = table->GetInstanceId().c_str();
        if (!table->GetLottery() || !table->GetLottery()->IsPlaying()) return false;
        popupClosed = CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") == nullptr;
        uncoverTable(*table);
        return next(kDraw);
      }
      case kDraw: {
        // A second into the draw: the first level's items over the table.
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        if (waited < 30) return false;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          drawState = table->GetLottery()->GetState();
          if (table->IsUILayoutVisible()) return fail("revealed before the picture");
        }
        drawPicture = readTable(*table);
        return next(kReveal);
      }
      case kReveal: {
        const auto table = OpenJackpotTable();
        if (!table) return fail("the table went");
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (!table->IsUILayoutVisible()) return false;
        }
        // The table's UI shows; a second for its frames.
        if (revealedAt < 0) revealedAt = run.Client().Frames();
        if (run.Client().Frames() - revealedAt < 30) return false;
        revealedPicture = readTable(*table);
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

  EXPECT_GE(playPresses, 1);
  EXPECT_TRUE(popupClosed) << "the popup's Play closes it";
  // The table's own commands at the double: its join and its greeting.
  const CTndVariant joins = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=joinSNGQueues", 1, 5000));
  ASSERT_EQ(joins.Count(), 1u);
  EXPECT_TRUE(
      jsontest::Member(*joins.GetVector()[0], "params")
          .Equals(jsontest::ParseJson(R"({"sngids": [306], "instance": ")" + instance + R"(", "buyInType": "real"})")))
      << operatorDouble.Received("kind=xmpp&action=joinSNGQueues", 1, 5000);
  EXPECT_EQ(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 1, 5000)).Count(), 1u)
      << "the table's greeting at the double's table";

  ASSERT_GT(drawPicture.width, 0);
  ASSERT_GT(revealedPicture.width, 0);
  std::cout << "jackpot table during the draw: " << CX11ClientRun::SavePng("jackpot_table_x11_draw.png", drawPicture)
            << "\njackpot table revealed: " << CX11ClientRun::SavePng("jackpot_table_x11_revealed.png", revealedPicture)
            << "\n";
  EXPECT_GE(drawState, 0);
  // Both pictures are the table window's, read whole; the draw's and the
  // felt's pixels are checked by the views' picture tests.
  EXPECT_GT(drawPicture.width * drawPicture.height, 0);
  EXPECT_EQ(revealedPicture.width, drawPicture.width);
  EXPECT_EQ(revealedPicture.height, drawPicture.height);
}

}  // namespace
