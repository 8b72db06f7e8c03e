#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr platform::SSize kLobbySize{1280, 800};
constexpr platform::SSize kSmallestLobby{1024, 640};
// The about box's name and the menu's "Log out" are amber, its other texts white.
constexpr uint8_t kAmber[3] = {255, 193, 7};

std::string Describe(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

libvint::CListView* MenuList(CTalmirLobby* lobby) {
  return dynamic_cast<libvint::CListView*>(
      CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
}

// At the lobby's reference size the slide menu shows all its rows, the
// last ("About" with its version line, "Log out") inside the window without
// scrolling; a real click on the version line opens the about box, whose
// name and Close caption are drawn. The double runs as in demo mode, where
// the lobby builds the box before its bold font has loaded.
TEST(LobbySlideMenuAboutX11EndToEndTest, TheMenusLastRowsShowAndTheAboutBoxDrawsItsNameAndCaption) {
  CX11ClientRun run({"--dealer", "--new-feature-balloon"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kShrinking, kSizing, kMenu, kAbout, kShown, kDone } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t rows = 0;
  int32_t shownRows = 0;
  platform::SRect version{};
  platform::SRect name{};
  platform::SRect close{};
  platform::gpu::SRgbaImage menu;
  platform::gpu::SRgbaImage about;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    const int32_t waited = frames - since;
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    switch (phase) {
      // The player makes the window smaller and larger again first: the lobby lays itself out anew.
      case kLogin:
        run.ResizeOnServer(window, kSmallestLobby);
        return next(kShrinking);
      case kShrinking:
        if (run.ServerClientSize(window) != kSmallestLobby || window->GetClientWidth() != kSmallestLobby.width)
          return deadline.Passed();
        if (waited < 30) return false;
        run.ResizeOnServer(window, kLobbySize);
        return next(kSizing);
      case kSizing:
        if (run.ServerClientSize(window) != kLobbySize || window->GetClientWidth() != kLobbySize.width)
          return deadline.Passed();
        return waited < 30 ? false : next(kMenu);
      case kMenu: {
        libvint::CListView* list = MenuList(lobby);
        if (list == nullptr) {
          if (waited % 60 == 59) run.ClickShown(lobby->GetMainStage(), "lobbyMainMenuButton");
          return deadline.Passed();
        }
        // The slide takes a quarter of a second; the rows are read once it stands.
        if (waited < 90 || !list->GetDataProvider()) return false;
        rows = list->GetDataProvider()->GetCount();
        shownRows = list->GetNumChildren();
        run.ClientRectOf(modal, "lobbySlideMenuMenuItemAction", version);
        if (!run.ServerShowsTheChange(window)) return false;
        menu = run.ReadWindow(window);
        return next(kAbout);
      }
      case kAbout:
        if (CX11ClientRun::FindShownObject(modal, "appAboutPopup") != nullptr) return next(kShown);
        if (waited % 60 == 0) run.ClickShown(modal, "lobbySlideMenuMenuItemAction");
        return deadline.Passed();
      case kShown:
        if (waited < 60 || !run.ServerShowsTheChange(window)) return false;
        run.ClientRectOf(modal, "appName", name);
        run.ClientRectOf(modal, "aboutCloseButton", close);
        about = run.ReadWindow(window);
        return next(kDone) || true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(menu.width, 0) << run.Client().Log();
  std::cout << "the slide menu: " << CX11ClientRun::SavePng("lobby_slide_menu.png", menu) << "\n";
  EXPECT_EQ(shownRows, rows) << "every row of the menu is laid out";
  EXPECT_GT(version.top, 0);
  EXPECT_LE(version.bottom, kLobbySize.height) << "the about row's version line " << Describe(version);
  // "Log out", the last row, is drawn in amber under the version line.
  const platform::SRect logOut{0, version.bottom, version.left + 200, kLobbySize.height};
  EXPECT_GT(CountNear(menu, kAmber[0], kAmber[1], kAmber[2], 12, logOut), 80) << "Log out in " << Describe(logOut);

  ASSERT_GT(about.width, 0) << "the click on the version line opened no about box\n" << run.Client().Log();
  std::cout << "the about box: " << CX11ClientRun::SavePng("lobby_about_popup.png", about) << "\n";
  EXPECT_GT(name.right - name.left, 40) << "the name's box " << Describe(name);
  EXPECT_GT(CountNear(about, kAmber[0], kAmber[1], kAmber[2], 12, name), 60) << "the name in " << Describe(name);
  ASSERT_GT(close.right - close.left, 0);
  // The caption's white inside the button, its frame's edge left out.
  const platform::SRect inside{close.left + 6, close.top + 6, close.right - 6, close.bottom - 6};
  EXPECT_GT(CountNear(about, 255, 255, 255, 40, inside), 60) << "Close in " << Describe(close);
}

}  // namespace
