#include "tests/app/gallery/game_lab_route.h"

#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/support/operator_double.h"

namespace {

constexpr const char* kView = "labView";
constexpr const char* kSectionView = "labViewContainerSectionView";
constexpr const char* kBack = "labViewSectionViewButtonClose";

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
  return scene.Shown(scene.Main(), "labViewTextCurrentLoyaltyLevel") &&
         scene.Shown(scene.Main(), "labViewSectionWidget4");
}

// A section's first page after its own tile's click, its cross-fade ended
// and the page filled with a value of the double's. Another section's view
// is left by the back button first; a later page of its own (after a
// crawled click) is paged back from, and a closed game lab opened again.
SGalleryScreen Section(const std::string& name, int32_t tile, const std::string& value) {
  const std::string tileName = "labViewSectionWidget" + std::to_string(tile);
  const auto opened = std::make_shared<bool>(false);
  const auto reach = [tileName, value, opened](CGalleryScene& scene) {
    if (scene.First()) *opened = false;
    if (!scene.Shown(scene.Main(), kView)) {
      *opened = false;
      SlideMenuAction(scene, GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED, kView);
      return false;
    }
    auto* section = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(scene.Main(), kSectionView));
    auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(
        CX11ClientRun::FindShownObject(scene.Main(), "labViewAccordionCtrl"));
    const bool settled = section != nullptr && section->GetAlpha() >= 1.0f && accordion != nullptr &&
                         !accordion->IsAnimating() && !scene.Shown(scene.Main(), "labViewPreventTouchCover");
    if (settled && *opened && accordion->GetCurrentPage() == 0 && ShowsText(*section, value)) return true;
    if (!scene.Every(30)) return false;
    // A section's pages keep a layout pass pending: clicked where the last pass placed them.
    if (settled && !*opened) {
      scene.Run().ClickShownAsLaidOut(scene.Main(), kBack);
    } else if (settled && accordion->GetCurrentPage() > 0) {
      scene.Run().ClickShownAsLaidOut(scene.Main(), "labViewButtonPrevPage");
    } else if (section == nullptr && !scene.Shown(scene.Main(), "labViewPreventTouchCover")) {
      *opened = scene.Click(scene.Main(), tileName);
    }
    return false;
  };
  return {name, EGalleryWindow::kLobby, reach, 900, kView};
}

}  // namespace

// The player at level 5 has every section open; the tiles follow the
// sections of the view's configuration.
SGalleryRoute GameLabRoute() {
  return {
      "game-lab",
      {"--game-lab"},
      {
          {"gamelab-main", EGalleryWindow::kLobby, Tiles, 900, kView},
          Section("gamelab-tournaments", 4, "1,250"),
          Section("gamelab-achievements", 0, "2,500"),
          Section("gamelab-school", 1, "22"),
          Section("gamelab-hall-of-fame", 2, "RiverMara"),
          Section("gamelab-jackpot-format", 3, "€152"),
          Section("gamelab-fast-format", 5, "Sensei"),
      },
      [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "game-lab", R"({"loyaltyLevel": 5})"); }};
}
