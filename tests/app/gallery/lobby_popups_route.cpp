#include "tests/app/gallery/lobby_popups_route.h"

#include <memory>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/app/gallery/shown_figures.h"

namespace {

constexpr const char* kBalancePopup = "lobbyBalanceWidgetPopup";
constexpr const char* kInbox = "lobbyNotificationsListPopup";
constexpr const char* kAboutBox = "appAboutPopup";
constexpr const char* kSettingsPopup = "lobbySettingsPopup";
constexpr const char* kBackgroundsGrid = "settingsBackgroundsPageListView";
constexpr const char* kLanguageList = "settingsPopupLangTimeZonePageLangListView";
constexpr const char* kDecksList = "settingsPopupCardsPageCardDecksListView";
constexpr const char* kBetButtons = "settingsPopupBettingPageUserDefinedBetButtonsContainer";
// The popup's tabs: general, sounds, backgrounds, language and time zone, cards, betting.
constexpr int32_t kBackgroundsTab = 2;
constexpr int32_t kLanguageTab = 3;
constexpr int32_t kCardsTab = 4;
constexpr int32_t kBettingTab = 5;
// The slide menu's row of the player's messages, under the cashier and "What's new".
constexpr int32_t kMessagesRow = 2;
// The double's messages page (mailbox_page.py) has this ground.
constexpr uint8_t kMailboxGround[] = {0xDC, 0xE8, 0xF5};

bool BalancePopup(CGalleryScene& scene) {
  if (LobbyShows(scene, kBalancePopup)) return true;
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbyBalanceWidget");
  return false;
}

bool Inbox(CGalleryScene& scene) {
  if (!CloseLobbyPopup(scene, kBalancePopup, "lobbyBalanceWidget")) return false;
  if (LobbyShows(scene, kInbox)) return true;
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbyOpenNotificationsListPopupButton");
  return false;
}

bool AboutBox(CGalleryScene& scene) {
  if (!CloseLobbyPopup(scene, kSettingsPopup, "lobbySettingsPopupButtonClose")) return false;
  return SlideMenuObject(scene, "lobbySlideMenuMenuItemAction", kAboutBox);
}

// The page has loaded once its ground fills half of its view.
bool MailboxSeen(CGalleryScene& scene) {
  const auto browser = e2etest::FirstListedModuleOf<CInAppWebBrowserGameModule>();
  libvint::IStage* stage = browser ? browser->GetActiveStage() : nullptr;
  platform::SRect page{};
  if (stage == nullptr || stage->GetWindow() == nullptr || !scene.Run().ClientRectOf(stage, "operatorWebPage", page))
    return false;
  const platform::gpu::SRgbaImage picture = scene.Run().ReadWindow(stage->GetWindow());
  return CountNear(picture, kMailboxGround[0], kMailboxGround[1], kMailboxGround[2], 3, page) >
         page.Width() * page.Height() / 2;
}

// The settings popup's backgrounds page, once its grid has its rows.
bool SettingsBackgrounds(CGalleryScene& scene) {
  if (!CloseLobbyPopup(scene, kInbox, "lobbyOpenNotificationsListPopupButton")) return false;
  const CX11ClientRun::SListLook grid = CX11ClientRun::LookAtList(scene.Main(), kBackgroundsGrid);
  if (grid.shown) return grid.children > 0;
  if (!scene.Shown(scene.Main(), kSettingsPopup)) {
    if (scene.Every(30)) scene.Click(scene.Main(), "lobbyOpenSettingsButton");
    return false;
  }
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbySettingsPopupTabCtrl", kBackgroundsTab);
  return false;
}

// The language and time-zone page, once its language list has its rows.
bool SettingsLanguage(CGalleryScene& scene) {
  const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(scene.Main(), kLanguageList);
  if (list.shown) return list.children > 1;
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbySettingsPopupTabCtrl", kLanguageTab);
  return false;
}

// The cards page, once its deck grid has its row.
bool SettingsCards(CGalleryScene& scene) {
  const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(scene.Main(), kDecksList);
  if (list.shown) return list.children > 0;
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbySettingsPopupTabCtrl", kCardsTab);
  return false;
}

// The betting page, the popup opened again after the cards page's close.
bool SettingsBetting(CGalleryScene& scene) {
  if (CX11ClientRun::FindShownObject(scene.Main(), kBetButtons) != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (!scene.Shown(scene.Main(), kSettingsPopup)) {
    scene.Click(scene.Main(), "lobbyOpenSettingsButton");
    return false;
  }
  scene.Click(scene.Main(), "lobbySettingsPopupTabCtrl", kBettingTab);
  return false;
}

bool Messages(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), kAboutBox)) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "aboutCloseButton");
    return false;
  }
  if (CGalleryScene::TableWindow() != nullptr) return scene.Every(10) && MailboxSeen(scene);
  const CX11ClientRun::SListLook menu = CX11ClientRun::LookAtList(scene.Modal(), "lobbyMainSlideMenuList");
  if (!menu.shown) {
    if (scene.Every(30)) scene.Click(scene.Main(), "lobbyMainMenuButton");
    return false;
  }
  if (scene.Every(30)) scene.Click(scene.Modal(), "lobbyMainSlideMenuList", kMessagesRow - menu.firstShown);
  return false;
}

}  // namespace

SGalleryRoute LobbyPopupsRoute() {
  return {
      "lobby-popups",
      {"--tournaments", "0", "--settings"},
      {
          // The balance dropdown closes by the widget that opens it.
          Closing({"balance-popup", EGalleryWindow::kLobby, BalancePopup, kBalancePopup, false, ExpectBalancePopup},
                  {kBalancePopup, "lobbyBalanceWidget", true}),
          Closing({"notifications-inbox", EGalleryWindow::kLobby, Inbox, kInbox},
                  {kInbox, "lobbyOpenNotificationsListPopupButton", true}),
          {"settings-backgrounds", EGalleryWindow::kLobby, SettingsBackgrounds, kSettingsPopup},
          {"settings-language", EGalleryWindow::kLobby, SettingsLanguage, kSettingsPopup},
          Closing({"settings-cards", EGalleryWindow::kLobby, SettingsCards, kSettingsPopup},
                  {kSettingsPopup, "lobbySettingsPopupButtonClose"}),
          {"settings-betting", EGalleryWindow::kLobby, SettingsBetting, kSettingsPopup},
          Closing({"about-box", EGalleryWindow::kLobby, AboutBox, kAboutBox}, {kAboutBox, "aboutCloseButton", true}),
          {"messages", EGalleryWindow::kTable, Messages},
      },
      nullptr};
}
