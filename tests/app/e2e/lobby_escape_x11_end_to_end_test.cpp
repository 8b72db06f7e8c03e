#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// One real click on a shown object of the lobby's main or modal stage (at
// its child when `child` is 0 or more).
struct SClick {
  bool modal = false;
  const char* name = "";
  int32_t child = -1;
};

// A popup the player opens with real clicks and closes with Esc: its view
// and a colour of it that only it shows, with how many pixels of it show
// while it is open.
struct SPopupCase {
  const char* popup;
  std::vector<SClick> clicks;
  const char* viewClass;
  uint8_t rgb[3];
  int32_t shownPixels;
  const char* picture;
};

bool ViewShown(CTalmirLobby& lobby, const char* className) {
  const auto view = lobby.GetView(className);
  return view && view->IsShown();
}

// Each lobby popup with a close button closes on Esc pressed over the
// lobby's window: the sit-and-go buy-in (its gold frame,
// tools/popupart/draw_buyin_popups.py) and the notifications inbox (its
// header, tools/lobbyart/draw_notifications.py).
TEST(LobbyEscapeX11EndToEndTest, EscClosesTheLobbysOpenPopup) {
  const std::vector<SPopupCase> cases = {
      {"the sit-and-go buy-in",
       {{false, "lobbyMainSDIContainerMainMenu", 1}, {false, "sngPlayPageButtonPlay"}},
       "CTndPokerSngBuyInPopup",
       {212, 175, 55},
       4000,
       "lobby_escape_sng_buy_in"},
      {"the notifications inbox",
       {{false, "lobbyOpenNotificationsListPopupButton"}},
       "CTndPokerNotificationsListPopup",
       {0, 121, 107},
       // The ticket banner may stand over part of its header.
       3000,
       "lobby_escape_inbox"},
  };
  for (const SPopupCase& popup : cases) {
    SCOPED_TRACE(popup.popup);
    CX11ClientRun run;
    if (!run.HasServer()) GTEST_SKIP() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    run.Client().m_maxFrames = 2400;
    size_t clicked = 0;
    int32_t since = 0;
    bool escPressed = false;
    bool closed = false;
    platform::gpu::SRgbaImage open;
    platform::gpu::SRgbaImage after;
    const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      const int32_t frames = run.Client().Frames();
      if (frames - since < 30) return false;
      if (clicked < popup.clicks.size()) {
        const SClick& click = popup.clicks[clicked];
        if (run.ClickShown(click.modal ? lobby->GetModalStage() : lobby->GetMainStage(), click.name, click.child)) {
          ++clicked;
          since = frames;
        } else if (clicked > 0 && frames - since > 90) {
          --clicked;
        }
        return frames > 2000;
      }
      libvint::IWindow* window = lobby->GetMainStage()->GetWindow();
      if (!escPressed) {
        if (!ViewShown(*lobby, popup.viewClass)) return frames - since > 900;
        // A moment for its first picture; the pointer is still over the window.
        if (frames - since < 60) return false;
        open = run.ReadWindow(window);
        run.PressKey("Escape");
        escPressed = true;
        since = frames;
        return false;
      }
      if (ViewShown(*lobby, popup.viewClass)) {
        if (frames - since <= 90) return false;
        after = run.ReadWindow(window);
        return true;
      }
      closed = true;
      after = run.ReadWindow(window);
      return true;
    });
    EXPECT_EQ(exitCode, 0);
    if (open.width > 0) std::cout << CX11ClientRun::SavePng(std::string(popup.picture) + ".png", open) << "\n";
    if (after.width > 0) std::cout << CX11ClientRun::SavePng(std::string(popup.picture) + "_closed.png", after) << "\n";
    ASSERT_EQ(clicked, popup.clicks.size()) << run.Client().Log();
    ASSERT_TRUE(escPressed) << "the popup did not open";
    const int32_t shown = CountNear(open, popup.rgb[0], popup.rgb[1], popup.rgb[2], 4);
    EXPECT_GT(shown, popup.shownPixels) << "it showed";
    EXPECT_TRUE(closed) << "Esc left it open";
    // The banner's edge keeps a strip of the inbox's colour, wider while the
    // banner slides in.
    EXPECT_LT(CountNear(after, popup.rgb[0], popup.rgb[1], popup.rgb[2], 4), shown / 2) << "it is gone from the window";
  }
}

}  // namespace
