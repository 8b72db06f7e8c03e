#include "tests/app/gallery/jackpot_extra_route.h"

#include <memory>
#include <mutex>

#include "tests/app/e2e/listed_modules.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/shown_figures.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/formats/itridora_extra_feature_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

constexpr const char* kBuyButton = "tridoraExtraFeatureLotteryButtonBuyIn";

// The shown offer's phase (2 choice, 4 draw, 5 the last draw); -1 without one.
int32_t OfferPhase() {
  const std::shared_ptr<tndpokerlib::CTridoraTableLibBase> table =
      e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
  if (!table) return -1;
  const std::lock_guard lock(table->GetModuleMutex());
  const auto offer = table->GetExtraFeatureLottery();
  return offer && offer->IsShown() ? offer->GetPhase() : -1;
}

// The jackpot page's Play and the buy-in's; the queue fills and the table
// plays the draw, whose end brings up the offer. The dealer holds its first
// hand, so the offer stays until the route ends.
bool Offer(CGalleryScene& scene) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.OpenMenuEntry(4, "tridoraPlayPageButtonPlay")) return false;
    if (scene.Shown(scene.Modal(), "tridoraBuyInPopupButtonPlay")) {
      if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
      return false;
    }
    if (scene.Every(30)) scene.Click(scene.Main(), "tridoraPlayPageButtonPlay");
    return false;
  }
  return OfferPhase() == 2 && scene.TableShown(kBuyButton) != nullptr;
}

// A click on the buy button, again a second later should the first come too
// early; done once the draw it bought has ended in the phase wanted.
bool BuyUntil(CGalleryScene& scene, int32_t wanted) {
  static bool drawing = false;
  if (scene.First()) drawing = false;
  const int32_t phase = OfferPhase();
  if (phase == 3 || phase == 4) drawing = true;
  if (drawing) return phase == wanted;
  if (phase == 2 && scene.Every(60)) scene.ClickTable(kBuyButton);
  return false;
}

}  // namespace

SGalleryRoute JackpotExtraRoute() {
  return {
      "jackpot-extra",
      {"--tournaments", "0", "--dealer", "--fast", "--seed", "22", "--jackpot-start-delay", "0", "--turn-seconds", "60",
       "--jackpot-extra-seconds", "120"},
      {
          {"jackpot-extra-offer", EGalleryWindow::kTable, Offer},
          {"jackpot-extra-bought", EGalleryWindow::kTable, [](CGalleryScene& scene) { return BuyUntil(scene, 2); }, "",
           false, ExpectLobbyBalance},
          {"jackpot-extra-last-draw", EGalleryWindow::kTable, [](CGalleryScene& scene) { return BuyUntil(scene, 5); }},
      },
      [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}
