#include "tests/app/gallery/popup_steps.h"

#include <memory>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

constexpr const char* kSlideMenuList = "lobbyMainSlideMenuList";

libvint::CListView* SlideMenu(CGalleryScene& scene) {
  return dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(scene.Modal(), kSlideMenuList));
}

// The menu's row of the action, or -1 while it shows none.
int32_t RowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

bool OpenSlideMenu(CGalleryScene& scene) {
  if (SlideMenu(scene) != nullptr) return true;
  if (scene.Every(30)) scene.Click(scene.Main(), "lobbyMainMenuButton");
  return false;
}

}  // namespace

bool LobbyShows(CGalleryScene& scene, const std::string& name) {
  return scene.Shown(scene.Main(), name) || scene.Shown(scene.Modal(), name);
}

bool CloseLobbyPopup(CGalleryScene& scene, const std::string& name, const std::string& control) {
  if (!LobbyShows(scene, name)) return true;
  if (scene.Every(30) && !scene.Click(scene.Modal(), control)) scene.Click(scene.Main(), control);
  return false;
}

bool CloseTablePopup(CGalleryScene& scene, const std::string& name, const std::string& control) {
  if (scene.TableShown(name) == nullptr) return true;
  if (scene.Every(30)) scene.ClickTable(control);
  return false;
}

bool EscapeTablePopup(CGalleryScene& scene, const std::string& name) {
  if (scene.TableShown(name) == nullptr) return true;
  if (scene.Every(30)) scene.Run().PressKey("Escape");
  return false;
}

bool SlideMenuAction(CGalleryScene& scene, int32_t action, const std::string& shown) {
  if (scene.Shown(scene.Modal(), shown)) return true;
  if (!OpenSlideMenu(scene)) return false;
  libvint::CListView* list = SlideMenu(scene);
  const int32_t row = RowOf(*list, action);
  if (row < 0 || !scene.Every(30)) return false;
  if (scene.Click(scene.Modal(), kSlideMenuList, row - list->GetFirstShownPosition())) return false;
  platform::SPoint middle;
  if (scene.Run().ScreenPointOf(scene.Modal(), kSlideMenuList, 0.5f, 0.5f, middle)) scene.Run().Wheel(middle, -3);
  return false;
}

bool SlideMenuObject(CGalleryScene& scene, const std::string& name, const std::string& shown) {
  if (scene.Shown(scene.Modal(), shown)) return true;
  if (!OpenSlideMenu(scene)) return false;
  if (scene.Every(30)) scene.Click(scene.Modal(), name);
  return false;
}
