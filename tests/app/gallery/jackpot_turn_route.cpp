#include "tests/app/gallery/jackpot_turn_route.h"

#include <memory>
#include <mutex>

#include "tests/app/e2e/listed_modules.h"
#include "tests/app/gallery/dealer_play.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using jsontest::Member;

bool DrawPlaying() {
  const std::shared_ptr<tndpokerlib::CTridoraTableLibBase> table =
      e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
  if (!table) return false;
  const std::lock_guard lock(table->GetModuleMutex());
  return table->GetLottery() && table->GetLottery()->IsPlaying();
}

bool& DrawSeen() {
  static bool seen = false;
  return seen;
}

// The jackpot page's Play and the buy-in's: the queue fills, the table
// plays the draw, which the dealer lets end before it deals; hands are dealt
// until one comes to him.
bool HeroTurn(CGalleryScene& scene) {
  if (scene.First()) DrawSeen() = false;
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.OpenMenuEntry(4, "tridoraPlayPageButtonPlay")) return false;
    if (scene.Shown(scene.Modal(), "tridoraBuyInPopupButtonPlay")) {
      if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
      return false;
    }
    if (scene.Every(30)) scene.Click(scene.Main(), "tridoraPlayPageButtonPlay");
    return false;
  }
  const bool playing = DrawPlaying();
  if (playing) DrawSeen() = true;
  if (!DrawSeen() || playing) return false;
  if (scene.TableShown("buttonTablePlayerActionFold") != nullptr) return true;
  if (scene.Every(60) && Member(CDealerPlay::Table(scene), "held").ToBool())
    scene.Double().Control("POST", "dealer", R"({"deal": true})");
  return false;
}

}  // namespace

SGalleryRoute JackpotTurnRoute() {
  return {"jackpot-turn",
          {"--tournaments", "0", "--dealer", "--fast", "--seed", "22", "--jackpot-start-delay", "0", "--turn-seconds",
           "60"},
          {
              {"jackpot-table-hero-turn", EGalleryWindow::kTable, HeroTurn},
          },
          [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}
