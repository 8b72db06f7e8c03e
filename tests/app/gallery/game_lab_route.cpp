#include "tests/app/gallery/game_lab_route.h"

#include <string>

#include "app/common/app_message_ids.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"

namespace {

constexpr const char* kView = "labView";
// The tournament section's tile: the asset set's fifth section.
constexpr const char* kTournamentsTile = "labViewSectionWidget4";

bool ShowsText(libvint::CDisplayObject& object, const std::string& part) {
  if (!object.IsVisible()) return false;
  if (auto* text = dynamic_cast<libvint::CTextField*>(&object))
    if (std::string(text->GetText().c_str()).find(part) != std::string::npos) return true;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i)
    if (ShowsText(*object.GetChildObjectAt(i), part)) return true;
  return false;
}

// The tiles with the player's level, once the lab's reply came.
bool Tiles(CGalleryScene& scene) {
  if (!scene.Shown(scene.Main(), kView)) {
    SlideMenuAction(scene, GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED, kView);
    return false;
  }
  return scene.Shown(scene.Main(), "labViewTextCurrentLoyaltyLevel") && scene.Shown(scene.Main(), kTournamentsTile);
}

// The tournament section after its tile's click, its cross-fade ended and
// its page filled.
bool Tournaments(CGalleryScene& scene) {
  auto* section = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(scene.Main(), "labViewContainerSectionView"));
  if (section != nullptr && section->GetAlpha() >= 1.0f && ShowsText(*section, "1,250")) return true;
  if (section == nullptr && scene.Every(30)) scene.Click(scene.Main(), kTournamentsTile);
  return false;
}

}  // namespace

SGalleryRoute GameLabRoute() {
  return {"game-lab",
          {"--game-lab"},
          {
              {"gamelab-main", EGalleryWindow::kLobby, Tiles, 900, kView},
              {"gamelab-tournaments", EGalleryWindow::kLobby, Tournaments, 900, kView},
          },
          nullptr};
}
