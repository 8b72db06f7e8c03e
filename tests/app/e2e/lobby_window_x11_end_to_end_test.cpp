#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

bool Inside(const platform::SRect& inner, const platform::SRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Pixels of the band that are the X window's own black: nothing drawn there.
int32_t BlackIn(const platform::gpu::SRgbaImage& picture, const platform::SRect& band) {
  return CountNear(picture, 0, 0, 0, 2, band);
}

constexpr platform::SSize kLobbySize{1280, 800};
constexpr platform::SSize kNarrowest{1024, 640};

// What one run of the lobby under a window manager shows.
struct SLobbyWindowShot {
  std::string title;
  platform::SSize serverSize{};
  platform::gpu::SRgbaImage picture;
  std::string alias;
  platform::SRect aliasRect{};
  platform::SRect identityBox{};
  platform::gpu::SRgbaImage narrowPicture;
  platform::SSize narrowSize{};
  platform::SRect boxPanel{};
  platform::SRect boxText{};
  bool boxShown = false;
};

// As a player meets it on a desktop: openbox manages the lobby's window,
// whose frame differs from the one the client can guess. The lobby opens at
// its size with the application's name as its title, draws over the whole
// client area (no strips of the window's black at the right and the bottom)
// and shows the player's name beside the avatar. Made as small as it may
// be, closing it asks the quit question on a box that lies inside the
// window, its text inside the box.
TEST(LobbyWindowX11EndToEndTest, UnderAWindowManagerTheLobbyFillsItsTitledWindowAndItsQuitBoxFits) {
  // A desktop the lobby's window and its frame fit on.
  CX11ClientRun run({}, {1920, 1080, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  if (!run.StartWindowManager()) TND_X11_UNAVAILABLE() << "openbox is not installed";
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kSettle, kNarrow, kNarrowSettle, kClose, kBox, kDone } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SLobbyWindowShot shot;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
    };
    switch (phase) {
      case kLogin:
        next(kSettle);
        return false;
      case kSettle: {
        // The window manager answers on its own time: a second for the
        // frame and the size to settle, and for the profile's name.
        auto* alias = dynamic_cast<libvint::CTextField*>(Named(modal, "identityQuickSelectorCurrentAlias"));
        const bool named = alias != nullptr && !alias->GetText().empty();
        if (frames - since < 30 || ((run.ServerClientSize(window) != kLobbySize || !named) && frames - since < 300))
          return false;
        if (!run.ServerShowsTheChange(window) && frames - since < 600) return false;
        shot.title = run.ServerTitle(window);
        shot.serverSize = run.ServerClientSize(window);
        shot.picture = run.ReadWindow(window);
        if (alias != nullptr) shot.alias = alias->GetText().c_str();
        run.ClientRectOf(modal, "identityQuickSelectorCurrentAlias", shot.aliasRect);
        run.ClientRectOf(modal, "identityQuickSelectorCurrentIdentityContainer", shot.identityBox);
        next(kNarrow);
        return false;
      }
      case kNarrow:
        run.ResizeOnServer(window, kNarrowest);
        next(kNarrowSettle);
        return false;
      case kNarrowSettle:
        if (run.ServerClientSize(window) != kNarrowest && frames - since < 300) return false;
        if (frames - since < 30) return false;
        shot.narrowSize = run.ServerClientSize(window);
        next(kClose);
        return false;
      case kClose:
        run.AskToClose(window);
        next(kBox);
        return false;
      case kBox: {
        libvint::IDisplayObject* panel = CX11ClientRun::FindShownObject(modal, "appFullScreenMsgBoxPanel");
        if (panel == nullptr) return deadline.Passed();
        if (!run.ServerShowsTheChange(window) && frames - since < 300) return false;
        shot.boxShown = true;
        run.ClientRectOf(modal, "appFullScreenMsgBoxPanel", shot.boxPanel);
        run.ClientRectOf(modal, "appFullScreenMsgBoxText", shot.boxText);
        shot.narrowPicture = run.ReadWindow(window);
        next(kDone);
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(phase, kLogin) << run.Client().Log();
  std::cout << "lobby: " << CX11ClientRun::SavePng("lobby_window.png", shot.picture) << "\n";
  std::cout << "narrowest, with the quit question: "
            << CX11ClientRun::SavePng("lobby_window_quit.png", shot.narrowPicture) << "\n";

  EXPECT_EQ(shot.title, "Morvik Poker") << "the window's title on the X server";
  EXPECT_EQ(shot.serverSize, kLobbySize) << "the lobby's client size under the window manager";
  ASSERT_EQ(shot.picture.width, shot.serverSize.width);
  const int32_t width = shot.picture.width;
  const int32_t height = shot.picture.height;
  const platform::SRect right{width - 12, 0, width, height};
  const platform::SRect bottom{0, height - 12, width, height};
  EXPECT_LT(BlackIn(shot.picture, right), 12 * height / 10) << "a black strip along the right edge";
  EXPECT_LT(BlackIn(shot.picture, bottom), 12 * width / 10) << "a black strip along the bottom edge";

  EXPECT_EQ(shot.alias, "RiverMara") << "the profile's alias beside the avatar";
  EXPECT_TRUE(Inside(shot.aliasRect, shot.identityBox)) << "the name lies in the identity box";
  EXPECT_GT(CountNear(shot.picture, 255, 255, 255, 40, shot.aliasRect), 40) << "the name is drawn";

  EXPECT_EQ(shot.narrowSize, kNarrowest);
  ASSERT_TRUE(shot.boxShown) << "closing the window asks whether to quit";
  const platform::SRect client{0, 0, shot.narrowSize.width, shot.narrowSize.height};
  EXPECT_TRUE(Inside(shot.boxPanel, client)) << "the quit box lies inside the smallest window";
  EXPECT_TRUE(Inside(shot.boxText, shot.boxPanel)) << "the question's text lies inside its box";
}

}  // namespace
