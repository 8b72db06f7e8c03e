#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

std::shared_ptr<tndpokerlib::CTridoraTableLibBase> OpenJackpotTable() {
  return e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
}

std::string Text(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
         std::to_string(rect.Height());
}

bool Intersect(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string TextOf(libvint::IStage* stage, const char* name) {
  auto* field = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(name));
  return field != nullptr ? std::string(field->GetText().c_str()) : std::string();
}

// The sum of the pixel's three channels; 0 outside the picture.
int32_t Brightness(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  return p[0] + p[1] + p[2];
}

// The names of the table window's top-left buttons: the main menu, then the
// auxiliary strip's home and add-table items.
const char* const kTopLeftButtons[] = {"tableMainMenuButton", "pokerAppAuxTabControlItem0",
                                       "pokerAppAuxTabControlItem1"};

// The player buys into the jackpot page's first game by clicks under
// openbox; once the draw is over and the table shows, its blinds panel lies
// clear of the main-menu button and of the home and add-table buttons
// beside it, and the buttons' own pictures show whole over the felt.
TEST(JackpotTableLayoutX11EndToEndTest, TheBlindsPanelKeepsClearOfTheTopLeftButtons) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5"}, {1920, 1080, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum EPhase { kLogin, kJackpotPage, kBuyInPopup, kTableOpens, kRevealed, kDone };
  EPhase phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string failure;
  platform::SRect panel{};
  std::vector<std::pair<std::string, platform::SRect>> buttons;
  std::string blinds;
  std::string nextBlinds;
  platform::gpu::SRgbaImage picture;
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
    libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
    if (deadline.Passed()) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // The jackpot games are the main menu's fifth entry.
        if (menu == nullptr ||
            !run.ClickShown(main, "lobbyMainSDIContainerMainMenu", 4 - menu->GetFirstShownPosition()))
          return false;
        return next(kJackpotPage);
      }
      case kJackpotPage:
        if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return next(kBuyInPopup);
        if (waited % 30 == 29) run.ClickShown(main, "tridoraPlayPageButtonPlay");
        return false;
      case kBuyInPopup:
        if (OpenJackpotTable()) return next(kTableOpens);
        if (waited % 30 == 29) run.ClickShown(modal, "tridoraBuyInPopupButtonPlay");
        return false;
      case kTableOpens: {
        const auto table = OpenJackpotTable();
        if (!table) {
          failure = "the table went";
          return true;
        }
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (table->IsLoading() || !table->IsUILayoutVisible()) return false;
        }
        // The lobby out of the way, the table in front: the X server reads
        // a window's covered parts from what covers them.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        platform::Windows().Raise(table->GetUILayoutStage()->GetWindow()->GetNativeHandle(), true);
        return next(kRevealed);
      }
      case kRevealed: {
        const auto table = OpenJackpotTable();
        if (!table) {
          failure = "the table went";
          return true;
        }
        libvint::IStage* ui = table->GetUILayoutStage();
        // A second for the revealed table's frames, then one the X server shows.
        if (waited < 30 || !run.ServerShowsAFrameSince(ui->GetWindow())) return false;
        if (!run.ClientRectOf(ui, "jpsngBlindsPanel", panel)) {
          if (waited < 600) return false;
          picture = run.ReadWindow(ui->GetWindow());
          failure = "no blinds panel shows";
          return true;
        }
        // The tournament's blinds, as the server's update gives them.
        blinds = TextOf(ui, "jpsngBlindsPanelCurrentSBText") + "/" + TextOf(ui, "jpsngBlindsPanelCurrentBBText");
        nextBlinds = TextOf(ui, "jpsngBlindsPanelNextBlindsText");
        if (blinds != "10/20" && waited < 600) return false;
        buttons.clear();
        for (const char* name : kTopLeftButtons) {
          const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, name);
          platform::SRect rect{};
          if (shown.object != nullptr && run.ClientRectOfObject(shown.stage, shown.object, rect))
            buttons.emplace_back(name, rect);
        }
        picture = run.ReadWindow(ui->GetWindow());
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  if (picture.width > 0) {
    std::cout << "jackpot table: " << CX11ClientRun::SavePng("jackpot_table_blinds_panel.png", picture)
              << "; blinds panel " << Text(panel) << "\n";
  }
  ASSERT_EQ(failure, "") << run.Client().Log();
  ASSERT_GT(picture.width, 0);
  EXPECT_EQ(blinds, "10/20") << "the panel shows the tournament's blinds";
  EXPECT_EQ(nextBlinds, "15/30");
  // The menu button and the home button at least show.
  ASSERT_GE(buttons.size(), 2u);
  for (const auto& [name, rect] : buttons) {
    std::cout << name << " " << Text(rect) << "\n";
    EXPECT_FALSE(Intersect(panel, rect)) << "the blinds panel " << Text(panel) << " under " << name << " "
                                         << Text(rect);
  }
  // The panel's light frame (tools/tableart: lottery_waiting_panel) shows
  // down its whole left edge, brighter than the plate beside it: no button
  // draws over it (the result dialog in the middle of the window leaves
  // that edge free).
  int32_t framed = 0;
  for (int32_t y = panel.top + 6; y < panel.bottom - 6; ++y) {
    if (Brightness(picture, panel.left + 1, y) > Brightness(picture, panel.left + 8, y) + 24) ++framed;
  }
  EXPECT_GE(framed * 100, (panel.Height() - 12) * 95) << "the panel's left frame shows";
}

}  // namespace
