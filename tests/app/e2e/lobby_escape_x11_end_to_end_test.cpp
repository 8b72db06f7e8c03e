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
// its child when `child` is 0 or more), or wheel notches over it.
struct SClick {
  bool modal = false;
  const char* name = "";
  int32_t child = -1;
  int32_t wheelNotches = 0;
};

bool ClickOrWheel(CX11ClientRun& run, libvint::IStage* stage, const SClick& click) {
  if (click.wheelNotches == 0) return run.ClickShown(stage, click.name, click.child);
  platform::SPoint point;
  if (!run.ScreenPointOf(stage, click.name, 0.5f, 0.5f, point, click.child)) return false;
  run.Wheel(point, click.wheelNotches);
  return true;
}

// A popup the player opens with real clicks and closes with Esc: its view
// and a colour of it that only it shows, with how many pixels of it show
// while it is open, counted in its object of the modal stage where `area`
// names one, else in the whole window.
struct SPopupCase {
  const char* popup;
  std::vector<SClick> clicks;
  const char* viewClass;
  uint8_t rgb[3];
  int32_t shownPixels;
  const char* picture;
  const char* area = nullptr;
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
      {"the tournament buy-in",
       {{false, "lobbyMainSDIContainerMainMenu", 2},
        {false, "mttScheduleListView", 0},
        {false, "mttScheduleExpandedRowButtonRegister"}},
       "CTndPokerMttBuyInPopup",
       {212, 175, 55},
       4000,
       "lobby_escape_mtt_buy_in"},
      {"the jackpot sit-and-go buy-in",
       {{false, "lobbyMainSDIContainerMainMenu", 4}, {false, "tridoraPlayPageButtonPlay"}},
       "CTridoraBuyInPopup",
       {212, 175, 55},
       4000,
       "lobby_escape_tridora_buy_in"},
      {"the about popup",
       {{false, "lobbyMainMenuButton"},
        // The about line is the menu's last but one: under the window's edge until the list scrolls.
        {true, "lobbyMainSlideMenuList", -1, -3},
        {true, "lobbySlideMenuMenuItemAction"}},
       "CTalmirAppAboutPopup",
       // Its amber frame (tools/shellart/draw_shell_views.py).
       {255, 193, 7},
       6000,
       "lobby_escape_about",
       "appAboutPopup"},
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
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    run.Client().m_maxFrames = 2400;
    size_t clicked = 0;
    int32_t since = 0;
    bool escPressed = false;
    bool closed = false;
    platform::gpu::SRgbaImage open;
    platform::gpu::SRgbaImage after;
    platform::SRect area{0, 0, INT32_MAX, INT32_MAX};
    const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      const int32_t frames = run.Client().Frames();
      if (frames - since < 30) return false;
      if (clicked < popup.clicks.size()) {
        const SClick& click = popup.clicks[clicked];
        if (ClickOrWheel(run, click.modal ? lobby->GetModalStage() : lobby->GetMainStage(), click)) {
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
        if (popup.area != nullptr) run.ClientRectOf(lobby->GetModalStage(), popup.area, area);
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
    ASSERT_TRUE(escPressed) << "the popup did not open\n" << run.Client().Log();
    const int32_t shown = CountNear(open, popup.rgb[0], popup.rgb[1], popup.rgb[2], 4, area);
    EXPECT_GT(shown, popup.shownPixels) << "it showed";
    EXPECT_TRUE(closed) << "Esc left it open";
    // The banner's edge keeps a strip of the inbox's colour, wider while the
    // banner slides in.
    EXPECT_LT(CountNear(after, popup.rgb[0], popup.rgb[1], popup.rgb[2], 4, area), shown / 2)
        << "it is gone from the window";
  }
}

}  // namespace
