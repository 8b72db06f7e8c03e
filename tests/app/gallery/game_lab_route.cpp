#include "tests/app/gallery/game_lab_route.h"

#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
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

// The text of the object at the index path under `root`, or empty.
std::string TextAt(const libvint::IDisplayObject* root, const char* path) {
  if (root == nullptr) return {};
  auto* text = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(root, path).get());
  return text == nullptr ? std::string() : std::string(text->GetText().c_str());
}

// Whether the accordion's current page belongs to the tile's section: the
// page's section name is the tile's.
bool ShowsSectionOf(libvint::IStage* stage, const std::string& tileName,
                    const tndpokerlib::CGameLabSectionPagesAccordion& accordion) {
  const std::string name = TextAt(stage->FindObjectByName(tileName.c_str()), "3");
  const std::shared_ptr<libvint::CDisplayObject> page = accordion.GetStoredView(accordion.GetCurrentPage());
  return !name.empty() && name == TextAt(page.get(), "2/0");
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

// Where a gallery row of the game lab goes: the section's tile, the
// sub-section it picks (-1: the one the section opens at; 1: the second), the
// page, and a value of the double's that the page shows once its data came
// (the section asks for every page's at its opening).
struct SLabPage {
  int32_t tile = 0;
  int32_t subSection = -1;
  int32_t page = 0;
  std::string value;
};

// The page after its section's tile was clicked, its cross-fade ended and
// the page filled. Another section's view is left by the back button first,
// the sub-section's tab is clicked once per row, the page buttons turn to
// the page (also after a crawled click turned another), and a closed game
// lab opens again.
SGalleryScreen Page(const std::string& name, const SLabPage& where) {
  const std::string tileName = "labViewSectionWidget" + std::to_string(where.tile);
  // Whether the row clicked the sub-section's tab.
  const auto switchedOnce = std::make_shared<bool>(false);
  const auto reach = [tileName, where, switchedOnce](CGalleryScene& scene) {
    if (scene.First()) *switchedOnce = false;
    if (!scene.Shown(scene.Main(), kView)) {
      *switchedOnce = false;
      SlideMenuAction(scene, GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED, kView);
      return false;
    }
    bool sectionShown = false;
    bool settled = false;
    bool ours = false;
    bool filled = false;
    int32_t page = -1;
    {
      // The render thread fades the section in and turns the accordion's pages meanwhile.
      const tndpokerlib::CTndStageLock lock(scene.Main());
      auto* section =
          dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(scene.Main(), kSectionView));
      auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(
          CX11ClientRun::FindShownObject(scene.Main(), "labViewAccordionCtrl"));
      sectionShown = section != nullptr;
      settled = section != nullptr && section->GetAlpha() >= 1.0f && accordion != nullptr &&
                !accordion->IsAnimating() && !scene.Shown(scene.Main(), "labViewPreventTouchCover");
      ours = settled && ShowsSectionOf(scene.Main(), tileName, *accordion);
      page = settled ? accordion->GetCurrentPage() : -1;
      filled = ours && ShowsText(*section, where.value);
    }
    const bool switched = where.subSection < 0 || *switchedOnce;
    if (ours && switched && page == where.page && filled) return true;
    if (!scene.Every(30)) return false;
    // The lobby's stage may keep a layout pass pending: clicked where the last pass placed them.
    if (settled && !ours) {
      scene.Run().ClickShownAsLaidOut(scene.Main(), kBack);
    } else if (settled && !switched) {
      // The list's middle lies in its second row, the school's second sub-section.
      *switchedOnce = scene.Run().ClickShownAsLaidOut(scene.Main(), "labViewSubSectionsList");
    } else if (settled && page != where.page) {
      scene.Run().ClickShownAsLaidOut(scene.Main(),
                                      page < where.page ? "labViewButtonNextPage" : "labViewButtonPrevPage");
    } else if (!sectionShown && !scene.Shown(scene.Main(), "labViewPreventTouchCover")) {
      scene.Click(scene.Main(), tileName);
    }
    return false;
  };
  return {name, EGalleryWindow::kLobby, reach, kView};
}

void AtLevelFive(COperatorDouble& operatorDouble) {
  operatorDouble.Control("POST", "game-lab", R"({"loyaltyLevel": 5})");
}

}  // namespace

// The player at level 5 has every section open; the tiles follow the
// sections of the view's configuration.
SGalleryRoute GameLabRoute() {
  return {"game-lab",
          {"--game-lab"},
          {
              {"gamelab-main", EGalleryWindow::kLobby, Tiles, kView},
              Page("gamelab-tournaments", {4, -1, 0, "1,250"}),
              Page("gamelab-achievements", {0, -1, 0, "2,500"}),
              Page("gamelab-school", {1, -1, 0, "22"}),
              Page("gamelab-hall-of-fame", {2, -1, 0, "RiverMara"}),
              Page("gamelab-jackpot-format", {3, -1, 0, "€152"}),
              Closing(Page("gamelab-fast-format", {5, -1, 0, "Sensei"}), {kView, "labViewButtonClose"}),
          },
          AtLevelFive};
}

// Each section's data comes with its opening: a later page shows it once
// turned to. The further pages come in three runs, which go side by side.
SGalleryRoute GameLabPagesRoute() {
  return {"game-lab-pages",
          {"--game-lab"},
          {
              Page("gamelab-achievements-formats", {0, -1, 1, ""}),
              Page("gamelab-achievements-channels", {0, -1, 2, ""}),
              Page("gamelab-achievements-streak", {0, -1, 3, ""}),
              Page("gamelab-achievements-luck", {0, -1, 4, ""}),
              Page("gamelab-achievements-stack", {0, -1, 5, ""}),
              Page("gamelab-achievements-most-played", {0, -1, 6, ""}),
              Page("gamelab-fast-format-biggest-wins", {5, -1, 1, ""}),
          },
          AtLevelFive};
}

SGalleryRoute GameLabSchoolRoute() {
  return {"game-lab-school",
          {"--game-lab"},
          {
              Page("gamelab-school-tables", {1, -1, 1, ""}),
              Page("gamelab-school-flop", {1, -1, 2, ""}),
              Page("gamelab-school-position", {1, -1, 3, ""}),
              Page("gamelab-school-jackpot", {1, 1, 0, ""}),
              Page("gamelab-school-jackpot-tables", {1, 1, 1, ""}),
              Page("gamelab-school-jackpot-flop", {1, 1, 2, ""}),
              Page("gamelab-school-jackpot-position", {1, 1, 3, ""}),
          },
          AtLevelFive};
}

SGalleryRoute GameLabHallOfFameRoute() {
  return {"game-lab-hall-of-fame",
          {"--game-lab"},
          {
              Page("gamelab-hall-of-fame-money-and-blinds", {2, -1, 1, ""}),
              Page("gamelab-hall-of-fame-by-game", {2, -1, 2, ""}),
              Page("gamelab-hall-of-fame-royal-flushes", {2, -1, 3, ""}),
              Page("gamelab-hall-of-fame-bad-beat", {2, -1, 4, ""}),
              Page("gamelab-hall-of-fame-points", {2, -1, 5, ""}),
              Page("gamelab-hall-of-fame-streak", {2, -1, 6, ""}),
          },
          AtLevelFive};
}
