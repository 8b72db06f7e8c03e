#include "tests/app/gallery/sng_table_route.h"

#include "tests/app/gallery/dealer_play.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"

namespace {

using jsontest::Member;

CDealerPlay& Play() {
  static CDealerPlay play;
  return play;
}

// Sit & Go, Play, the buy-in's Play: the queue fills and the table seats
// him; the dealer holds the first hand.
bool Waiting(CGalleryScene& scene) {
  if (scene.First()) Play() = CDealerPlay();
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.OpenMenuEntry(1, "sngPlayPageButtonPlay")) return false;
    if (scene.Shown(scene.Modal(), "sngBuyInPopupButtonPlay")) {
      if (scene.Every(30)) scene.Click(scene.Modal(), "sngBuyInPopupButtonPlay");
      return false;
    }
    if (scene.Every(30)) scene.Click(scene.Main(), "sngPlayPageButtonPlay");
    return false;
  }
  if (scene.TableShown("tableCardsScene") == nullptr || !scene.Every(15)) return false;
  return Member(CDealerPlay::Table(scene), "heroSeat").GetType() != CTndVariant::TYPE_EMPTY;
}

// Hands are dealt until one comes to him (the blinds may pass him a walk);
// in the big blind he may check.
bool HeroTurn(CGalleryScene& scene) {
  if (scene.TableShown("buttonTablePlayerActionFold") != nullptr ||
      scene.TableShown("buttonTablePlayerActionCheck") != nullptr)
    return true;
  if (scene.Every(60) && Member(CDealerPlay::Table(scene), "held").ToBool())
    scene.Double().Control("POST", "dealer", R"({"deal": true})");
  return false;
}

// All in at every turn: he busts or takes every chip, and the dialog tells his place.
bool Result(CGalleryScene& scene) {
  if (scene.TableShown("tridoraPlayAgainPopupPlacePlayAgainText") != nullptr) return true;
  Play().Step(scene, CDealerPlay::EStyle::kAllIn);
  return false;
}

}  // namespace

SGalleryRoute SngTableRoute() {
  return {
      "sng-table",
      {"--tournaments", "0", "--dealer", "--fast", "--seed", "43", "--sng-start-delay", "0", "--turn-seconds", "60"},
      {
          {"sng-table-waiting", EGalleryWindow::kTable, Waiting},
          {"sng-table-hero-turn", EGalleryWindow::kTable, HeroTurn},
          {"sng-table-result", EGalleryWindow::kTable, Result},
      },
      [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}
