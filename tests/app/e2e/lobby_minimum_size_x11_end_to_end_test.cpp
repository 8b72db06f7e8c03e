#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace {

constexpr platform::SSize kMinimumLobby{1024, 640};

// Whether the X server and the lobby's window both have its smallest size
// and 30 frames were drawn since it was asked for.
bool HasMinimumSize(CX11ClientRun& run, libvint::IWindow* window, int32_t waited) {
  return run.ServerClientSize(window) == kMinimumLobby && window->GetClientWidth() == kMinimumLobby.width &&
         waited >= 30;
}

std::string Describe(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// At the lobby's smallest size the cash page's Play button lies above the
// bottom bar, and a real click on it opens the selected game's table.
TEST(LobbyMinimumSizeX11EndToEndTest, TheCashPagesPlayButtonShowsAndOpensTheTable) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kSizing, kSelect, kPlay, kOpened } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::SRect play{};
  platform::SRect bar{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* main = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const int32_t waited = frames - since;
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      case kLogin:
        run.ResizeOnServer(window, kMinimumLobby);
        return next(kSizing);
      case kSizing:
        if (!HasMinimumSize(run, window, waited)) return deadline.Passed();
        return next(kSelect);
      case kSelect: {
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() == 0)
          return deadline.Passed();
        if (list->GetSelectedPosition() != 0) {
          if (waited % 30 == 29) run.ClickShown(main, "cashPlayPageGamesListView", -list->GetFirstShownPosition());
          return deadline.Passed();
        }
        if (!run.ClientRectOf(main, "cashPlayPageButtonPlay", play)) return deadline.Passed();
        if (!run.ServerShowsTheChange(window)) return false;
        run.ClientRectOf(main, "lobbyBottomBarButtonsContainer", bar);
        picture = run.ReadWindow(window);
        return next(kPlay);
      }
      case kPlay:
        if (!e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().empty()) return next(kOpened) || true;
        if (waited % 30 == 0) run.ClickShown(main, "cashPlayPageButtonPlay");
        return deadline.Passed();
      case kOpened:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << run.Client().Log();
  std::cout << "the cash page at 1024 x 640: " << CX11ClientRun::SavePng("lobby_minimum_cash_page.png", picture)
            << "\n";
  EXPECT_LE(play.bottom, bar.top) << "Play " << Describe(play) << ", the bottom bar " << Describe(bar);
  EXPECT_EQ(phase, kOpened) << "the clicks on Play opened no table";
}

// A lobby page whose Play button a player presses at the lobby's smallest
// size: the main menu's entry that opens it, the list whose first row is
// selected first (none when the page has no list) and what answers Play.
struct SPlayPage {
  const char* name;
  int32_t menuEntry;
  const char* list;
  const char* play;
  std::function<bool(CTalmirLobby* lobby)> answered;
};

// On the sit-and-go and fast cash pages, too, Play lies above the bottom bar
// at 1024 x 640 and a real click on it answers: the buy-in popup, the table.
TEST(LobbyMinimumSizeX11EndToEndTest, TheSitAndGoAndFastCashPagesPlayButtonsShowAndAnswer) {
  const SPlayPage pages[] = {
      {"sit-and-go", 1, "sngPlayPageGamesListView", "sngPlayPageButtonPlay",
       [](CTalmirLobby* lobby) {
         return CX11ClientRun::FindShownObject(lobby->GetModalStage(), "sngBuyInPopup") != nullptr;
       }},
      {"fast cash", 3, nullptr, "lumora20PlayPageButtonPlay",
       [](CTalmirLobby*) {
         return e2etest::FirstListedModuleOf<tndpokerlib::CLumora20CashGameTableLibBase>() != nullptr;
       }},
  };
  for (const SPlayPage& page : pages) {
    CX11ClientRun run({"--tournaments", "0"});
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    enum { kLogin, kSizing, kOpen, kSelect, kPlay, kAnswered } phase = kLogin;
    int32_t since = 0;
    // The guard of each step's wait against a hang.
    e2etest::CStepDeadline deadline;
    platform::SRect play{};
    platform::SRect bar{};
    platform::gpu::SRgbaImage picture;
    const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      libvint::IWindow* window = CLobbyClientRun::MainWindow();
      libvint::IStage* main = lobby->GetMainStage();
      const int32_t frames = run.Client().Frames();
      const int32_t waited = frames - since;
      const auto next = [&](auto following) {
        phase = following;
        since = frames;
        deadline.Restart();
        return false;
      };
      switch (phase) {
        case kLogin:
          run.ResizeOnServer(window, kMinimumLobby);
          return next(kSizing);
        case kSizing:
          if (!HasMinimumSize(run, window, waited)) return deadline.Passed();
          return next(kOpen);
        case kOpen: {
          if (CX11ClientRun::FindShownObject(main, page.play) != nullptr) return next(kSelect);
          auto* menu =
              dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
          if (menu != nullptr && waited % 30 == 29)
            run.ClickShown(main, "lobbyMainSDIContainerMainMenu", page.menuEntry - menu->GetFirstShownPosition());
          return deadline.Passed();
        }
        case kSelect: {
          auto* list = page.list == nullptr
                           ? nullptr
                           : dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, page.list));
          if (page.list != nullptr &&
              (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() == 0))
            return deadline.Passed();
          if (list != nullptr && list->GetSelectedPosition() != 0) {
            if (waited % 30 == 29) run.ClickShown(main, page.list, -list->GetFirstShownPosition());
            return deadline.Passed();
          }
          if (!run.ClientRectOf(main, page.play, play) || waited < 30) return deadline.Passed();
          if (!run.ServerShowsTheChange(window)) return false;
          run.ClientRectOf(main, "lobbyBottomBarButtonsContainer", bar);
          picture = run.ReadWindow(window);
          return next(kPlay);
        }
        case kPlay:
          if (page.answered(lobby)) return next(kAnswered) || true;
          if (waited % 30 == 0) run.ClickShown(main, page.play);
          return deadline.Passed();
        case kAnswered:
          return true;
      }
      return true;
    });
    EXPECT_EQ(exitCode, 0) << page.name;
    ASSERT_GT(picture.width, 0) << page.name << ": " << run.Client().Log();
    const std::string png = std::string("lobby_minimum_") + (page.menuEntry == 1 ? "sng" : "fast_cash") + "_page.png";
    std::cout << "the " << page.name << " page at 1024 x 640: " << CX11ClientRun::SavePng(png, picture) << "\n";
    EXPECT_LE(play.bottom, bar.top) << page.name << ": Play " << Describe(play) << ", the bottom bar " << Describe(bar);
    EXPECT_EQ(phase, kAnswered) << page.name << ": the clicks on Play opened nothing";
  }
}

}  // namespace
