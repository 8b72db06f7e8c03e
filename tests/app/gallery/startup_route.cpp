#include "tests/app/gallery/startup_route.h"

#include <memory>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "app/shell/talmir_startup.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"

namespace {

constexpr const char* kStartupButton = "appFullScreenMsgBoxButton0";
constexpr const char* kAccept = "appFullScreenMsgBoxAccept";
// The double's demo login page (login_pages.py): its ground and its button.
constexpr uint8_t kPageGround[] = {0x1B, 0x2A, 0x38};
constexpr uint8_t kPageButton[] = {0xE8, 0xB0, 0x30};
constexpr int32_t kButtonPixels = 320 * 96 / 2;

bool StartupMessage(CGalleryScene&) {
  const auto startup = e2etest::FirstListedModuleOf<CTalmirStartup>();
  return startup && CX11ClientRun::FindShownOn(*startup, kStartupButton).object != nullptr;
}

// The player answers the notice with its button and, in the lobby, asks to log out.
bool LogoutQuestion(CGalleryScene& scene) {
  if (const auto startup = e2etest::FirstListedModuleOf<CTalmirStartup>()) {
    if (scene.Every(30)) scene.Run().ClickShownOn(*startup, kStartupButton);
    return false;
  }
  CTalmirLobby* lobby = scene.Lobby();
  if (lobby == nullptr || !lobby->IsLoggedIn() || !scene.Run().Client().StartupDestroyed()) return false;
  return SlideMenuAction(scene, static_cast<int32_t>(GM_TNDPOKER_LOBBY_LOGOUT_QUESTION), kAccept);
}

// He logs out: the login page shows in the lobby's window once it has loaded.
bool LoginPage(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), kAccept)) {
    if (scene.Every(30)) scene.Click(scene.Modal(), kAccept);
    return false;
  }
  CTalmirLobby* lobby = scene.Lobby();
  libvint::IStage* stage = lobby == nullptr ? nullptr : lobby->GetWebLoginStage();
  platform::SRect page{};
  if (stage == nullptr || !stage->IsActive() || stage->GetWindow() == nullptr || !scene.Every(10) ||
      !scene.Run().ClientRectOf(stage, "operatorWebPage", page))
    return false;
  const platform::gpu::SRgbaImage picture = scene.Run().ReadWindow(stage->GetWindow());
  return CountNear(picture, kPageGround[0], kPageGround[1], kPageGround[2], 3, page) >
             page.Width() * page.Height() / 2 &&
         CountNear(picture, kPageButton[0], kPageButton[1], kPageButton[2], 3, page) > kButtonPixels;
}

}  // namespace

SGalleryRoute StartupNoticeRoute() {
  return {"startup",
          {"--tournaments", "0", "--startup-failure", "notice", "--login-page"},
          {
              {"startup-notice", EGalleryWindow::kLobby, StartupMessage},
              {"logout-question", EGalleryWindow::kLobby, LogoutQuestion, "appFullScreenMsgBox"},
              {"login-page", EGalleryWindow::kLobby, LoginPage},
          },
          nullptr,
          true};
}

SGalleryRoute StartupFailureRoute() {
  return {"startup-failure",
          {"--tournaments", "0", "--startup-failure", "no-configuration"},
          {
              {"startup-no-configuration", EGalleryWindow::kLobby, StartupMessage},
          },
          nullptr,
          true};
}
